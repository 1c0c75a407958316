// Every shipped level opens with its whole board on screen and clear of the HUD, on a phone held upright and
// on a landscape window, and plays with the player's cells and an opponent in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FlowFixture.h"
#include "board/HexComponent.h"
#include "board/LoadingSystem.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/RectTransform.h"
#include "presentation/flow/TutorialSystem.h"

namespace flow_test {
namespace {

using engine::Vec2;
using engine::Vec3;

// A cell's corners lie this far from its centre.
constexpr float kCellRadius = 2.5f;

class LevelFramingTest : public FlowTest {
  protected:
    ~LevelFramingTest() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    // The screen rectangle of a scene UI element.
    engine::UiRect RectOf(const std::string& path) {
        return Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // Whether the cell, corners and all, shows between `bottom` and `top` (screen pixels) and inside the
    // screen's width.
    static bool Shows(const HexComponent& hex, float bottom, float top) {
        const engine::Camera* camera = engine::Camera::Main();
        const Vec3 c = hex.transform()->Position();
        for (const Vec3 d : {Vec3(kCellRadius, 0, 0), Vec3(-kCellRadius, 0, 0), Vec3(0, 0, kCellRadius),
                             Vec3(0, 0, -kCellRadius)}) {
            const Vec3 s = camera->WorldToScreenPoint(c + d);
            if (s.x < 0.0f || s.x > static_cast<float>(engine::Screen::Width()) || s.y < bottom ||
                s.y > top) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(LevelFramingTest, EveryLevelOpensWholeAndClearOfTheHudAndPlaysWithAnOpponentInView) {
    const Vec2 screens[] = {{1080, 1920}, {1920, 1080}};
    StartLevel(0, ETutorState::endTutorial);
    const int levels = static_cast<int>(Loading().levels.size());
    ASSERT_GE(levels, 15);
    for (const Vec2 screen : screens) {
        engine::Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (int level = 0; level < levels; ++level) {
            const std::string where = "level " + std::to_string(level + 1) + " on " +
                                      std::to_string(static_cast<int>(screen.x)) + "x" +
                                      std::to_string(static_cast<int>(screen.y));
            StartLevel(level, ETutorState::endTutorial);
            Frame();
            const float hud = RectOf("/Canvas/Top").min.y;
            // The board opens above the start prompt (which sits above the upgrade panel from the second
            // level on); on a landscape screen that panel is too tall to leave room, so there the cells need
            // only clear the HUD and the panel covers the board's lower part until the tap.
            const bool panelTooTall = level > 0 && screen.x > screen.y;
            const float prompt = panelTooTall ? 0.0f : RectOf("/Canvas/StartScreen/TapToStart").Max().y;
            int cells = 0;
            for (const HexComponent* hex : engine::Live(Game().hexs)) {
                if (!hex->gameObject()->ActiveInHierarchy()) {
                    continue;
                }
                ++cells;
                EXPECT_TRUE(Shows(*hex, prompt, hud))
                    << where << ": " << hex->gameObject()->Name() << " at the start";
            }
            ASSERT_GT(cells, 0) << where;

            TapToStartAndGlide();
            // In play the buy button sits at the bottom, and on the tutorial's levels its hints below the
            // HUD.
            const float buy = RectOf("/Canvas/BuyHex").Max().y;
            const float top = TutorialSystem::ShowsHints(Player())
                                  ? std::min(hud, RectOf("/Canvas/Tutor/PlaceHint").min.y)
                                  : hud;
            int own = 0;
            int opponents = 0;
            int shown = 0;
            for (const HexComponent* hex : engine::Live(Game().hexs)) {
                if (!hex->gameObject()->ActiveInHierarchy()) {
                    continue;
                }
                const bool visible = Shows(*hex, buy, top);
                shown += visible ? 1 : 0;
                if (hex->hexType == EHexType::player) {
                    EXPECT_TRUE(visible) << where << ": own " << hex->gameObject()->Name() << " in play";
                    ++own;
                } else if (hex->hexType != EHexType::purchased && visible) {
                    ++opponents;
                }
            }
            EXPECT_GT(own, 0) << where;
            EXPECT_GE(opponents, 1) << where << ": no opponent in the play view";
            if (level < 2) {
                EXPECT_EQ(shown, cells) << where << ": panning opens only on the third level";
            }
            // Cells stay wide enough on a phone held upright to drag across: at the design's play size a cell
            // is 130 of the 1080 reference pixels (47 CSS px on a 390 px phone); the fit never goes much
            // below it.
            const engine::Camera* camera = engine::Camera::Main();
            const float cellPixels =
                camera->WorldToScreenPoint(Vec3(4.33f, 0, 0)).x - camera->WorldToScreenPoint(Vec3(0.0f)).x;
            if (screen.x < screen.y) {
                EXPECT_GE(cellPixels, 60.0f * 1080.0f / 390.0f * 0.7f) << where;
            }
        }
    }
}

}  // namespace
}  // namespace flow_test
