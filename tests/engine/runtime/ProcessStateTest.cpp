// The one reset of what the engine keeps for the whole process.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/Random.h"
#include "engine/runtime/ProcessState.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/signals/Signal.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"

namespace {

// Checks which process-wide engine state is dropped, and when. The first test changes listeners,
// services, content root, pending load, tweens, screen size and random state, calls
// ProcessState::Reset and reads each one back. The second lets a Runtime go out of scope and
// expects its pending load and tweens to be gone, while the analytics service set before it stays.
class PingSignal : public engine::Signal<> {};

TEST(ProcessState, ResetPutsEveryProcessWideStateBackAsAFreshProcessHasIt) {
    // The first draw of a newly made generator is the reference: after the reset the shared
    // generator must give the same number, with no trace of the seed 99 set below.
    const std::uint32_t freshDraw = engine::RandomGenerator().NextU32();
    int pings = 0;
    engine::Signals::Get<PingSignal>().AddListener(nullptr, "count", [&] { ++pings; });
    auto analytics = std::make_shared<engine::RecordingAnalytics>(true);
    engine::Services::SetAnalytics(analytics);
    engine::Assets::SetContentRoot(HEXHOLD_SOURCE_DIR "/content");
    // No frame runs in this test, so the request is still pending when Reset is called.
    engine::SceneManager::LoadScene("scenes/demo");
    engine::TweenManager::Instance().Float(0.0f, 1.0f, 5.0f, [](float) {});
    engine::Screen::SetSize(640, 480);
    engine::Random::InitState(99);

    engine::ProcessState::Reset();

    engine::Signals::Get<PingSignal>().Dispatch();
    EXPECT_EQ(pings, 0) << "listeners are dropped";
    // The local shared pointer keeps the recorder alive, so its address cannot be reused by
    // whatever service has taken its place.
    EXPECT_NE(&engine::Services::Analytics(), analytics.get());
    EXPECT_EQ(engine::Assets::ContentRoot(), "content");
    EXPECT_FALSE(engine::SceneManager::HasPendingLoad());
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);
    EXPECT_EQ(engine::Screen::Width(), engine::Screen::kDefaultWidth);
    EXPECT_EQ(engine::Screen::Height(), engine::Screen::kDefaultHeight);
    EXPECT_EQ(engine::Random::Shared().NextU32(), freshDraw);
}

TEST(ProcessState, ARuntimeEndsItsRunButKeepsWhatTheProgramConfigured) {
    // Declared first and so destroyed last, after the runtime and the local analytics pointer.
    engine::ProcessState::Scope clean;
    auto analytics = std::make_shared<engine::RecordingAnalytics>(true);
    engine::Services::SetAnalytics(analytics);  // programs set services before the runtime
    {
        engine::Runtime::Options options;
        options.contentRoot = HEXHOLD_SOURCE_DIR "/content";
        engine::Runtime runtime(options);
        runtime.RunFrame();
        engine::TweenManager::Instance().Float(0.0f, 1.0f, 5.0f, [](float) {});
        // Requested after the last frame, so the runtime is destroyed with the load still waiting.
        engine::SceneManager::LoadScene("scenes/demo");
    }
    EXPECT_FALSE(engine::SceneManager::HasPendingLoad()) << "the next runtime does not load the old request";
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);
    EXPECT_EQ(&engine::Services::Analytics(), analytics.get());
}

}  // namespace
