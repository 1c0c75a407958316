#pragma once
// Handles to tweens and sequences. A handle shares the tween's state, so it stays safe to use after the tween
// finished or was killed: IsActive() turns false and Kill() does nothing. A handle never keeps the animated
// object alive. Tweens come from a TweenManager and play from its next Step; set their options right away.
//
//   tweens.Scale(panel, 1.3f, 0.1f).SetEase(Ease::OutBack).OnComplete([this] { Settle(); });
//
//   Sequence s = tweens.NewSequence();
//   s.Append(tweens.Move(coin, lift, 0.15f)).Join(tweens.Scale(coin, 0.5f, 0.15f)).Append(...);
//   s.OnComplete([] { ... });
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// How a tween with several loops plays them: each loop from the start again, or forth and back.
enum class LoopType { Restart, Yoyo };

// What tweens and sequences have in common.
class TweenBase {
  public:
    TweenBase() = default;

    // True while the tween waits for its delay or plays; false once it completed or was killed, and for an
    // empty handle. A tween inside a sequence is active while the sequence still has to play it.
    bool IsActive() const;
    // True when it reached its end (rather than being killed).
    bool IsComplete() const;
    // Stops the tween. By default the values stay where they are and OnComplete is not called; with
    // complete=true it first jumps to its end (OnUpdate, then OnComplete). A tween that loops forever ends
    // its current loop. Does nothing on a stopped tween or on one inside a sequence (stop the sequence
    // instead).
    void Kill(bool complete = false);
    // The object the tween belongs to (see TweenManager::KillTweensOf); null when none, or once destroyed.
    Object* Target() const;
    // Seconds of one loop, without the delay; for a sequence, the length of its timeline.
    float Duration() const;

  protected:
    friend class Sequence;
    explicit TweenBase(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
};

class Tween : public TweenBase {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before the tween starts; its start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    // Plays `count` loops; a negative count loops until killed (inside a sequence it plays once).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: runs on real time, so it keeps playing while game time is slowed or paused.
    Tween& SetUpdate(bool unscaledTime);
    // The object the tween belongs to: KillTweensOf(target) stops it, and it is stopped quietly once the
    // object is destroyed. Transform tweens target their transform already; set it on getter/setter tweens
    // whose accessors reach into an object.
    Tween& SetTarget(const Object* target);
    // Called on every step that sets the value, the last one included.
    Tween& OnUpdate(std::function<void()> callback);
    // Called once, after the last OnUpdate.
    Tween& OnComplete(std::function<void()> callback);

  private:
    friend class TweenManager;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenBase(std::move(core)) {}
};

// A timeline of tweens and callbacks. The sequence owns what it holds: put only fresh tweens in (not yet
// played, not in another sequence), all in the frame the sequence is made; additions after it started are
// ignored. Tweens in a sequence are controlled through the sequence. The sequence counts as targeting every
// target of its tweens, so KillTweensOf on any of them stops the whole sequence, and so does destroying one
// of them. Its timeline plays linearly (tweens keep their own easing) and its loops always restart.
class Sequence : public TweenBase {
  public:
    Sequence() = default;

    // Adds the tween at the end of the timeline.
    Sequence& Append(const TweenBase& tween);
    // Adds the tween at the start time of the tween added last (by Append, Join or Insert).
    Sequence& Join(const TweenBase& tween);
    // Adds the tween at `time` seconds into the timeline.
    Sequence& Insert(float time, const TweenBase& tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);
    // Lengthens the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);

    Sequence& SetDelay(float seconds);
    // A negative count loops until killed.
    Sequence& SetLoops(int count);
    Sequence& SetUpdate(bool unscaledTime);
    Sequence& SetTarget(const Object* target);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);

  private:
    friend class TweenManager;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenBase(std::move(core)) {}
    detail::SequenceCore* Core() const;
};

}  // namespace engine
