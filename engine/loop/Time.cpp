/*
 * Answers timing reads from the bound state, or from a default one when none is bound, which gives
 * a fixed step of 0.02, a time scale of 1 and otherwise zeros.
 */
#include "engine/loop/Time.h"

namespace engine {

namespace {
TimeState* g_time = nullptr;
const TimeState kIdle{};
const TimeState& Read() {
    return g_time ? *g_time : kIdle;
}
}  // namespace

float Time::DeltaTime() {
    // During a fixed step this is the fixed length, and GameTime switches to the fixed clock the
    // same way.
    return Read().inFixedStep ? Read().fixedDeltaTime : Read().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Read().unscaledDeltaTime;
}
float Time::GameTime() {
    return Read().inFixedStep ? Read().fixedTime : Read().time;
}
float Time::UnscaledTime() {
    return Read().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return Read().realtimeSinceStartup;
}
float Time::FixedDeltaTime() {
    return Read().fixedDeltaTime;
}
int Time::FrameCount() {
    return Read().frameCount;
}
float Time::TimeScale() {
    return Read().timeScale;
}
void Time::SetTimeScale(float scale) {
    if (g_time != nullptr) {
        g_time->timeScale = scale < 0.0f ? 0.0f : scale;
    }
}
void Time::Bind(TimeState* state) {
    g_time = state;
}
TimeState* Time::Bound() {
    return g_time;
}

}  // namespace engine
