/*
 * Runs lists of steps that pause at waits and go on in later frames. Start runs a routine up to
 * its first wait; after that Resume tests the wait and has Advance run on to the next one.
 * Stopping a routine only sets its done flag, and Resume erases the flagged entries once its pass
 * is over. The free functions at the end forward to the bound instance.
 */
#include "engine/loop/Routines.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/loop/CallbackError.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {
Routines* g_routines = nullptr;
}

Routine& Routine::Then(std::function<void()> action) {
    steps_.push_back({Kind::Action, std::move(action), nullptr, 0.0});
    return *this;
}
Routine& Routine::WaitFrames(int frames) {
    steps_.push_back({Kind::Frames, nullptr, nullptr, static_cast<double>(frames)});
    return *this;
}
Routine& Routine::WaitSeconds(float gameSeconds) {
    steps_.push_back({Kind::Seconds, nullptr, nullptr, gameSeconds});
    return *this;
}
Routine& Routine::WaitRealtime(double realSeconds) {
    steps_.push_back({Kind::Realtime, nullptr, nullptr, realSeconds});
    return *this;
}
Routine& Routine::WaitUntil(std::function<bool()> condition) {
    steps_.push_back({Kind::Until, nullptr, std::move(condition), 0.0});
    return *this;
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    auto r = std::make_unique<Running>();
    r->id = nextId_++;
    r->owner = owner;
    // Kept apart from the weak reference, because a null owner alone could mean either no owner at
    // all or one that was destroyed.
    r->owned = owner != nullptr;
    r->ownerClass = owner != nullptr ? owner->GetType().name : std::string();
    r->routine = std::move(routine);
    // This reference survives growth of running_ when a step starts another routine: the vector
    // moves the unique_ptr, not the Running behind it.
    Running& ref = *r;
    running_.push_back(std::move(r));
    try {
        Advance(ref);
    } catch (...) {
        // Going on after the failed step would run the rest of a routine that broke half way.
        ref.done = true;
        throw;
    }
    return RoutineHandle(ref.id);
}

void Routines::Stop(RoutineHandle handle) {
    for (auto& r : running_) {
        if (r->id == handle.id_) {
            r->done = true;
        }
    }
}

void Routines::StopAll(const Component* owner) {
    for (auto& r : running_) {
        // A null argument does not match routines started without an owner; those have to be
        // stopped by handle.
        if (r->owned && r->owner.Get() == owner) {
            r->done = true;
        }
    }
}

bool Routines::IsRunning(RoutineHandle handle) const {
    for (const auto& r : running_) {
        if (r->id == handle.id_) {
            return !r->done && !OwnerGone(*r);
        }
    }
    // Ids are not reused, so the handle of an erased routine ends up here, as does a default
    // handle, whose id 0 is never given out.
    return false;
}

std::size_t Routines::Count() const {
    return static_cast<std::size_t>(std::count_if(
        running_.begin(), running_.end(), [this](const auto& r) { return !r->done && !OwnerGone(*r); }));
}

bool Routines::OwnerGone(const Running& r) const {
    return r.owned && r.owner.Get() == nullptr;
}

void Routines::Advance(Running& r) {
    auto& steps = r.routine.steps_;
    while (!r.done && r.next < steps.size()) {
        // Tested before each step because the action just run may have destroyed the owner. The
        // loop condition likewise lets an action stop its own routine.
        if (OwnerGone(r)) {
            r.done = true;
            return;
        }
        // next moves past the step before it runs, so during a wait the step waited on is at next
        // - 1, where WaitOver looks.
        Routine::Step& step = steps[r.next++];
        switch (step.kind) {
            case Routine::Kind::Action:
                step.action();
                break;
            case Routine::Kind::Frames:
                // Waits at least one frame: WaitFrames(0) reached in frame 10 resumes in frame 11.
                r.resumeFrame = time_.frameCount + std::max(1, static_cast<int>(step.amount));
                return;
            case Routine::Kind::Seconds:
                // A wait of 0.5 reached at time 2.0 ends at the first Resume that sees 2.5 or
                // later.
                r.resumeTime = static_cast<double>(time_.time) + step.amount;
                return;
            case Routine::Kind::Realtime:
                r.resumeTime = time_.realtimeSinceStartup + step.amount;
                return;
            case Routine::Kind::Until:
                r.resumeFrame = time_.frameCount + 1;
                return;
        }
    }
    // Ends the routine in the same call when its last step is an action. A wait as the last step
    // has returned above, so the routine counts as running until that wait is over.
    if (r.next >= steps.size()) {
        r.done = true;
    }
}

bool Routines::WaitOver(const Running& r) const {
    const Routine::Step& wait = r.routine.steps_[r.next - 1];
    switch (wait.kind) {
        case Routine::Kind::Frames:
            return time_.frameCount >= r.resumeFrame;
        case Routine::Kind::Seconds:
            return static_cast<double>(time_.time) >= r.resumeTime;
        case Routine::Kind::Realtime:
            return time_.realtimeSinceStartup >= r.resumeTime;
        case Routine::Kind::Until:
            return time_.frameCount >= r.resumeFrame && wait.condition();
        case Routine::Kind::Action:
            break;
    }
    return true;
}

std::string Routines::Where(const Running& r) const {
    if (!r.owned) {
        return "Routine without an owner";
    }
    if (const Component* owner = r.owner.Get()) {
        return DescribeCall("Routine", owner);
    }
    return "Routine of " + r.ownerClass + " (destroyed)";
}

void Routines::Resume(const std::function<void(const std::string&)>& report) {
    // Routines started while resuming wait for the next frame.
    const std::size_t count = running_.size();
    // Goes by index because a resumed step may add to running_, which would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = *running_[i];
        if (r.done) {
            continue;
        }
        if (OwnerGone(r)) {
            r.done = true;
            continue;
        }
        // Covers WaitOver as well, since a WaitUntil condition is caller code that can throw.
        try {
            if (WaitOver(r)) {
                Advance(r);
            }
        } catch (...) {
            r.done = true;
            const std::string message = DescribeFailure(Where(r));
            if (report) {
                report(message);
            } else {
                Log::Error(message);
            }
        }
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& r) { return r->done; }),
                   running_.end());
}

Routines* Routines::Current() {
    return g_routines;
}
void Routines::Bind(Routines* routines) {
    g_routines = routines;
}

namespace {
// Starting without a bound instance throws, while the stop functions below do nothing in that
// case.
Routines& RequireCurrent() {
    if (g_routines == nullptr) {
        throw std::logic_error("no frame loop is running routines");
    }
    return *g_routines;
}
}  // namespace

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return RequireCurrent().Start(owner, std::move(routine));
}
void StopRoutine(RoutineHandle handle) {
    if (g_routines != nullptr) {
        g_routines->Stop(handle);
    }
}
void StopAllRoutines(const Component* owner) {
    if (g_routines != nullptr) {
        g_routines->StopAll(owner);
    }
}

}  // namespace engine
