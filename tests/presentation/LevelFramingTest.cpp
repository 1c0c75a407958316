// Every shipped level opens with its whole board on screen and clear of everything drawn over it that a
// player reads or taps (the HUD, the prompt, the palette and cheat buttons, the upgrade panel), on a phone
// held upright and on a landscape window, and plays with the player's cells and an opponent in view, clear of
// the HUD, the hints, the buy button and the cheat button.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "FlowFixture.h"
#include "board/HexComponent.h"
#include "board/LoadingSystem.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/RectTransform.h"
#include "presentation/flow/TapToStartSystem.h"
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
    // The screen box of the cell, corners and all.
    static engine::UiRect BoxOf(const HexComponent& hex) {
        const engine::Camera* camera = engine::Camera::Main();
        const Vec3 c = hex.transform()->Position();
        Vec2 lo(std::numeric_limits<float>::max());
        Vec2 hi(std::numeric_limits<float>::lowest());
        for (const Vec3 d : {Vec3(kCellRadius, 0, 0), Vec3(-kCellRadius, 0, 0), Vec3(0, 0, kCellRadius),
                             Vec3(0, 0, -kCellRadius)}) {
            const Vec3 s = camera->WorldToScreenPoint(c + d);
            lo = glm::min(lo, Vec2(s.x, s.y));
            hi = glm::max(hi, Vec2(s.x, s.y));
        }
        return engine::UiRect{lo, hi - lo};
    }
    // Whether the cell shows inside the screen's width and below `top` (screen pixels).
    static bool Shows(const HexComponent& hex, float top) {
        const engine::UiRect box = BoxOf(hex);
        return box.min.x >= 0.0f && box.Max().x <= static_cast<float>(engine::Screen::Width()) &&
               box.min.y >= 0.0f && box.Max().y <= top;
    }
    // The first of the elements the cell lies under, or nothing.
    static const char* Under(const HexComponent& hex,
                             const std::vector<std::pair<const char*, engine::UiRect>>& elements) {
        const engine::UiRect box = BoxOf(hex);
        for (const auto& [name, r] : elements) {
            if (box.min.x < r.Max().x && r.min.x < box.Max().x && box.min.y < r.Max().y &&
                r.min.y < box.Max().y) {
                return name;
            }
        }
        return nullptr;
    }
    bool Active(const std::string& path) { return Find(path)->ActiveInHierarchy(); }
};

TEST_F(LevelFramingTest, EveryLevelOpensWholeAndClearOfTheHudAndPlaysWithAnOpponentInView) {
    const Vec2 screens[] = {{1080, 1920}, {540, 960}, {1920, 1080}};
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
            // The upgrade panel slides in from the second level on; it is checked where it comes to rest.
            Frame(30);
            const float hud = RectOf("/Canvas/Top").min.y;
            std::vector<std::pair<const char*, engine::UiRect>> atStart = {
                {"the prompt", RectOf("/Canvas/StartScreen/TapToStart")},
                {"the palette button", RectOf("/Canvas/StartScreen/StartGameButton/PaletteButton")}};
            if (Active("/Canvas/CheatButton")) {
                atStart.emplace_back("the cheat button", RectOf("/Canvas/CheatButton"));
            }
            if (level > 0) {
                atStart.emplace_back("the upgrade panel", RectOf("/Canvas/UpgradeWindow"));
            }
            int cells = 0;
            for (const HexComponent* hex : engine::Live(Game().hexs)) {
                if (!hex->gameObject()->ActiveInHierarchy()) {
                    continue;
                }
                ++cells;
                const char* under = Under(*hex, atStart);
                EXPECT_TRUE(Shows(*hex, hud) && under == nullptr)
                    << where << ": " << hex->gameObject()->Name() << " at the start"
                    << (under != nullptr ? std::string(" under ") + under : std::string(" off screen"));
            }
            ASSERT_GT(cells, 0) << where;

            TapToStartAndGlide();
            // In play the buy button sits at the bottom (bottom right in landscape), and on the tutorial's
            // levels its hints below the HUD.
            const float top = TutorialSystem::ShowsHints(Player())
                                  ? std::min(hud, RectOf("/Canvas/Tutor/PlaceHint").min.y)
                                  : hud;
            std::vector<std::pair<const char*, engine::UiRect>> inPlay = {
                {"the buy button", RectOf("/Canvas/BuyHex")}};
            if (Active("/Canvas/CheatButton")) {
                inPlay.emplace_back("the cheat button", RectOf("/Canvas/CheatButton"));
            }
            int own = 0;
            int opponents = 0;
            int shown = 0;
            for (const HexComponent* hex : engine::Live(Game().hexs)) {
                if (!hex->gameObject()->ActiveInHierarchy()) {
                    continue;
                }
                const bool visible = Shows(*hex, top) && Under(*hex, inPlay) == nullptr;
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
            // In landscape the buy button docks bottom right, so a whole board plays near the middle
            // rather than squeezed beside a button in the bottom centre.
            if (screen.x > screen.y && level < 2) {
                float left = std::numeric_limits<float>::max();
                float right = std::numeric_limits<float>::lowest();
                for (const HexComponent* hex : engine::Live(Game().hexs)) {
                    if (hex->gameObject()->ActiveInHierarchy()) {
                        left = std::min(left, BoxOf(*hex).min.x);
                        right = std::max(right, BoxOf(*hex).Max().x);
                    }
                }
                EXPECT_NEAR((left + right) / 2.0f, screen.x / 2.0f, screen.x * 0.15f)
                    << where << ": the board's middle";
            }
            // Cells stay wide enough on a phone held upright to drag across: at the design's play size a cell
            // is 130 of 1080 pixels across the screen (47 CSS px on a 390 px phone); the fit never goes much
            // below it.
            const engine::Camera* camera = engine::Camera::Main();
            const float cellPixels =
                camera->WorldToScreenPoint(Vec3(4.33f, 0, 0)).x - camera->WorldToScreenPoint(Vec3(0.0f)).x;
            if (screen.x < screen.y) {
                EXPECT_GE(cellPixels, 60.0f * screen.x / 390.0f * 0.7f) << where;
            }
        }
    }
}

// Turning the screen refits the views: a turn while the prompt waits opens the board whole for the new shape
// at once, a turn mid-glide lands on the new shape's play view, and in play a view the player cannot move
// yet becomes the new play view while the player's own zoom and pan stay where they still fit.
TEST_F(LevelFramingTest, TurningTheScreenRefitsTheViews) {
    const auto turn = [](int width, int height) { engine::Screen::SetSize(width, height); };
    const auto atPlayView = [this](const std::string& where) {
        const LevelView play = PlayView();
        EXPECT_LT(glm::distance(CameraTarget().Position(), play.target), 1e-3f) << where;
        EXPECT_NEAR(VCam().OrthographicSize(), play.size, 1e-3f) << where;
    };

    turn(1920, 1080);
    StartLevel(1, ETutorState::waitingLevel_3);
    Frame(30);
    turn(1080, 1920);
    Frame();
    const float hud = RectOf("/Canvas/Top").min.y;
    const std::vector<std::pair<const char*, engine::UiRect>> atStart = {
        {"the prompt", RectOf("/Canvas/StartScreen/TapToStart")},
        {"the upgrade panel", RectOf("/Canvas/UpgradeWindow")}};
    for (const HexComponent* hex : engine::Live(Game().hexs)) {
        if (hex->gameObject()->ActiveInHierarchy()) {
            const char* under = Under(*hex, atStart);
            EXPECT_TRUE(Shows(*hex, hud) && under == nullptr)
                << hex->gameObject()->Name() << " after turning upright"
                << (under != nullptr ? std::string(" under ") + under : std::string(" off screen"));
        }
    }

    Tap(ScreenCentre());
    Frame(10);
    turn(1920, 1080);
    Frame(static_cast<int>(TapToStartSystem::kGlideSeconds * 60.0f));
    ASSERT_TRUE(Game().gameStart);
    atPlayView("after turning mid-glide");
    turn(1080, 1920);
    Frame();
    atPlayView("after turning in play, with navigation still locked");

    // With navigation open the player's choice stays.
    turn(1080, 1920);
    StartLevel(5, ETutorState::endTutorial);
    TapToStartAndGlide();
    Wheel(3);
    MouseDrag(ScreenCentre(), ScreenCentre() + Vec2(120.0f, 80.0f));
    const Vec3 target = CameraTarget().Position();
    const float size = VCam().OrthographicSize();
    ASSERT_GT(glm::distance(target, PlayView().target), 1.0f) << "the drag moved nothing";
    turn(1920, 1080);
    Frame();
    EXPECT_LT(glm::distance(CameraTarget().Position(), target), 1e-3f) << "the pan is lost";
    EXPECT_EQ(VCam().OrthographicSize(), size) << "the zoom is lost";
}

}  // namespace
}  // namespace flow_test
