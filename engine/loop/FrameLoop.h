#pragma once
// The frame loop. One call of RunFrame is one frame, in this order (the game relies on it):
//    1. Input         sample input (hook)
//    2. FixedUpdate   as many fixed steps as the game time owes
//    3. Start         Start of components awoken since the last frame, by execution order
//    4. Pointer       pointer events on colliders and UI events (hook)
//    5. Update        by execution order, then hierarchy order
//    6. Routines      routines whose wait is over resume
//    7. Navigation    navigation agents step (hook)
//    8. Tweens        tweens step (hook)
//    9. LateUpdate    by execution order, then hierarchy order
//   10. Queue         main-loop queue work
//   11. Destroy       deferred destroys, then freed memory
//   12. SceneLoad     a requested scene load (hook)
//   13. Render        (hook)
// Hooks are set by the modules that own the step (input, physics, ui, nav, tween, scene_io, render), so the
// loop itself depends on none of them. A hook, component, routine or queued task that throws is reported
// through the log with where it happened (the component that failed, when a component called it on the
// loop's behalf: see CallbackError), and the frame goes on.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/loop/Clock.h"
#include "engine/loop/MainLoopQueue.h"
#include "engine/loop/Routines.h"
#include "engine/loop/Time.h"

namespace engine {

enum class FramePhase {
    Input,
    FixedUpdate,
    Start,
    Pointer,
    Update,
    Routines,
    Navigation,
    Tweens,
    LateUpdate,
    Queue,
    Destroy,
    SceneLoad,
    Render,
    Count
};
const char* FramePhaseName(FramePhase phase);

class FrameLoop {
  public:
    // The loop drives the scene that is active when each frame begins (a scene load may replace it).
    explicit FrameLoop(IClock& clock);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    using Hook = std::function<void()>;
    // Several hooks may share a phase; they run in the order they were added.
    void AddHook(FramePhase phase, Hook hook);
    // Called with every phase as it begins; for tracing and tests.
    void SetPhaseObserver(std::function<void(FramePhase)> observer) { observer_ = std::move(observer); }

    void RunFrame();
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame();
        }
    }
    // OnApplicationQuit on every component, in hierarchy order.
    void Quit();

    TimeState& Time() { return time_; }

    // The loop's timing between two frames: enough to continue a run in a new loop with the same clock
    // readings and get the same times (replays of an attempt that began mid-run).
    struct Checkpoint {
        TimeState time;
        double startReal = 0.0;
        double lastReal = 0.0;
        float fixedAccumulator = 0.0f;
    };
    Checkpoint SaveCheckpoint() const { return {time_, startReal_, lastReal_, fixedAccumulator_}; }
    void RestoreCheckpoint(const Checkpoint& checkpoint);
    Routines& GetRoutines() { return routines_; }
    MainLoopQueue& Queue() { return queue_; }
    // The most recent errors reported during the run (at most kRecentErrorLimit), oldest first.
    const std::vector<std::string>& Errors() const { return errors_; }
    // Every error reported during the run, including those no longer in Errors().
    std::uint64_t ErrorCount() const { return errorCount_; }
    static constexpr std::size_t kRecentErrorLimit = 100;

    static FrameLoop* Current();

  private:
    struct Ordered {
        std::uint64_t version = ~0ull;
        std::shared_ptr<const std::vector<Component*>> components;
    };
    void Phase(FramePhase phase);
    void AdvanceTime();
    void RunStarts(Scene& scene);
    void RunHook(Scene& scene, std::uint32_t hook, void (Component::*method)(), const char* what);
    std::shared_ptr<const std::vector<Component*>> OrderedFor(Scene& scene, std::uint32_t hook);
    // Fills the call lists of these hook bits (below 16) in one walk of the scene.
    void Rebuild(Scene& scene, std::uint32_t hooks);
    static constexpr std::uint32_t kFrameHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;
    void Report(const std::string& message);

    IClock& clock_;
    TimeState time_;
    Routines routines_;
    MainLoopQueue queue_;
    std::array<std::vector<Hook>, static_cast<std::size_t>(FramePhase::Count)> hooks_;
    std::function<void(FramePhase)> observer_;
    std::vector<std::string> errors_;
    std::uint64_t errorCount_ = 0;
    // Cached call lists per hook bit, rebuilt when the scene's structure changes.
    std::array<Ordered, 16> ordered_;
    Scene* orderedScene_ = nullptr;
    // The start queue's buffer between frames.
    std::vector<Component*> startBuffer_;
    double startReal_ = 0.0;
    double lastReal_ = 0.0;
    float fixedAccumulator_ = 0.0f;
    FrameLoop* previous_ = nullptr;
};

}  // namespace engine
