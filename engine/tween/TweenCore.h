#pragma once
// Engine-internal: the clock every tween and sequence shares (delay, loops, completion, callbacks, target),
// held by the manager and by the game's handles alike. Subclasses say what the values are at a moment of one
// loop (Render). The manager moves top-level tweens with Advance; a sequence moves its tweens with GoTo.
//
// Game code runs inside Render (setters) and the callbacks and may kill anything, this tween included. After
// each such call the clock checks Interrupted() and stops: killed, or asked to jump to the end.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Times this close count as equal: float frame deltas that add up to a hair under a duration still end the
// tween on that frame (0.1 s steps end a 0.3 s tween on the third).
inline constexpr double kTimeEpsilon = 1e-5;

class TweenCore {
  public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    Ease ease = Ease::OutQuad;
    bool unscaledTime = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    void SetDelay(float seconds);
    double Delay() const { return delay_; }
    void SetLoops(int count, LoopType type);
    void SetTarget(const Object* target);
    std::uint64_t TargetId() const { return targetId_; }

    bool IsActive() const { return state_ == State::Active; }
    bool IsComplete() const { return state_ == State::Complete; }
    bool HasStarted() const { return started_; }
    bool IsNested() const { return nested_; }
    // Called by the sequence that takes this tween in.
    void MarkNested();

    // Seconds of one loop, without the delay.
    virtual double LoopDuration() const = 0;
    // Delay plus every loop; a tween that loops forever counts one loop.
    double TotalDuration() const;

    // True when `id` is the target of this tween or of anything it holds.
    virtual bool Targets(std::uint64_t id) const;
    // False once an object the tween still has to touch has been destroyed.
    virtual bool TargetsAlive() const;

    // Top level: moves the clock on by `seconds`.
    void Advance(double seconds);
    // Moves the clock to `time` (seconds since the tween began, its delay included; it never goes back).
    // Returns false when the tween was killed on the way, by game code or because its target died.
    bool GoTo(double time);
    void Kill(bool complete);
    // Back to the start of its timeline for the next loop of a sequence; start values are kept.
    virtual void Rewind();
    // Drops callbacks and accessors once the tween is over for good, so what they captured is freed even
    // while the game still holds a handle.
    virtual void Release();

  protected:
    // The tween begins (its delay is over): read start values.
    virtual void OnStart() {}
    // Sets the values for `localTime` seconds into loop number `loop`.
    virtual void Render(long long loop, double localTime) = 0;
    // Sequences: plays the rest of loop `loop` and rewinds for the next one.
    virtual void FinishLoop(long long loop) { (void)loop; }
    virtual bool HasLoopWork() const { return false; }
    virtual void OnKilled() {}

    bool Interrupted() const { return state_ != State::Active || finishRequested_; }
    void KillQuietly();
    LoopType LoopKind() const { return loopType_; }

  private:
    enum class State { Active, Complete, Killed };
    // One pass of the clock; `finish` jumps to the end.
    void Play(double time, bool finish);
    void PlayGuarded(double time, bool finish);

    State state_ = State::Active;
    double delay_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    std::uint64_t targetId_ = 0;
    // The target's entry in the live-object table: the check that it lives runs on every step.
    std::uint32_t targetSlot_ = 0;
    double elapsed_ = 0.0;
    long long loopsDone_ = 0;
    bool started_ = false;
    bool nested_ = false;
    // Inside Play: a Kill(true) from game code is remembered and served when control comes back.
    bool busy_ = false;
    bool finishRequested_ = false;
    bool finishing_ = false;
};

}  // namespace engine::detail
