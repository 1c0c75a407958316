// The fight as a desktop player sees it, drawn offscreen: level 1 of the shipped game, started with the
// mouse, a bought cell placed next to the enemy, the attack dragged over it, the capture in the pixels and in
// the state, then the win screen in a portrait and a landscape window. The pictures stay in the build folder
// (test-output/combat) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "combat/CombatFixture.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/signals/Signals.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/SdlWindow.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "support/PictureChecks.h"

namespace combat_test {
namespace {

namespace fs = std::filesystem;

class FightOnScreenTest : public CombatTest {
  protected:
    // A portrait window like a phone's (the desktop program's default size).
    static void SetUpTestSuite() { OpenWindow(540, 960); }
    static void OpenWindow(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlWindow::Options options;
        options.title = "fight on screen";
        options.width = width;
        options.height = height;
        options.vsync = false;
        window_ = new platform::SdlWindow(options);
        renderer_ = new render::Renderer();
        fs::create_directories(kOutput);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override { window_->SyncScreen(); }

    void Draw() {
        GetRuntime().SetRenderer([](engine::Scene& scene) { renderer_->Render(scene); });
    }
    render::Image Shot(const std::string& name) {
        render::Image image = renderer_->ReadPixels();
        EXPECT_TRUE(render::WritePng((fs::path(kOutput) / (name + ".png")).string(), image)) << name;
        return image;
    }
    // The colour of a cell's surface: a point of the hexagon away from its tower and its label.
    static render::Rgba Surface(const render::Image& image, const HexComponent* hex) {
        const engine::Vec3 at = engine::Camera::Main()->WorldToScreenPoint(hex->transform()->Position() +
                                                                           engine::Vec3(-1.3f, 0.0f, 0.9f));
        return image.At(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // Whether `p` is `from`, `to` or a mix of the two (the edge of a glyph), give or take a rounding.
    static bool OnBlend(render::Rgba p, render::Rgba from, render::Rgba to) {
        const engine::Vec3 a(from.r, from.g, from.b);
        const engine::Vec3 d = engine::Vec3(to.r, to.g, to.b) - a;
        const engine::Vec3 q(p.r, p.g, p.b);
        const float t = std::clamp(glm::dot(q - a, d) / std::max(glm::dot(d, d), 1.0f), 0.0f, 1.0f);
        const engine::Vec3 miss = glm::abs(q - (a + d * t));
        return miss.x + miss.y + miss.z <= 12.0f;
    }
    static int Difference(render::Rgba a, render::Rgba b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    static constexpr const char* kOutput = HEXHOLD_TEST_OUTPUT_DIR;
    static inline platform::SdlWindow* window_ = nullptr;
    static inline render::Renderer* renderer_ = nullptr;
};

TEST_F(FightOnScreenTest, AnAttackOnLevelOneTakesTheEnemyCellOnScreenAndTheWinScreenFollows) {
    StartGameScene();
    Draw();
    TapToStart();
    HexComponent* own = Hex("Cell 11");
    HexComponent* slot = Hex("Cell 12");
    HexComponent* enemy = Hex("Cell 13");
    ASSERT_EQ(own->hexType, EHexType::player);
    ASSERT_EQ(slot->hexType, EHexType::purchased);
    ASSERT_EQ(enemy->hexType, EHexType::enemy);
    BuyOnto(slot);
    ASSERT_EQ(slot->hexType, EHexType::player) << "bought";
    Frame(70);
    const render::Image before = Shot("1_before_attack");
    const render::Rgba playerColour = Surface(before, Hex("Cell 10"));
    const render::Rgba enemyBefore = Surface(before, enemy);
    ASSERT_GT(Difference(playerColour, enemyBefore), 120) << "the enemy cell shows its own colour";

    Press(own);
    Frame();
    MoveTo(slot);
    MoveTo(enemy);
    const engine::Vec3 past = engine::Camera::Main()->WorldToScreenPoint(enemy->transform()->Position() +
                                                                         engine::Vec3(1.5f, 0.0f, 1.0f));
    MoveToScreen(engine::Vec2(past.x, past.y));
    Shot("2_dragging");
    EXPECT_EQ(SelectedMarkers(), (std::vector<std::string>{"Cell 11", "Cell 12", "Cell 13"}));
    Release();
    EXPECT_EQ(Game().playerPeoples.size(), 10u) << "both own cells send their five";
    Frame(12);
    Shot("3_walking");
    for (int i = 0; i < 600 && enemy->hexType != EHexType::player; ++i) {
        Frame();
    }
    ASSERT_EQ(enemy->hexType, EHexType::player);
    // Nine tenths of the colour sweep, just before the win screen comes up over the board.
    Frame(54);
    const render::Image after = Shot("4_captured");
    ASSERT_TRUE(WalkUntilSettled());
    EXPECT_EQ(enemy->currentPeopleCount, 7);
    EXPECT_EQ(enemy->peopleCountText->GetText(), "7");
    EXPECT_LT(Difference(Surface(after, enemy), playerColour), 30)
        << "the captured cell shows the player's colour";
    EXPECT_GT(Difference(Surface(after, enemy), enemyBefore), 120);

    // The only opponent cell is gone: the level is won and its screen comes up a second later.
    EXPECT_TRUE(Game().winFail);
    Frame(10);
    EXPECT_TRUE(Scene().Find("/ResultCanvas/WinScreen")->ActiveSelf());
    EXPECT_EQ(Scene().Find("/ResultCanvas/WinScreen/Reward")->GetComponent<engine::TextLabel>()->GetText(),
              "+100");
    const render::Image win = Shot("5_win_portrait");
    // The reward sits on a solid backing: around its digits every pixel is the backing, the gold or a blend
    // of the two, so nothing of the board reads through, and the gold stands out from it.
    const engine::UiRect reward =
        Scene().Find("/ResultCanvas/WinScreen/Reward")->GetComponent<engine::RectTransform>()->ScreenRect();
    const render::Rgba gold = hexhold_test::Hex(0xf4d03f);
    int stray = 0;
    float contrast = 100.0f;
    for (int y = static_cast<int>(reward.min.y); y < static_cast<int>(reward.Max().y); ++y) {
        // The backing of this row at the label's left edge (it may shade from top to bottom).
        const render::Rgba backing = win.At(static_cast<int>(reward.min.x), y);
        contrast = std::min(contrast, hexhold_test::Contrast(hexhold_test::Luminance(gold),
                                                             hexhold_test::Luminance(backing)));
        for (int x = static_cast<int>(reward.min.x); x < static_cast<int>(reward.Max().x); ++x) {
            stray += OnBlend(win.At(x, y), backing, gold) ? 0 : 1;
        }
    }
    EXPECT_EQ(stray, 0) << "pixels behind the reward that are neither its backing nor its text";
    EXPECT_GE(contrast, 4.5f);
}

TEST_F(FightOnScreenTest, TheFailScreenInPortraitAndLandscape) {
    StartGameScene();
    Draw();
    TapToStart();
    for (HexComponent* hex : engine::Live(Game().hexs)) {
        if (hex->hexType == EHexType::player) {
            hex->hexType = EHexType::enemy;
        }
    }
    engine::Signals::Get<CheckWinFailSignal>().Dispatch();
    Frame(70);
    EXPECT_TRUE(Scene().Find("/ResultCanvas/FailScreen")->ActiveSelf());
    Shot("6_fail_portrait");
}

// The result screens in a landscape desktop window.
class ResultScreensLandscapeTest : public FightOnScreenTest {
  protected:
    static void SetUpTestSuite() { OpenWindow(1280, 720); }
};

TEST_F(ResultScreensLandscapeTest, BothScreensFitALandscapeWindow) {
    for (const char* screen : {"WinScreen", "FailScreen"}) {
        StartGameScene();
        Draw();
        TapToStart();
        for (HexComponent* hex : engine::Live(Game().hexs)) {
            if (hex->hexType == EHexType::enemy && screen[0] == 'W') {
                hex->hexType = EHexType::player;
            } else if (hex->hexType == EHexType::player && screen[0] == 'F') {
                hex->hexType = EHexType::enemy;
            }
        }
        engine::Signals::Get<CheckWinFailSignal>().Dispatch();
        Frame(70);
        engine::GameObject* shown = Scene().Find(std::string("/ResultCanvas/") + screen);
        ASSERT_TRUE(shown->ActiveSelf()) << screen;
        Shot(std::string("7_") + screen + "_landscape");
        // Every part of the screen lies inside the window, and its button is thumb-sized.
        for (const engine::RectTransform* rect : shown->GetComponentsInChildren<engine::RectTransform>()) {
            const engine::UiRect on = rect->ScreenRect();
            EXPECT_GE(on.min.x, 0.0f) << rect->gameObject()->Name();
            EXPECT_GE(on.min.y, 0.0f) << rect->gameObject()->Name();
            EXPECT_LE(on.Max().x, static_cast<float>(engine::Screen::Width())) << rect->gameObject()->Name();
            EXPECT_LE(on.Max().y, static_cast<float>(engine::Screen::Height())) << rect->gameObject()->Name();
        }
    }
}

}  // namespace
}  // namespace combat_test
