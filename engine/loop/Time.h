#pragma once
// Frame timing as game code reads it. Game time is scaled by timeScale and each frame's step is capped at
// maximumDeltaTime; unscaled and real time are not scaled.
namespace engine {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    // Game time since start-up (sum of deltaTime).
    float time = 0.0f;
    float unscaledTime = 0.0f;
    // Real seconds since start-up, read from the clock (not capped, not scaled).
    double realtimeSinceStartup = 0.0;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    // Frames begun since start-up; the first frame is frame 1.
    int frameCount = 0;
    bool inFixedStep = false;
};

// Static facade over the running frame loop's timing.
class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    static float UnscaledTime();
    static double RealtimeSinceStartup();
    static float FixedDeltaTime();
    static int FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);

    // The loop binds its state; null unbinds (reads then return zeros).
    static void Bind(TimeState* state);
    static TimeState* Bound();
};

}  // namespace engine
