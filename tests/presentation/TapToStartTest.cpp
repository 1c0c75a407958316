// The start screen: a tap glides the camera into play, and only the end of the glide starts the level.
#include <gtest/gtest.h>

#include <vector>

#include "FlowFixture.h"
#include "economy/UpgradePlayerWindowComponent.h"
#include "engine/loop/Time.h"
#include "engine/ui/RectTransform.h"
#include "model/GameSignals.h"
#include "presentation/flow/TapToStartSystem.h"

namespace flow_test {
namespace {

// Listeners registered under the fixture's address record every gem refresh and tutorial step, and
// the tests compare those records before the tap, during the glide and after it. Count() has to
// run before the first frame, or the refresh at start-up is missed.
class TapToStartTest : public FlowTest {
  protected:
    // Counts the dispatches of both signals from the first frame on.
    void Count() {
        engine::Signals::Get<AddGemSignal>().AddListener(
            this, "count", [this](std::int32_t count) { gemRefreshes.push_back(count); });
        engine::Signals::Get<TutorSignal>().AddListener(this, "count", [this] { ++tutorSteps; });
    }
    TapToStartSystem& System() { return *Scene().FindObjectOfType<TapToStartSystem>(); }

    std::vector<std::int32_t> gemRefreshes;
    int tutorSteps = 0;
};

TEST_F(TapToStartTest, TheLevelStartsWhenTheGlideEndsSixTenthsOfASecondAfterTheTap) {
    StartLevel(0, ETutorState::installHex, [this] { Count(); });
    EXPECT_TRUE(Find("/Canvas/StartScreen/TapToStart")->ActiveInHierarchy());
    EXPECT_FALSE(Scene().FindObjectOfType<UpgradePlayerWindowComponent>()->show)
        << "never on the first level";
    // Comparing the whole vector checks the number of dispatches and the value sent, here a single
    // 0.
    EXPECT_EQ(gemRefreshes, std::vector<std::int32_t>{0}) << "the counter is shown once at start-up";
    Frame(30);
    EXPECT_FALSE(Game().gameStart) << "nothing runs before the tap";

    GetRuntime().InputEvents().Add(engine::InputEvent::TouchBegin(3, ScreenCentre()));
    Frame();
    GetRuntime().InputEvents().Add(engine::InputEvent::TouchEnd(3, ScreenCentre()));
    Frame();
    // Read after the frame that handled the release, which is the frame the glide is timed from.
    const float tapped = engine::Time::GameTime();
    EXPECT_FALSE(Find("/Canvas/StartScreen/TapToStart")->ActiveSelf());
    EXPECT_FALSE(Find("/Canvas/StartScreen/StartGameButton")->ActiveSelf())
        << "the tap area cannot be hit again";

    float started = -1.0f;
    // Sixty frames are one second, longer than the glide, so a level that never starts ends the
    // loop with `started` still negative.
    for (int frame = 0; frame < 60 && started < 0.0f; ++frame) {
        // Checked ahead of Frame(), because the frame that starts the level also brings the second
        // refresh.
        EXPECT_EQ(gemRefreshes.size(), 1u) << "no refresh during the glide";
        Frame();
        if (Game().gameStart) {
            started = engine::Time::GameTime();
        }
    }
    ASSERT_GE(started, 0.0f) << "the level never started";
    // The tween was made in the frame of the release and steps from that frame on.
    EXPECT_NEAR(started - tapped, TapToStartSystem::kGlideSeconds - 1.0f / 60.0f, 0.5f / 60.0f);
    EXPECT_EQ(gemRefreshes, (std::vector<std::int32_t>{0, 0})) << "once at start-up, once when play begins";
    EXPECT_NEAR(glm::distance(CameraTarget().Position(), PlayView().target), 0.0f, 1e-4f);
    EXPECT_NEAR(VCam().OrthographicSize(), PlayView().size, 1e-4f);
    EXPECT_EQ(tutorSteps, 0);

    // Tapping the place again changes nothing.
    Tap(ScreenCentre());
    // Long enough for another whole glide, so a second start would show up as a third refresh.
    Frame(60);
    EXPECT_EQ(gemRefreshes.size(), 2u);
}

TEST_F(TapToStartTest, OnlyTheThirdLevelsStartMovesATutorialWaitingForItOnExactlyOnce) {
    struct Case {
        int level;
        ETutorState state;
        int steps;
    };
    // Levels count from 0, so 2 is the third. Only the first case has both the right level and the
    // waiting state; the others change one of the two and expect no step.
    const Case cases[] = {
        {2, ETutorState::waitingLevel_3, 1}, {2, ETutorState::endTutorial, 0},    {2, ETutorState::attack, 0},
        {1, ETutorState::waitingLevel_3, 0}, {3, ETutorState::waitingLevel_3, 0},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so the count has to start again for each.
        tutorSteps = 0;
        StartLevel(c.level, c.state, [this] { Count(); });
        Frame(30);
        EXPECT_EQ(tutorSteps, 0) << "level " << c.level << ": not before the tap";
        // From the second level on the upgrade panel is in, with the prompt above it.
        auto* panel = Scene().FindObjectOfType<UpgradePlayerWindowComponent>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->show) << "level " << c.level;
        const auto* prompt = Find("/Canvas/StartScreen/TapToStart")->GetComponent<engine::RectTransform>();
        // Screen y grows upwards: the prompt's lower edge must be at or above the panel's upper
        // edge.
        EXPECT_GE(prompt->ScreenRect().min.y, panel->rect->ScreenRect().Max().y) << "level " << c.level;
        TapToStartAndGlide();
        Frame(30);
        EXPECT_FALSE(panel->show) << "the tap slides the panel away";
        EXPECT_EQ(tutorSteps, c.steps) << "level " << c.level << ", state " << static_cast<int>(c.state);
        // Both listeners go before the next case calls Count() again, so each case is counted by
        // one registration.
        engine::Signals::Get<AddGemSignal>().RemoveListener(this, "count");
        engine::Signals::Get<TutorSignal>().RemoveListener(this, "count");
    }
}

}  // namespace
}  // namespace flow_test
