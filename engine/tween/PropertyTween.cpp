/*
 * Renders tweens of a single value: loop number and loop time become progress, the ease shapes it,
 * and the setter receives the result. The base core decides when this happens, calling OnStart to
 * read the start value before the first Render. A value tween blends between two ends, while a
 * punch precomputes its swings in the constructor and only looks up the current one on each step.
 */
#include "engine/tween/PropertyTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::detail {

namespace {

// Negative, infinite and NaN lengths become 0, which Progress treats as already finished.
double Length(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

// Progress through one loop, run backwards on the return legs of a yoyo.
double Progress(double localTime, double duration, long long loop, LoopType type) {
    // A zero length counts as finished instead of dividing by zero. On a yoyo's odd loops 0.25
    // turns into 0.75, so a yoyo of two loops ends on its start value.
    double p = duration > 0.0 ? localTime / duration : 1.0;
    if (type == LoopType::Yoyo && loop % 2 == 1) {
        p = 1.0 - p;
    }
    return p;
}

}  // namespace

// start_ holds the end value only until OnStart replaces it with what the getter returns.
template <class T>
ValueTween<T>::ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      start_(end),
      end_(end),
      duration_(Length(duration)) {}

template <class T>
void ValueTween<T>::Render(long long loop, double localTime) {
    const double p = Progress(localTime, duration_, loop, LoopKind());
    // The ends are set as they are, not computed, so a finished tween holds its end value exactly.
    if (p >= 1.0) {
        setter_(end_);
    } else if (p <= 0.0) {
        setter_(start_);
    } else {
        // Back and elastic eases leave the range 0 to 1, so the setter can receive values beyond
        // either end.
        setter_(start_ + (end_ - start_) * EvaluateEase(ease, static_cast<float>(p)));
    }
}

// Nothing may render the tween after this, since calling an empty std::function throws.
template <class T>
void ValueTween<T>::Release() {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
}

template <class T>
PunchTween<T>::PunchTween(std::function<T()> getter, std::function<void(T)> setter, T punch, float duration,
                          int vibrato, float elasticity)
    : getter_(std::move(getter)), setter_(std::move(setter)), start_(T(0.0f)), duration_(Length(duration)) {
    // Written as a negation so that NaN becomes 0 as well.
    if (!(elasticity >= 0.0f)) {
        elasticity = 0.0f;
    }
    elasticity = std::min(elasticity, 1.0f);
    // A vibrato of 10 over 0.5 seconds gives 5 swings. Clamping before the cast also keeps the
    // number within int range.
    const int swings = static_cast<int>(std::clamp(std::max(vibrato, 1) * duration_, 2.0, 1000.0));
    // Each swing shrinks linearly and alternates sides; swing i lasts (i + 1) parts, so the motion settles.
    double total = 0.0;
    for (int i = 0; i < swings; ++i) {
        total += i + 1;
    }
    double end = 0.0;
    // With 4 swings the parts are 1, 2, 3 and 4 of 10, so the swings end at 0.1, 0.3, 0.6 and 1.
    // At elasticity 1 the offsets are 1, -0.75, 0.5 and 0 times the punch.
    for (int i = 0; i < swings; ++i) {
        const float size = static_cast<float>(swings - i) / static_cast<float>(swings);
        if (i == swings - 1) {
            offsets_.push_back(T(0.0f));
        } else if (i % 2 == 0) {
            offsets_.push_back(punch * size);
        } else {
            offsets_.push_back(punch * (-size * elasticity));
        }
        end += (i + 1) / total;
        ends_.push_back(end);
    }
    // The summed fractions may round to just beside 1.
    ends_.back() = 1.0;
}

template <class T>
void PunchTween<T>::Render(long long loop, double localTime) {
    const double p = Progress(localTime, duration_, loop, LoopKind());
    if (p >= 1.0 || p <= 0.0) {
        setter_(start_);
        return;
    }
    std::size_t swing = 0;
    while (swing + 1 < ends_.size() && p >= ends_[swing]) {
        ++swing;
    }
    const double begin = swing == 0 ? 0.0 : ends_[swing - 1];
    const T from = swing == 0 ? T(0.0f) : offsets_[swing - 1];
    const T to = offsets_[swing];
    // The ease applies to each swing separately, not to the whole punch. With ends at 0.1 and 0.3,
    // p = 0.2 is halfway through the second swing.
    const float s = EvaluateEase(ease, static_cast<float>((p - begin) / (ends_[swing] - begin)));
    setter_(start_ + from + (to - from) * s);
}

template <class T>
void PunchTween<T>::Release() {
    TweenCore::Release();
    getter_ = nullptr;
    setter_ = nullptr;
}

// The member definitions are visible only in this source, so a further value type needs its own
// line here to link.
template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Vec4>;
template class PunchTween<float>;
template class PunchTween<Vec2>;
template class PunchTween<Vec3>;
template class PunchTween<Vec4>;

}  // namespace engine::detail
