// Turning the window between upright and landscape moves the start screen's upgrade panel and prompt between
// their two layouts, shown or hidden, and back; without the panel the prompt keeps its centred place.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "economy/UpgradePlayerWindowComponent.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/RectTransform.h"

namespace flow_test {
namespace {

class LandscapeLayoutTest : public FlowTest {
  protected:
    ~LandscapeLayoutTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }
    engine::UiRect RectOf(const std::string& path) {
        return Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // The panel's and the prompt's places: docked at the right with the prompt left of it, or centred at the
    // bottom with the prompt above it.
    void ExpectLayout(bool landscape, const char* when) {
        const float width = static_cast<float>(engine::Screen::Width());
        const engine::UiRect panel = RectOf("/Canvas/UpgradeWindow");
        const engine::UiRect prompt = RectOf("/Canvas/StartScreen/TapToStart");
        if (landscape) {
            EXPECT_GT(panel.min.x, width * 0.45f) << when;
            EXPECT_LT(panel.Max().x, width) << when;
            EXPECT_LT(prompt.Max().x, panel.min.x) << when << ": the prompt beside the panel";
        } else {
            EXPECT_NEAR(panel.Center().x, width * 0.5f, 1.0f) << when;
            EXPECT_GT(prompt.min.y, panel.Max().y) << when << ": the prompt above the panel";
        }
    }
};

TEST_F(LandscapeLayoutTest, TurningTheWindowMovesThePanelAndThePromptAndBack) {
    engine::Screen::SetSize(1080, 1920);
    StartLevel(1, ETutorState::waitingLevel_3);
    Frame(40);
    ExpectLayout(false, "upright");
    engine::Screen::SetSize(1920, 1080);
    Frame();
    ExpectLayout(true, "turned to landscape");
    engine::Screen::SetSize(1080, 1920);
    Frame();
    ExpectLayout(false, "turned back");

    // Out of sight it stays out of sight, whichever way the window is turned.
    Scene().FindObjectOfType<UpgradePlayerWindowComponent>()->HideWindow();
    Frame(30);
    for (const engine::Vec2 screen : {engine::Vec2(1920, 1080), engine::Vec2(1080, 1920)}) {
        engine::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        Frame();
        const engine::UiRect panel = RectOf("/Canvas/UpgradeWindow");
        EXPECT_TRUE(panel.Max().y <= 0.0f || panel.min.x >= screen.x)
            << "the hidden panel shows at " << panel.min.x << ", " << panel.min.y << " on " << screen.x << "x"
            << screen.y;
    }
}

TEST_F(LandscapeLayoutTest, OnTheFirstLevelWithoutThePanelThePromptStaysCentred) {
    engine::Screen::SetSize(1920, 1080);
    StartLevel(0, ETutorState::installHex);
    Frame();
    EXPECT_NEAR(RectOf("/Canvas/StartScreen/TapToStart").Center().x, 960.0f, 1.0f);
}

}  // namespace
}  // namespace flow_test
