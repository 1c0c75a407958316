#pragma once
// Engine-internal: tweens of one value reached through a getter and a setter (float, Vec2, Vec3, Color).
//   ValueTween  from the value at its start to an end value, along its ease.
//   PunchTween  swings around the value at its start, in the punch's direction and back, each swing smaller
//               and slower than the one before, and comes to rest exactly on the start value.
#include <functional>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

template <class T>
class ValueTween final : public TweenCore {
  public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
    double LoopDuration() const override { return duration_; }
    void Release() override;

  protected:
    void OnStart() override { start_ = getter_(); }
    void Render(long long loop, double localTime) override;

  private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_;
    T end_;
    double duration_;
};

template <class T>
class PunchTween final : public TweenCore {
  public:
    // `vibrato`: swings per second (at least two in all); `elasticity` in [0, 1]: how far a swing goes past
    // the start value to the other side, relative to the swing before it (0 never crosses the start value).
    PunchTween(std::function<T()> getter, std::function<void(T)> setter, T punch, float duration, int vibrato,
               float elasticity);
    double LoopDuration() const override { return duration_; }
    void Release() override;

  protected:
    void OnStart() override { start_ = getter_(); }
    void Render(long long loop, double localTime) override;

  private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_;
    double duration_;
    // Offset from the start value at the end of each swing (the last is zero), and the end of each swing as a
    // fraction of the duration.
    std::vector<T> offsets_;
    std::vector<double> ends_;
};

}  // namespace engine::detail
