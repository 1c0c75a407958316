#pragma once
// Makes and steps the tweens of one run. The frame loop calls Step once per frame, after routines and before
// LateUpdate. A tween made before a Step plays from that Step on: the first step moves it by that frame's
// delta, and it reaches its end value exactly on the step where its time reaches its delay plus duration,
// calling OnUpdate on every step that sets the value (the last included) and then OnComplete once. A tween of
// duration 0 completes on its first step. Tweens made during a Step (from callbacks) begin on the next one.
// Callbacks may make and kill tweens freely, KillTweensOf their own target included.
//
// Tweens run in the order they were made. A tween whose target was destroyed is killed quietly on its next
// step, never touching the object. Game time by default; SetUpdate(true) for real time.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

template <class T>
concept TweenValue =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>;

class TweenManager {
  public:
    TweenManager() = default;
    // Kills what is left without completing it; handles stay safe.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running game (tests make their own).
    static TweenManager& Instance();

    // Advances every tween by the frame's game or real time (negative times count as 0). When game code in a
    // callback throws, that tween is killed, the others still step, and the first error is rethrown
    // afterwards.
    void Step(float deltaTime, float unscaledDeltaTime);

    // Transform tweens target their transform. A null transform gives an empty handle. Durations in seconds.
    Tween Move(Transform* transform, Vec3 worldPosition, float duration);
    Tween LocalMove(Transform* transform, Vec3 localPosition, float duration);
    Tween Scale(Transform* transform, Vec3 localScale, float duration);
    Tween Scale(Transform* transform, float uniformScale, float duration);
    // Swings the local position or scale by up to `punch` and back to where it started; see Punch.
    Tween PunchPosition(Transform* transform, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    Tween PunchScale(Transform* transform, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);

    // Any value reached through a getter and a setter: from the getter's value when the tween starts to
    // `end`. Empty accessors give an empty handle. Set a target when the accessors reach into an object.
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
    // Swings the value by up to `punch` and back, ending exactly on the value it had when it started.
    // `vibrato`: swings per second (two at least); `elasticity` in [0, 1]: how far each swing carries past
    // the start to the other side (0: never past it, 1: as far as the swing before, shrinking).
    template <TweenValue T>
    Tween Punch(std::type_identity_t<std::function<T()>> getter,
                std::type_identity_t<std::function<void(T)>> setter, T punch, float duration,
                int vibrato = 10, float elasticity = 1.0f);
    // A float of the tween's own, from `from` to `to`, handed to `onValue` on every step.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    Sequence NewSequence();

    // Stops every tween and sequence that targets `target` (a sequence also through any tween it holds).
    // By default without completing: values stay where they are and no OnComplete runs. Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Top-level tweens and sequences still playing or waiting.
    int ActiveCount() const;

  private:
    Tween Add(std::shared_ptr<detail::TweenCore> core, const Object* target);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    bool stepping_ = false;
};

}  // namespace engine
