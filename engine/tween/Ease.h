#pragma once
// Easing curves: map a tween's progress t in [0, 1] to how far along its value is. Every curve gives exactly
// 0 at t <= 0 and exactly 1 at t >= 1; back and elastic overshoot in between. Tweens default to OutQuad.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

float EvaluateEase(Ease ease, float t);

}  // namespace engine
