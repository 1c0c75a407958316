// The desktop platform on the offscreen video driver (EGL, no display): window and Screen, the services it
// installs, the store and analytics in the data folder, and the events it handles itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/gfx/Screen.h"
#include "engine/input/InputAccumulator.h"
#include "engine/services/Services.h"
#include "platform/sdl/JsonLinesAnalyticsSink.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SqliteStore.h"
#include "support/TempFolder.h"

namespace {

using platform::SdlPlatform;

// Each test gets its own fixture, and so its own data folder. The folder is a member, so it
// outlives every platform object created inside a test body.
class DesktopPlatform : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, because SDL reads the variable when its video
    // part starts. The last argument, 0, keeps a driver that is already set in the environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    SdlPlatform::Options Options() const {
        SdlPlatform::Options options;
        options.window.vsync = false;
        // A subfolder that does not exist yet, so the platform has to create it before it can keep
        // anything there.
        options.dataDirectory = data.Path() / "hexhold";
        return options;
    }

    hexhold_test::TempFolder data;
};

TEST_F(DesktopPlatform, OpensAPortraitWindowAndKeepsTheScreenInStep) {
    SdlPlatform desktop(Options());
    EXPECT_EQ(engine::Screen::Width(), 540);
    EXPECT_EQ(engine::Screen::Height(), 960);

    desktop.Window().Resize(300, 500);
    engine::InputAccumulator input;
    // Screen is checked only after a Pump, so the test does not promise that the new size is
    // visible any earlier.
    desktop.Input().Pump(input);
    EXPECT_EQ(engine::Screen::Width(), 300);
    EXPECT_EQ(engine::Screen::Height(), 500);

    // The pointer follows the new size: the top-left pixel is now at y = 499.
    SDL_Event press{};
    // The position and the mouse id stay zero from the initialiser, which means the top-left
    // corner and an ordinary mouse. With a height of 500 the flip gives 500 - 1 - 0 = 499.
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it, and a
    // negative result is an error.
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    desktop.Input().Pump(input);
    const engine::InputState& frame = input.BuildFrame();
    EXPECT_TRUE(frame.GetMouseButtonDown(0));
    EXPECT_EQ(frame.MousePosition(), engine::Vec2(0, 499));

    EXPECT_FALSE(desktop.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // The quit event is taken through Poll where the earlier events went through Pump, so both
    // ways of draining the queue are used. The flag was false just before the push, so this event
    // is what sets it.
    desktop.Input().Poll(0.0, 1, input);
    EXPECT_TRUE(desktop.QuitRequested());
}

TEST_F(DesktopPlatform, KeepsPreferencesAndAnalyticsInTheDataFolder) {
    {
        SdlPlatform desktop(Options());
        EXPECT_EQ(desktop.DataDirectory(), data.Path() / "hexhold");
        // A value written and read within one run would look the same with any working store. The
        // pointer form of dynamic_cast gives null for another type and so shows which store was
        // really chosen.
        ASSERT_NE(dynamic_cast<engine::SqliteStore*>(&desktop.Store()), nullptr);
        desktop.Store().SetInt("game.sound.state", 1);

        ASSERT_NE(dynamic_cast<platform::SdlHaptics*>(&engine::Services::Haptics()), nullptr);
        engine::Services::Haptics().Play(engine::HapticPattern::Success);  // no controller: nothing happens
        ASSERT_TRUE(engine::Services::Analytics().IsInitialized());
        engine::Services::Analytics().DesignEvent("level_1_started", 0.0f);
    }
    // Gone with the platform: the defaults are back.
    EXPECT_EQ(dynamic_cast<platform::SdlHaptics*>(&engine::Services::Haptics()), nullptr);
    EXPECT_EQ(dynamic_cast<engine::JsonLinesAnalyticsSink*>(&engine::Services::Analytics()), nullptr);

    // Read after the platform has been destroyed, so this is what remains on disk once the run is
    // over.
    std::ifstream events(data.Path() / "hexhold" / SdlPlatform::kAnalyticsFileName);
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    EXPECT_NE(line.find("\"level_1_started\""), std::string::npos) << line;

    // A second run reads what the first one stored.
    SdlPlatform again(Options());
    // The fallback 0 differs from the stored 1, so a value that did not reach the disk is noticed.
    EXPECT_EQ(again.Store().GetInt("game.sound.state", 0), 1);
}

TEST_F(DesktopPlatform, AStoreThatCannotBeOpenedIsReportedAndTheGameRunsOn) {
    // A file where the data folder should be.
    std::ofstream(data.Path() / "blocked") << "x";
    SdlPlatform::Options options = Options();
    // A folder cannot be created where an ordinary file has the same name, so the SQLite store has
    // nowhere to put its file.
    options.dataDirectory = data.Path() / "blocked";
    std::vector<std::string> errors;
    // Keeps only errors, so messages of other levels cannot become errors.front() below. The
    // lambda refers to the local vector, so the previous log sink must be restored before the test
    // ends.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) {
            errors.emplace_back(message);
        }
    });
    {
        SdlPlatform desktop(options);
        desktop.Store().SetString("saveKey", "abc");
        // The store must still work within this run, although the next check shows that it is not
        // the SQLite one.
        EXPECT_EQ(desktop.Store().GetString("saveKey", ""), "abc");
        EXPECT_EQ(dynamic_cast<engine::SqliteStore*>(&desktop.Store()), nullptr);
    }
    engine::Log::SetSink(previous);
    // ASSERT rather than EXPECT, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("preferences"), std::string::npos) << errors.front();
}

TEST(SdlHaptics, EveryPatternIsAFeltRumble) {
    for (engine::HapticPattern pattern : engine::AllHapticPatterns()) {
        const platform::Rumble rumble = platform::RumbleFor(pattern);
        EXPECT_GT(rumble.milliseconds, 0u) << engine::PatternName(pattern);
        // The sum is tested because a pattern may use just one of the two motors.
        EXPECT_GT(rumble.lowFrequency + rumble.highFrequency, 0) << engine::PatternName(pattern);
    }
    // Heavier impacts shake harder.
    EXPECT_GT(platform::RumbleFor(engine::HapticPattern::HeavyImpact).lowFrequency,
              platform::RumbleFor(engine::HapticPattern::LightImpact).lowFrequency);
}

}  // namespace
