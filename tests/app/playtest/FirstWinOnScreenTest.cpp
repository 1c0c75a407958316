// A new player's first launch as the desktop shows it, drawn offscreen in a portrait window: an empty store,
// the start screen, a tap, the tutorial's placing and attack done with a finger through the platform input
// path, the win screen, its button to level 2, and then the program closed and started again on the same
// store, which must open level 2 with the reward kept. Each stage is checked in the pixels as a player reads
// them (the HUD's gem and coin icons, the outlines between free slots, the counts against their cells, the
// win screen's button); the pictures stay in the build folder (test-output/first-win) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/playtest/Session.h"
#include "board/HexComponent.h"
#include "board/PeopleComponent.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/Assets.h"
#include "engine/signals/Signals.h"
#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "engine/ui/RectTransform.h"
#include "framework/PlayerDataInstaller.h"
#include "model/GameConfig.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/OwnerPalette.h"
#include "model/PlayerData.h"
#include "platform/sdl/SdlWindow.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "support/PictureChecks.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using hexhold_test::Hex;
using hexhold_test::PixelsNear;
using hexhold_test::WhiteTextContrast;

// Level 1's cells (content/levels/level_01.json): two free slots side by side in the top row, the inner
// player cell, the slot the tutorial places on, and the enemy.
constexpr int kFreeSlotA = 0;
constexpr int kFreeSlotB = 1;
constexpr int kPlayerHome = 10;
constexpr int kPlayerInner = 11;
constexpr int kTutorSlot = 12;
constexpr int kEnemy = 13;

class FirstWinOnScreenTest : public ::testing::Test {
  protected:
    // The desktop program's default window.
    static void SetUpTestSuite() { OpenWindow(540, 960); }
    static void OpenWindow(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlWindow::Options options;
        options.title = "first win";
        options.width = width;
        options.height = height;
        options.vsync = false;
        window_ = new platform::SdlWindow(options);
        renderer_ = new render::Renderer();
        fs::create_directories(HEXHOLD_TEST_OUTPUT_DIR);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void Start() {
        window_->SyncScreen();
        if (session.Running()) {
            session.Restart();
        } else {
            session.Start();
        }
        // Drawn only for a picture: the frames between cost no GPU time.
        session.Runtime().SetRenderer([this](engine::Scene& scene) {
            if (draw_) {
                renderer_->Render(scene);
            }
        });
    }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            session.Frame();
        }
    }
    bool FrameUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frame();
        }
        return done();
    }
    // The next frame, drawn, kept under `name`.
    render::Image Shot(const std::string& name) {
        draw_ = true;
        Frame();
        draw_ = false;
        render::Image image = renderer_->ReadPixels();
        const std::string file = (fs::path(HEXHOLD_TEST_OUTPUT_DIR) / (name + ".png")).string();
        EXPECT_TRUE(render::WritePng(file, image)) << file;
        return image;
    }

    Vec2 Cell(int index) {
        const std::optional<Vec2> at = session.CellOnScreen(index);
        EXPECT_TRUE(at.has_value()) << "cell " << index;
        return at.value_or(Vec2(0.0f));
    }
    Vec2 Ui(const std::string& path) {
        const std::optional<Vec2> at = session.UiOnScreen(path);
        EXPECT_TRUE(at.has_value()) << path;
        return at.value_or(Vec2(0.0f));
    }
    engine::UiRect UiRect(const std::string& path) {
        return session.Scene().Find(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    std::string Label(const std::string& path) {
        return session.Scene().Find(path)->GetComponent<engine::TextLabel>()->GetText();
    }
    bool Shown(const std::string& path) {
        const engine::GameObject* object = session.Scene().Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    HexComponent& HexAt(int index) { return *session.Game()->hexs[static_cast<std::size_t>(index)].Get(); }
    Vec2 OnScreen(engine::Vec3 world) {
        const engine::Vec3 at = engine::Camera::Main(session.Scene())->WorldToScreenPoint(world);
        return Vec2(at.x, at.y);
    }
    // Where a cell's count label shows.
    Vec2 CountOf(int index) {
        const engine::Vec3 at =
            engine::Camera::Main(session.Scene())
                ->WorldToScreenPoint(HexAt(index).peopleCountText->transform()->Position());
        return Vec2(at.x, at.y);
    }

    void Tap(Vec2 at) {
        session.Send(engine::InputEvent::TouchBegin(0, at));
        Frame();
        session.Send(engine::InputEvent::TouchEnd(0, at));
        Frame();
    }
    // One finger from the first point through the others, a few frames on the way to each; the points are
    // asked for again every step, so a gliding camera does not throw the finger off.
    void Drag(const std::vector<std::function<Vec2()>>& points, int steps = 6) {
        Vec2 at = points.front()();
        session.Send(engine::InputEvent::TouchBegin(0, at));
        Frame(3);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Vec2 from = at;
            for (int step = 1; step <= steps; ++step) {
                at = from + (points[i]() - from) * (static_cast<float>(step) / static_cast<float>(steps));
                session.Send(engine::InputEvent::TouchMove(0, at));
                Frame(2);
            }
        }
        Frame(2);
        session.Send(engine::InputEvent::TouchEnd(0, at));
        Frame(3);
    }

    // The record the game saved, read back as the next start reads it.
    std::optional<PlayerData> Stored() {
        const std::string key = Vantor::PlayerDataInstaller::saveKey;
        if (!session.Store().HasKey(key)) {
            return std::nullopt;
        }
        const std::optional<std::string> bytes = engine::Base64Decode(session.Store().GetString(key, ""));
        PlayerData record;
        if (!bytes || !engine::FromBinary(*bytes, record)) {
            return std::nullopt;
        }
        return record;
    }
    bool Reported(const std::string& name) {
        for (const engine::AnalyticsEvent& event : session.Analytics().Events()) {
            if (event.name == name) {
                return true;
            }
        }
        return false;
    }

    // The HUD's two pills each show their icon in its own colour (the shaded gem's facets leave about a
    // seventh of its box in the flat colour, the coin more; the pill behind is far from both), inside the
    // window.
    void ExpectHudIcons(const render::Image& image, const std::string& stage) {
        struct Icon {
            const char* path;
            std::uint32_t colour;
        };
        for (const Icon& icon : {Icon{"/Canvas/Top/GemPanel/GemIcon", 0x36c5e6},
                                 Icon{"/Canvas/Top/MoneyPanel/CoinIcon", 0xf5b82e}}) {
            const engine::UiRect box = UiRect(icon.path);
            const float area = box.size.x * box.size.y;
            EXPECT_GT(static_cast<float>(PixelsNear(image, box, Hex(icon.colour), 60)), 0.1f * area)
                << stage << ": " << icon.path;
            EXPECT_GE(box.min.y, 0.0f) << stage << ": " << icon.path;
            EXPECT_LE(box.Max().y, static_cast<float>(image.height)) << stage << ": " << icon.path;
        }
    }

    // In a development build the money cheat button shows its own colour over most of its box, not hidden
    // under a tutorial hint or anything else drawn over it.
    void ExpectCheatButtonShows(const render::Image& image, const std::string& stage) {
        if (!Shown("/Canvas/CheatButton")) {
            return;
        }
        const engine::UiRect box = UiRect("/Canvas/CheatButton");
        EXPECT_GT(static_cast<float>(PixelsNear(image, box, Hex(0x6c5ce7), 40)),
                  0.4f * box.size.x * box.size.y)
            << stage << ": the cheat button is covered";
    }

    // Between two free slots side by side runs a line darker than both (at least 3:1 against their surface).
    static void ExpectOutlineBetween(const render::Image& image, Vec2 a, Vec2 b) {
        const auto lum = [&](Vec2 p) {
            return hexhold_test::Luminance(image.At(static_cast<int>(p.x), static_cast<int>(p.y)));
        };
        const float surface = std::min(lum(a + (b - a) * 0.3f), lum(b + (a - b) * 0.3f));
        float darkest = 1.0f;
        for (int i = -8; i <= 8; ++i) {
            darkest = std::min(darkest, lum((a + b) * 0.5f + (b - a) * (static_cast<float>(i) / 100.0f)));
        }
        EXPECT_GE(hexhold_test::Contrast(surface, darkest), 3.0f)
            << "the slots at (" << a.x << ", " << a.y << ") and (" << b.x << ", " << b.y << ") run together";
    }

    playtest::Session session{playtest::Session::Options{}};

    static inline platform::SdlWindow* window_ = nullptr;

  private:
    bool draw_ = false;
    static inline render::Renderer* renderer_ = nullptr;
};

TEST_F(FirstWinOnScreenTest, AFreshPlayerWinsLevelOneThroughTheTutorialAndARestartOpensLevelTwo) {
    Start();
    Frame(30);
    const render::Image start = Shot("1_start_screen");
    ASSERT_TRUE(Shown("/Canvas/StartScreen/TapToStart")) << "the start screen waits for a tap";
    EXPECT_EQ(Label("/Canvas/Top/LevelText"), "Level 1");
    ExpectHudIcons(start, "start screen");
    EXPECT_FALSE(Stored().has_value() && Stored()->tutorState != ETutorState::installHex);

    const Vec2 middle(static_cast<float>(start.width) * 0.5f, static_cast<float>(start.height) * 0.5f);
    Tap(middle);
    ASSERT_TRUE(FrameUntil([&] { return session.Game()->gameStart; }, 300)) << "the tap starts play";
    // The tutorial's hand shows a second later.
    Frame(90);
    const render::Image placing = Shot("2_placing_hand");
    ExpectCheatButtonShows(placing, "placing hint");
    ExpectOutlineBetween(placing, Cell(kFreeSlotA), Cell(kFreeSlotB));
    for (const int cell : {kPlayerHome, kPlayerInner, kEnemy}) {
        EXPECT_GE(WhiteTextContrast(placing, CountOf(cell), 14), 4.5f) << "the count of cell " << cell;
    }

    Drag({[&] { return Ui("/Canvas/BuyHex/HexButton"); }, [&] { return Cell(kTutorSlot); }});
    Frame(5);
    EXPECT_EQ(HexAt(kTutorSlot).hexType, EHexType::player)
        << "the bought cell is placed where the hand points";
    EXPECT_EQ(session.Player()->tutorState, ETutorState::attack);
    ASSERT_TRUE(Stored().has_value());
    EXPECT_EQ(Stored()->tutorState, ETutorState::attack) << "each step is saved at once";

    // The camera glides to the attack, and the attack hand shows.
    Frame(100);
    const render::Image attack = Shot("3_attack_hand");
    ExpectHudIcons(attack, "attack step");
    EXPECT_GE(WhiteTextContrast(attack, CountOf(kTutorSlot), 14), 4.5f) << "the bought cell's count";
    Drag(
        {[&] { return Cell(kPlayerInner); }, [&] { return Cell(kTutorSlot); }, [&] { return Cell(kEnemy); }});
    ASSERT_TRUE(FrameUntil([&] { return Shown("/ResultCanvas/WinScreen"); }, 1500)) << "the level is won";
    Frame(40);
    const render::Image win = Shot("4_win_screen");
    EXPECT_EQ(Label("/ResultCanvas/WinScreen/Reward"), "+100");
    const engine::UiRect next = UiRect("/ResultCanvas/WinScreen/NextButton");
    EXPECT_GT(static_cast<float>(PixelsNear(win, next, Hex(0x30c050), 40)), 0.5f * next.size.x * next.size.y)
        << "the green next button";
    const engine::UiRect title = UiRect("/ResultCanvas/WinScreen/Title");
    EXPECT_GT(PixelsNear(win, title, Hex(0xffffff), 30), 400) << "the title is written";
    ASSERT_TRUE(Stored().has_value());
    EXPECT_EQ(Stored()->level, 1) << "the win is saved";
    EXPECT_FLOAT_EQ(Stored()->money, 100.0f);

    Tap(Ui("/ResultCanvas/WinScreen/NextButton"));
    ASSERT_TRUE(FrameUntil([&] { return Reported("level_2_started"); }, 300)) << "the button opens level 2";
    Frame(30);
    Shot("5_level_2_start");
    EXPECT_EQ(Label("/Canvas/Top/LevelText"), "Level 2");

    // The player closes the game here and opens it again: the store decides where it goes on.
    Start();
    Frame(30);
    const render::Image reopened = Shot("6_reopened");
    EXPECT_TRUE(Shown("/Canvas/StartScreen/TapToStart"));
    EXPECT_EQ(Label("/Canvas/Top/LevelText"), "Level 2");
    EXPECT_EQ(Label("/Canvas/Top/MoneyPanel/MoneyText"), "100");
    EXPECT_EQ(session.Player()->tutorState, ETutorState::waitingLevel_3);
    ExpectHudIcons(reopened, "reopened");
    // The start screen of a later level brings the upgrade panel: on a phone narrower than the 9:16 layout
    // (390 x 844 points at twice the density) every part of the canvas still fits across the screen.
    engine::Screen::SetSize(780, 1688);
    for (const engine::RectTransform* rect :
         session.Scene().Find("/Canvas")->GetComponentsInChildren<engine::RectTransform>()) {
        const engine::UiRect on = rect->ScreenRect();
        EXPECT_GE(on.min.x, -0.5f) << rect->gameObject()->Name()
                                   << " is cut off at the left of a narrow phone";
        EXPECT_LE(on.Max().x, 780.5f)
            << rect->gameObject()->Name() << " is cut off at the right of a narrow phone";
    }
    window_->SyncScreen();
    Tap(middle);
    EXPECT_TRUE(FrameUntil([&] { return session.Game()->gameStart; }, 300)) << "level 2 plays";
    EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
}

// A returning player in a landscape desktop window: the start screen of a later level, with the upgrade panel
// docked at the side and the board large in the rest of the screen, and the win screen, whose reward reads
// apart from its caption and whose button is rounded and shows its press. Pictures as
// test-output/first-win/landscape_*.
class LandscapeOnScreenTest : public FirstWinOnScreenTest {
  protected:
    static void SetUpTestSuite() { OpenWindow(1280, 720); }
    // From a store that has won the level at index `won`, with the tutorial waiting for level 3.
    void StartAfter(int won) {
        session.Quit();
        session.Store().DeleteAll();
        PlayerData record;
        record.level = won + 1;
        record.levelUI = won + 2;
        record.money = 100.0f;
        record.tutorState = ETutorState::waitingLevel_3;
        session.Store().SetString(Vantor::PlayerDataInstaller::saveKey,
                                  engine::Base64Encode(engine::ToBinary(record)));
        Start();
        // The panel has slid in and shaken.
        Frame(45);
    }
    static engine::UiRect Whole(const render::Image& image) {
        return engine::UiRect{Vec2(0.0f),
                              Vec2(static_cast<float>(image.width), static_cast<float>(image.height))};
    }
};

TEST_F(LandscapeOnScreenTest, TheBoardOfALaterLevelOpensLargeBesideTheUpgradePanel) {
    // A free slot's lit surface.
    const render::Rgba slot = Hex(0x8e98a3);
    // Level 2's ring and level 7's cross, both taller than the strip a centred panel used to leave them.
    for (const int won : {0, 5}) {
        StartAfter(won);
        const std::string level = std::to_string(won + 2);
        const render::Image image = Shot("landscape_level_" + level + "_start");
        ASSERT_TRUE(Shown("/Canvas/StartScreen/TapToStart")) << "level " << level;
        // The cells show whole between the HUD, the prompt and the panel: the slots' surface stops short of
        // each (a cell running under one would show up to its edge).
        const engine::UiRect panel = UiRect("/Canvas/UpgradeWindow");
        const engine::UiRect prompt = UiRect("/Canvas/StartScreen/TapToStart");
        const float hud = UiRect("/Canvas/Top").min.y;
        // Right of the palette button, whose label's edges blend to the slots' grey.
        const float from = UiRect("/Canvas/StartScreen/StartGameButton/PaletteButton").Max().x;
        const engine::UiRect left{Vec2(from, 0.0f), Vec2(panel.min.x - from, hud)};
        const engine::UiRect board = hexhold_test::BoxOfColour(image, left, slot, 8);
        EXPECT_LT(board.Max().x, panel.min.x - 10.0f) << "level " << level << ": cells run under the panel";
        EXPECT_LE(board.Max().y, hud) << "level " << level << ": cells run under the HUD";
        EXPECT_GT(board.min.y, prompt.Max().y + 5.0f) << "level " << level << ": cells run under the prompt";
        EXPECT_GE(board.size.y, 0.55f * static_cast<float>(image.height))
            << "level " << level << ": the board is squeezed to " << board.size.x << " x " << board.size.y;
        // The panel rests at the right, clear of the screen's sides.
        EXPECT_GT(panel.min.x, 0.5f * static_cast<float>(image.width)) << "level " << level;
        EXPECT_LT(panel.Max().x, static_cast<float>(image.width) - 20.0f) << "level " << level;
    }
}

// Turning the window refits the board: on level 2's start screen from landscape to upright (the panel leaves
// the side for the bottom and the board must move up above it and the prompt) and in play back to landscape
// (the board must fill the new shape rather than keep the upright framing). Pictures as
// test-output/first-win/turned_*.
class TurningOnScreenTest : public LandscapeOnScreenTest {
  protected:
    // The offscreen driver draws to a surface of the size the window opened with: a square one holds the
    // window in either shape.
    static void SetUpTestSuite() {
        OpenWindow(1280, 1280);
        window_->Resize(1280, 720);
    }
};

TEST_F(TurningOnScreenTest, TurningTheWindowRefitsTheBoardOnTheStartScreenAndInPlay) {
    const render::Rgba slot = Hex(0x8e98a3);
    StartAfter(0);
    window_->Resize(720, 1280);
    Frame(3);
    const render::Image upright = Shot("turned_level_2_start_upright");
    ASSERT_EQ(upright.width, 720);
    ASSERT_TRUE(Shown("/Canvas/StartScreen/TapToStart"));
    {
        const engine::UiRect panel = UiRect("/Canvas/UpgradeWindow");
        const engine::UiRect prompt = UiRect("/Canvas/StartScreen/TapToStart");
        const float hud = UiRect("/Canvas/Top").min.y;
        // Above the prompt, which sits above the panel.
        const float from = prompt.Max().y;
        const engine::UiRect above{Vec2(0.0f, from), Vec2(static_cast<float>(upright.width), hud - from)};
        const engine::UiRect board = hexhold_test::BoxOfColour(upright, above, slot, 8);
        EXPECT_GT(prompt.min.y, panel.Max().y - 1.0f) << "the prompt sits on the panel";
        EXPECT_GT(board.min.y, from + 5.0f) << "cells run under the prompt";
        EXPECT_LT(board.Max().y, hud) << "cells run under the HUD";
        EXPECT_GT(board.min.x, 5.0f) << "cells run off the left edge";
        EXPECT_LT(board.Max().x, static_cast<float>(upright.width) - 5.0f) << "cells run off the right edge";
        EXPECT_GE(board.size.x, 0.7f * static_cast<float>(upright.width))
            << "the board is squeezed to " << board.size.x << " x " << board.size.y;
    }

    // Under the HUD, where only the start screen's tap area lies.
    Tap(Vec2(360.0f, 1180.0f));
    ASSERT_TRUE(FrameUntil([&] { return session.Game()->gameStart; }, 300));
    window_->Resize(1280, 720);
    Frame(3);
    const render::Image wide = Shot("turned_level_2_play_landscape");
    ASSERT_EQ(wide.width, 1280);
    {
        const float hud = UiRect("/Canvas/Top").min.y;
        const engine::UiRect below{Vec2(0.0f), Vec2(static_cast<float>(wide.width), hud)};
        const engine::UiRect board = hexhold_test::BoxOfColour(wide, below, slot, 8);
        EXPECT_LT(board.Max().y, hud) << "cells run under the HUD";
        EXPECT_GT(board.min.y, 5.0f) << "cells run off the bottom";
        EXPECT_GE(board.size.y, 0.55f * static_cast<float>(wide.height))
            << "the board is squeezed to " << board.size.x << " x " << board.size.y;
        // The buy button's own rim is the slots' grey, so the cells are checked where they are: no cell
        // (a cell spans some 70 pixels here) reaches under the button.
        const engine::UiRect buy = UiRect("/Canvas/BuyHex");
        const float reach = 30.0f;
        for (int i = 0; i < static_cast<int>(session.Game()->hexs.size()); ++i) {
            if (!HexAt(i).gameObject()->ActiveInHierarchy()) {
                continue;
            }
            const Vec2 at = Cell(i);
            EXPECT_TRUE(at.x + reach <= buy.min.x || buy.Max().x <= at.x - reach ||
                        at.y - reach >= buy.Max().y || buy.min.y >= at.y + reach)
                << "cell " << i << " at (" << at.x << ", " << at.y << ") runs under the buy button";
        }
    }
    EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
}

TEST_F(LandscapeOnScreenTest, TheThirdLevelsHintLeavesTheCheatButtonFree) {
    StartAfter(1);
    Tap(Vec2(640.0f, 690.0f));
    ASSERT_TRUE(FrameUntil([&] { return Shown("/Canvas/Tutor/MoveHint"); }, 300)) << "the pan lesson";
    Frame(10);
    ExpectCheatButtonShows(Shot("landscape_level_3_hint"), "pan hint");
}

TEST_F(LandscapeOnScreenTest, TheWinScreenSpacesItsRewardAndItsRoundedButtonShowsThePress) {
    StartAfter(0);
    // Under the HUD's level number, where nothing but the start screen's tap area lies.
    Tap(Vec2(640.0f, 690.0f));
    ASSERT_TRUE(FrameUntil([&] { return session.Game()->gameStart; }, 300));
    for (const engine::WeakRef<HexComponent>& hex : session.Game()->hexs) {
        if (hex.Get() != nullptr && hex.Get()->hexType == EHexType::enemy) {
            hex.Get()->hexType = EHexType::player;
        }
    }
    engine::Signals::Get<CheckWinFailSignal>().Dispatch();
    ASSERT_TRUE(FrameUntil([&] { return Shown("/ResultCanvas/WinScreen"); }, 300)) << "the level is won";
    Frame(40);
    const render::Image win = Shot("landscape_win_screen");
    // The caption's pale blue glyphs end well above the gold digits.
    const engine::UiRect caption = hexhold_test::BoxOfColour(win, Whole(win), Hex(0xc8d6e5), 30);
    const engine::UiRect reward = hexhold_test::BoxOfColour(win, Whole(win), Hex(0xf4d03f), 30);
    ASSERT_GT(caption.size.y, 0.0f);
    ASSERT_GT(reward.size.y, 0.0f);
    EXPECT_GE(caption.min.y - reward.Max().y, 0.04f * static_cast<float>(win.height))
        << "\"Reward\" ends at " << caption.min.y << ", the digits start at " << reward.Max().y;

    // Rounded like the other buttons: its corner shows what lies behind it.
    const render::Rgba green = Hex(0x30c050);
    const engine::UiRect next = UiRect("/ResultCanvas/WinScreen/NextButton");
    EXPECT_GT(hexhold_test::Difference(
                  win.At(static_cast<int>(next.min.x) + 2, static_cast<int>(next.Max().y) - 3), green),
              100)
        << "a square corner";
    const int released = PixelsNear(win, next, green, 40);
    EXPECT_GT(static_cast<float>(released), 0.5f * next.size.x * next.size.y);
    // Held down, it darkens and sinks in the frame of the touch; let go, it opens the next level.
    session.Send(engine::InputEvent::TouchBegin(0, next.Center()));
    const render::Image held = Shot("landscape_next_pressed");
    EXPECT_LT(PixelsNear(held, next, green, 40), released / 2) << "no pressed look";
    session.Send(engine::InputEvent::TouchEnd(0, next.Center()));
    EXPECT_TRUE(FrameUntil([&] { return Reported("level_3_started"); }, 300));
    EXPECT_TRUE(session.Errors().empty()) << session.Errors().front();
}

// The level's opening in either palette, played the same way to the same frame: the placed cell's tower and
// the units walking to the enemy, as drawn.
struct Opening {
    render::Image image;
    std::vector<Vec2> units;
    Vec2 tower;
};

class PaletteOnScreenTest : public FirstWinOnScreenTest {
  protected:
    // From a fresh store each time.
    Opening Play(bool colorBlind) {
        session.Quit();
        session.Store().DeleteAll();
        OwnerPalette::SetColorBlindSafe(session.Store(), colorBlind);
        Start();
        Frame(30);
        Tap(Vec2(270.0f, 480.0f));
        EXPECT_TRUE(FrameUntil([&] { return session.Game()->gameStart; }, 300));
        Frame(90);
        Drag({[&] { return Ui("/Canvas/BuyHex/HexButton"); }, [&] { return Cell(kTutorSlot); }});
        Frame(100);
        Drag({[&] { return Cell(kPlayerInner); }, [&] { return Cell(kTutorSlot); },
              [&] { return Cell(kEnemy); }});
        Frame(6);
        Opening opening;
        // The tower stands above the cell's middle; a unit's body a little above its feet.
        opening.tower = OnScreen(HexAt(kPlayerHome).transform()->Position() + engine::Vec3(0.0f, 1.2f, 0.0f));
        for (const PeopleComponent* unit : session.Scene().FindObjectsOfType<PeopleComponent>()) {
            if (unit->hexType == EHexType::player) {
                opening.units.push_back(
                    OnScreen(unit->transform()->Position() + engine::Vec3(0.0f, 0.5f, 0.0f)));
            }
        }
        opening.image = Shot(colorBlind ? "palette_colour_blind" : "palette_usual");
        return opening;
    }
};

TEST_F(PaletteOnScreenTest, TowersAndWalkingUnitsTakeTheColourBlindPaletteToo) {
    const Opening usual = Play(false);
    const Opening safe = Play(true);
    ASSERT_FALSE(usual.units.empty()) << "units walk";
    ASSERT_EQ(safe.units.size(), usual.units.size()) << "the same play";
    const auto* config = engine::Assets::Load<GameConfig>("config/game_config");
    // A lit surface draws its material's colour times the light, so where the material changed from `from` to
    // `to`, the pixel must change by the same factors, channel by channel. The pixel looked at is the
    // lightest (a tower) or the darkest (a unit's body) coloured pixel of the usual picture near the point.
    const auto follows = [&](const char* what, Vec2 at, bool lightest, engine::Color from, engine::Color to) {
        Vec2 best = at;
        float bestLuminance = lightest ? -1.0f : 2.0f;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const Vec2 p = at + Vec2(static_cast<float>(dx), static_cast<float>(dy));
                const render::Rgba c = usual.image.At(static_cast<int>(p.x), static_cast<int>(p.y));
                // The cells' dark outlines are grey; a unit's body is coloured.
                if (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40) {
                    continue;
                }
                const float l = hexhold_test::Luminance(c);
                if (lightest ? l > bestLuminance : l < bestLuminance) {
                    best = p;
                    bestLuminance = l;
                }
            }
        }
        const render::Rgba before = usual.image.At(static_cast<int>(best.x), static_cast<int>(best.y));
        const render::Rgba after = safe.image.At(static_cast<int>(best.x), static_cast<int>(best.y));
        const auto scaled = [](std::uint8_t v, float a, float b) {
            return static_cast<std::uint8_t>(
                std::clamp(static_cast<float>(v) * b / std::max(a, 0.02f), 0.0f, 255.0f));
        };
        const render::Rgba predicted{scaled(before.r, from.x, to.x), scaled(before.g, from.y, to.y),
                                     scaled(before.b, from.z, to.z), 255};
        EXPECT_LT(hexhold_test::Difference(after, predicted), hexhold_test::Difference(before, predicted))
            << what << " at (" << best.x << ", " << best.y << ") drew " << int(before.r) << " "
            << int(before.g) << " " << int(before.b) << " and then " << int(after.r) << " " << int(after.g)
            << " " << int(after.b) << ", not near " << int(predicted.r) << " " << int(predicted.g) << " "
            << int(predicted.b);
    };
    const std::size_t player = static_cast<std::size_t>(EHexType::player);
    const HexSettings& was = config->hexSettings[player];
    const HexSettings& now = config->colorBlindHexSettings[player];
    follows("the tower", usual.tower, true, was.towerColor, now.towerColor);
    for (const Vec2 unit : usual.units) {
        follows("a unit", unit, false, was.peopleColor, now.peopleColor);
    }
}

}  // namespace
