#pragma once
// Routines: small continuations owned by a component. A routine is a list of steps — actions and waits
// (frames, seconds of game time, seconds of real time, a condition) — started with StartRoutine. Steps before
// the first wait run at once; after that the loop resumes the routine at its routine step (after Update) once
// the wait is over. A routine stops with its owner: nothing runs on a destroyed object. A routine whose step
// throws stops there: at StartRoutine the exception reaches the caller, later the loop reports it.
//
//   StartRoutine(this, Routine().WaitFrames(1).Then([this] { BeginDrag(); }));
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
struct TimeState;

class Routine {
  public:
    Routine& Then(std::function<void()> action);
    Routine& WaitFrames(int frames);
    Routine& WaitSeconds(float gameSeconds);
    Routine& WaitRealtime(double realSeconds);
    // Checked once per frame at the routine step, starting with the frame after the routine reached it.
    Routine& WaitUntil(std::function<bool()> condition);

  private:
    friend class Routines;
    enum class Kind { Action, Frames, Seconds, Realtime, Until };
    struct Step {
        Kind kind;
        std::function<void()> action;
        std::function<bool()> condition;
        double amount = 0.0;
    };
    std::vector<Step> steps_;
};

class RoutineHandle {
  public:
    RoutineHandle() = default;
    std::uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    friend class Routines;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

class Routines {
  public:
    explicit Routines(const TimeState& time) : time_(time) {}

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // The routine step of the frame loop. A routine whose step throws ends there and is reported to
    // `report` with its owner ("Routine of <class> on <path> failed: ..."); the others still resume.
    void Resume(const std::function<void(const std::string&)>& report = {});

    // The running loop's routines (null when no loop runs).
    static Routines* Current();
    static void Bind(Routines* routines);

  private:
    struct Running {
        std::uint64_t id;
        WeakRef<Component> owner;
        bool owned;
        std::string ownerClass;  // for the report, should the owner be gone by then
        Routine routine;
        std::size_t next = 0;
        // The wait in progress: resume when these are reached.
        int resumeFrame = 0;
        double resumeTime = 0.0;
        bool done = false;
    };
    // Runs steps from `r.next` until a wait starts or the routine ends.
    void Advance(Running& r);
    bool WaitOver(const Running& r) const;
    bool OwnerGone(const Running& r) const;
    std::string Where(const Running& r) const;

    const TimeState& time_;
    std::vector<std::unique_ptr<Running>> running_;
    std::uint64_t nextId_ = 1;
};

// On the running loop.
RoutineHandle StartRoutine(Component* owner, Routine routine);
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(const Component* owner);

}  // namespace engine
