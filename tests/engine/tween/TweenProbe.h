#pragma once
// A float that tweens write into, counting the callbacks they make.
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace hexhold_test {

struct TweenProbe {
    float value = 0.0f;
    int updates = 0;
    int completes = 0;

    // A getter/setter tween of `value`, counting its OnUpdate and OnComplete calls.
    engine::Tween To(engine::TweenManager& tweens, float end, float duration) {
        return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .OnUpdate([this] { ++updates; })
            .OnComplete([this] { ++completes; });
    }
};

inline void StepFrames(engine::TweenManager& tweens, int frames, float deltaTime) {
    for (int i = 0; i < frames; ++i) {
        tweens.Step(deltaTime, deltaTime);
    }
}

}  // namespace hexhold_test
