/*
 * Runs a game frame as a fixed sequence of phases. RunFrame advances time, then announces each
 * phase through Phase, which runs the hooks added for it, and follows with the loop's own work for
 * that phase, if it has some. Component callbacks go through RunHook, which uses per-hook lists
 * that OrderedFor caches and Rebuild refills when the scene's version for a hook changes.
 * Exceptions from hooks and component callbacks are caught one by one and passed to Report, so the
 * rest of the frame still runs.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <bit>
#include <exception>

#include "engine/core/Log.h"
#include "engine/loop/CallbackError.h"

namespace engine {

namespace {
// The newest live loop; each loop keeps the one before it in previous_.
FrameLoop* g_loop = nullptr;

// Needs a mask with exactly one bit set: 8 reaches 1 after three shifts and gives 3. For 0 no
// shift gives 1, so the search would not end properly.
int HookIndex(std::uint32_t hook) {
    int index = 0;
    while ((hook >> index) != 1u) {
        ++index;
    }
    return index;
}
}  // namespace

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::FixedUpdate:
            return "FixedUpdate";
        case FramePhase::Start:
            return "Start";
        case FramePhase::Pointer:
            return "Pointer";
        case FramePhase::Update:
            return "Update";
        case FramePhase::Routines:
            return "Routines";
        case FramePhase::Navigation:
            return "Navigation";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::Queue:
            return "Queue";
        case FramePhase::Destroy:
            return "Destroy";
        case FramePhase::SceneLoad:
            return "SceneLoad";
        case FramePhase::Render:
            return "Render";
        case FramePhase::Count:
            break;
    }
    return "?";
}

FrameLoop::FrameLoop(IClock& clock) : clock_(clock), routines_(time_) {
    startReal_ = lastReal_ = clock_.Now();
    // Loops nest: the new one takes over the global bindings and its destructor hands them back to
    // previous_. They must therefore be destroyed in reverse order of creation, and the older loop
    // must outlive this one.
    previous_ = g_loop;
    g_loop = this;
    Time::Bind(&time_);
    Routines::Bind(&routines_);
    MainLoopQueue::Bind(&queue_);
}

FrameLoop::~FrameLoop() {
    g_loop = previous_;
    Time::Bind(previous_ ? &previous_->time_ : nullptr);
    Routines::Bind(previous_ ? &previous_->routines_ : nullptr);
    MainLoopQueue::Bind(previous_ ? &previous_->queue_ : nullptr);
}

FrameLoop* FrameLoop::Current() {
    return g_loop;
}

void FrameLoop::AddHook(FramePhase phase, Hook hook) {
    hooks_[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}

void FrameLoop::Report(const std::string& message) {
    // A failure that repeats every frame must not grow the list for as long as the game runs.
    if (errors_.size() >= kRecentErrorLimit) {
        errors_.erase(errors_.begin());
    }
    errors_.push_back(message);
    // Counts past the limit too, so it can exceed the size of errors_.
    ++errorCount_;
    Log::Error(message);
}

void FrameLoop::Phase(FramePhase phase) {
    if (observer_) {
        observer_(phase);
    }
    // The try sits inside the loop, so a hook that throws does not keep later ones from running.
    for (auto& hook : hooks_[static_cast<std::size_t>(phase)]) {
        try {
            hook();
        } catch (...) {
            Report(DescribeFailure(std::string(FramePhaseName(phase)) + " step"));
        }
    }
}

void FrameLoop::RestoreCheckpoint(const Checkpoint& checkpoint) {
    time_ = checkpoint.time;
    // The checkpoint may have been taken inside a FixedUpdate; the restored loop is between
    // frames.
    time_.inFixedStep = false;
    startReal_ = checkpoint.startReal;
    // A reading of the clock, which the next frame's delta is measured from. If the clock now
    // stands earlier, AdvanceTime treats the delta as 0.
    lastReal_ = checkpoint.lastReal;
    fixedAccumulator_ = checkpoint.fixedAccumulator;
}

void FrameLoop::AdvanceTime() {
    const double now = clock_.Now();
    // The first frame has no predecessor, so the time between construction and the first RunFrame
    // is not counted as a delta.
    double realDelta = time_.frameCount == 0 ? 0.0 : now - lastReal_;
    lastReal_ = now;
    if (realDelta < 0.0) {
        realDelta = 0.0;
    }
    ++time_.frameCount;
    time_.realtimeSinceStartup = now - startReal_;
    // With a maximum of 0.1, a stall of 2 s advances unscaledTime by 0.1 only, while
    // realtimeSinceStartup shows the full 2 s. At a timeScale of 0.5 deltaTime is then 0.05.
    time_.unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, time_.maximumDeltaTime));
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
}

// The shared pointer keeps the returned list alive and unchanged while a caller walks it, even if
// a callback leads to a rebuild: Rebuild puts a new vector in the cache instead of editing the old
// one.
std::shared_ptr<const std::vector<Component*>> FrameLoop::OrderedFor(Scene& scene, std::uint32_t hook) {
    // Versions are compared per scene, so those cached for another scene mean nothing here and all
    // are reset.
    if (orderedScene_ != &scene) {
        for (auto& o : ordered_) {
            o.version = ~0ull;
        }
        orderedScene_ = &scene;
    }
    const auto stale = [&](std::uint32_t bit) {
        const Ordered& cache = ordered_[static_cast<std::size_t>(HookIndex(bit))];
        return cache.version != scene.HookVersion(bit) || !cache.components;
    };
    // Only a change that adds, removes or moves a component with this hook can change the list.
    if (stale(hook)) {
        // What makes one of the frame's lists stale (a level coming or going) mostly makes the others stale
        // too: one walk of the scene fills them all. A list filled early is still checked when it is used.
        std::uint32_t rebuild = hook;
        // A request for another hook, such as the quit one, rebuilds just its own list.
        if ((hook & kFrameHooks) != 0) {
            for (const std::uint32_t bit : {kHookFixedUpdate, kHookUpdate, kHookLateUpdate}) {
                if (stale(bit)) {
                    rebuild |= bit;
                }
            }
        }
        Rebuild(scene, rebuild);
    }
    return ordered_[static_cast<std::size_t>(HookIndex(hook))].components;
}

void FrameLoop::Rebuild(Scene& scene, std::uint32_t hooks) {
    // Indexed by hook bit, so hooks must fit in the low 16 bits. A null entry marks a hook that
    // was not asked for.
    std::array<std::vector<Component*>*, 16> lists{};
    std::array<std::shared_ptr<std::vector<Component*>>, 16> owned;
    for (std::size_t bit = 0; bit < lists.size(); ++bit) {
        if (((hooks >> bit) & 1u) != 0) {
            owned[bit] = std::make_shared<std::vector<Component*>>();
            lists[bit] = owned[bit].get();
        }
    }
    scene.Walk([&](GameObject* go) {
        for (const auto& c : go->Components()) {
            // Visits each set bit once, lowest first: 0110 gives index 1, found & (found - 1)
            // leaves 0100, which gives index 2, then 0. Masking with hooks ensures that the list
            // exists.
            for (std::uint32_t found = c->GetType().hooks & hooks; found != 0; found &= found - 1) {
                lists[static_cast<std::size_t>(std::countr_zero(found))]->push_back(c.get());
            }
        }
        return true;
    });
    for (std::size_t bit = 0; bit < lists.size(); ++bit) {
        if (lists[bit] == nullptr) {
            continue;
        }
        // Stable, so components with equal executionOrder keep the order of the scene walk.
        std::stable_sort(lists[bit]->begin(), lists[bit]->end(), [](const Component* a, const Component* b) {
            return a->GetType().executionOrder < b->GetType().executionOrder;
        });
        Ordered& cache = ordered_[bit];
        cache.components = std::move(owned[bit]);
        cache.version = scene.HookVersion(1u << bit);
    }
}

void FrameLoop::RunHook(Scene& scene, std::uint32_t hook, void (Component::*method)(), const char* what) {
    // A snapshot: components added during the pass wait for the next frame, destroyed ones are skipped.
    const auto list = OrderedFor(scene, hook);
    for (Component* c : *list) {
        // Checked right before each call, because an earlier callback in this pass may have
        // destroyed or disabled the component. The raw pointers rely on destroyed components
        // staying allocated until the Destroy phase.
        if (!c->IsAlive() || !c->HasStarted() || !c->IsActiveAndEnabled()) {
            continue;
        }
        try {
            (c->*method)();
        } catch (...) {
            Report(DescribeFailure(DescribeCall(what, c)));
        }
    }
}

void FrameLoop::RunStarts(Scene& scene) {
    std::vector<Component*> pending;
    // Borrows the buffer kept from the last frame to reuse its capacity; it is cleared and swapped
    // back at the end.
    pending.swap(startBuffer_);
    scene.TakePendingStarts(pending);
    const auto earlier = [](const Component* a, const Component* b) {
        return a->GetType().executionOrder < b->GetType().executionOrder;
    };
    // Mostly the components waiting for their object, already in order from the last frame: the check is
    // a pass, the sort a buffer and n log n calls.
    if (!std::is_sorted(pending.begin(), pending.end(), earlier)) {
        std::stable_sort(pending.begin(), pending.end(), earlier);
    }
    for (Component* c : pending) {
        // Testing started_ also means that a component listed twice starts once.
        if (!c->IsAlive() || c->started_) {
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            // Waits until its object is active and it is enabled.
            scene.RequeueStart(c);
            continue;
        }
        // Set before the call, so a Start that throws is reported once and not tried again.
        c->started_ = true;
        try {
            c->Start();
        } catch (...) {
            Report(DescribeFailure(DescribeCall("Start", c)));
        }
    }
    pending.clear();
    startBuffer_.swap(pending);
}

void FrameLoop::RunFrame() {
    AdvanceTime();
    Phase(FramePhase::Input);

    Phase(FramePhase::FixedUpdate);
    fixedAccumulator_ += time_.deltaTime;
    // With a fixed step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 into the next
    // frame. A step of 0 would never shrink the accumulator, hence the second test.
    while (fixedAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0f) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunHook(*Scene::Active(), kHookFixedUpdate, &Component::FixedUpdate, "FixedUpdate");
        time_.inFixedStep = false;
    }

    Phase(FramePhase::Start);
    // Comes before Update, so a component started here can get its first Update in the same frame.
    // The active scene is fetched anew for each pass, as a callback may have changed it.
    RunStarts(*Scene::Active());

    Phase(FramePhase::Pointer);

    Phase(FramePhase::Update);
    RunHook(*Scene::Active(), kHookUpdate, &Component::Update, "Update");

    Phase(FramePhase::Routines);
    routines_.Resume([this](const std::string& message) { Report(message); });

    Phase(FramePhase::Navigation);
    Phase(FramePhase::Tweens);

    Phase(FramePhase::LateUpdate);
    RunHook(*Scene::Active(), kHookLateUpdate, &Component::LateUpdate, "LateUpdate");

    Phase(FramePhase::Queue);
    queue_.RunPending([this](const std::string& message) { Report(message); });

    Phase(FramePhase::Destroy);
    // Follows the callback passes, whose lists hold raw component pointers.
    Scene::Active()->ProcessPendingDestroys();
    Scene::Active()->CollectGarbage();

    Phase(FramePhase::SceneLoad);
    Phase(FramePhase::Render);
}

void FrameLoop::Quit() {
    Scene& scene = *Scene::Active();
    const auto list = OrderedFor(scene, kHookOnApplicationQuit);
    for (Component* c : *list) {
        // Unlike RunHook, this also reaches components that are disabled or have not started.
        if (c->IsAlive()) {
            try {
                c->OnApplicationQuit();
            } catch (...) {
                Report(DescribeFailure(DescribeCall("OnApplicationQuit", c)));
            }
        }
    }
}

}  // namespace engine
