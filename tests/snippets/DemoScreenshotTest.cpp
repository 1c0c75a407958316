// Both demonstration scenes on the desktop platform: an offscreen SDL window (no display), the SQLite store
// in a scratch data folder, touches through the engine's input like a player's, and a look at the rendered
// frames. The pictures are kept in the build folder (test-output/snippets).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene_io/Assets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "framework/Store.h"
#include "platform/sdl/SdlPlatform.h"
#include "render/Renderer.h"

namespace snippets_test {
namespace {

using render::Rgba;

// Puts the sampled colour into the failure message; alpha is left out, as in Near.
std::string Show(Rgba p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}
// Each channel is judged by itself and alpha is ignored. With the default tolerance, an expected
// 0x27 (39) accepts 25 to 53.
bool Near(Rgba p, int r, int g, int b, int tolerance = 14) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class DemoScreenshotTest : public ::testing::Test {
  protected:
    // Window, store and renderer are made once and shared by the tests of this suite. The data
    // folder is emptied before the platform is built on it, so nothing from an earlier run is
    // read.
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver already set in the environment. This has to come
        // before the platform is constructed to have an effect on it.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::filesystem::remove_all(DataFolder());
        std::filesystem::create_directories(DataFolder());
        platform::SdlPlatform::Options options;
        options.window.title = "snippet screenshots";
        options.window.width = 360;
        options.window.height = 640;
        options.window.vsync = false;
        options.dataDirectory = DataFolder();
        platform_ = new platform::SdlPlatform(options);
        renderer_ = new render::Renderer();
    }
    static void TearDownTestSuite() {
        // Reverse of the order of creation: the renderer goes while the platform it was made after
        // still exists.
        delete renderer_;
        delete platform_;
        renderer_ = nullptr;
        platform_ = nullptr;
    }
    static std::filesystem::path DataFolder() {
        return std::filesystem::path(HEXHOLD_TEST_OUTPUT_DIR) / "data";
    }

    // Starts a scene as a new run of the program would: new runtime, assets loaded anew, only the
    // store carried over. Two frames are run before returning, so a Photo taken right afterwards
    // has a rendered frame to read.
    void Open(const std::string& scene) {
        // The old runtime goes before the assets are unloaded, the same order as in TearDown.
        runtime_.reset();
        engine::Assets::UnloadAll();
        engine::Runtime::Options options;
        options.contentRoot = HEXHOLD_CONTENT_DIR;
        runtime_ = std::make_unique<engine::Runtime>(options);
        // The lambda needs no capture because renderer_ is static. It is called with the runtime's
        // scene and draws it with the shared renderer.
        runtime_->SetRenderer([](engine::Scene& s) { renderer_->Render(s); });
        runtime_->LoadScene(scene);
        runtime_->RunFrames(2);
    }
    void TearDown() override {
        runtime_.reset();
        engine::Assets::UnloadAll();
    }

    engine::UiRect RectOf(const std::string& path) {
        engine::GameObject* go = runtime_->GetScene().Find(path);
        EXPECT_NE(go, nullptr) << path;
        // Brings the layout up to date first, so the rectangle does not depend on when the last
        // frame ran.
        engine::UpdateUiLayout(runtime_->GetScene());
        return go->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // A finger down and up on the element's centre, a frame each.
    void Tap(const std::string& path) {
        const engine::UiRect rect = RectOf(path);
        const engine::Vec2 centre = rect.min + rect.size * 0.5f;
        // Begin and end carry the same finger id, 7, and fall into different frames, so the scene
        // sees a press that is held for a frame and then released.
        runtime_->InputEvents().Add(engine::InputEvent::TouchBegin(7, centre));
        runtime_->RunFrame();
        runtime_->InputEvents().Add(engine::InputEvent::TouchEnd(7, centre));
        // The second frame leaves time for what the release changed to be drawn before a Photo is
        // taken.
        runtime_->RunFrames(2);
    }
    // Reads back what was rendered last and renders nothing itself, so changes must have gone
    // through a frame before the call. The image is returned even if writing the PNG fails; that
    // is reported as a failed expectation.
    render::Image Photo(const std::string& name) {
        render::Image image = renderer_->ReadPixels();
        std::filesystem::create_directories(HEXHOLD_TEST_OUTPUT_DIR);
        EXPECT_TRUE(render::WritePng(std::string(HEXHOLD_TEST_OUTPUT_DIR) + "/" + name, image));
        return image;
    }
    // The pixel at fractions of an element's rectangle, (0, 0) its bottom-left corner.
    static Rgba At(const render::Image& image, engine::UiRect rect, float fx, float fy) {
        return image.At(static_cast<int>(rect.min.x + rect.size.x * fx),
                        static_cast<int>(rect.min.y + rect.size.y * fy));
    }
    // Counts the pixels inside the rectangle that differ in any way, without tolerance. The upper
    // edges are exclusive, and both images are read at the same coordinates, so they must come
    // from the same window size.
    static int Differences(const render::Image& a, const render::Image& b, engine::UiRect rect) {
        int count = 0;
        for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.Max().y); ++y) {
            for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.Max().x); ++x) {
                count += a.At(x, y) == b.At(x, y) ? 0 : 1;
            }
        }
        return count;
    }

    engine::IPreferenceStore& Store() { return platform_->Store(); }

    static inline platform::SdlPlatform* platform_ = nullptr;
    static inline render::Renderer* renderer_ = nullptr;
    // Needs platform_, which SetUpTestSuite has set before a fixture is constructed. Declared
    // ahead of runtime_, it is destroyed after it, so it is still in place for anything the scene
    // writes while the runtime goes down.
    Vantor::Tools::Store::Scope storeScope_{platform_->Store()};
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(DemoScreenshotTest, TheSettingsSwitchesShowTheirPicturesAndLandInTheDesktopStore) {
    // The store outlives a single test, so the keys are removed to make both switches start from
    // their defaults.
    Store().DeleteKey("game.sound.state");
    Store().DeleteKey("game.haptic.state");
    Open("scenes/settings_demo");
    // Measured once and reused for the later pictures, so the same pixels are compared before and
    // after each tap.
    const engine::UiRect sound = RectOf("/Canvas/Panel/SoundButton");
    const engine::UiRect haptic = RectOf("/Canvas/Panel/HapticButton");
    const render::Image before = Photo("settings_before.png");
    // The green tile of "on" beside the symbol, and the white speaker on it: a picture, not a flat box.
    EXPECT_TRUE(Near(At(before, sound, 0.07f, 0.5f), 0x27, 0xae, 0x60))
        << Show(At(before, sound, 0.07f, 0.5f));
    // The two sample points tell tile and symbol apart: 0.07 of the width hits the coloured tile,
    // 0.27 the white speaker on it.
    EXPECT_TRUE(Near(At(before, sound, 0.27f, 0.5f), 255, 255, 255)) << Show(At(before, sound, 0.27f, 0.5f));
    EXPECT_TRUE(Near(At(before, haptic, 0.07f, 0.5f), 0x27, 0xae, 0x60))
        << Show(At(before, haptic, 0.07f, 0.5f));

    Tap("/Canvas/Panel/SoundButton");
    const render::Image off = Photo("settings_sound_off.png");
    // The tile turned from green to grey, (127, 140, 141), while the speaker's body stays white.
    EXPECT_TRUE(Near(At(off, sound, 0.07f, 0.5f), 0x7f, 0x8c, 0x8d)) << Show(At(off, sound, 0.07f, 0.5f));
    EXPECT_TRUE(Near(At(off, sound, 0.27f, 0.5f), 255, 255, 255)) << Show(At(off, sound, 0.27f, 0.5f));
    // The waves gave way to a cross: the right half of the picture changed.
    EXPECT_GT(
        Differences(before, off, {{sound.min.x + sound.size.x * 0.55f, sound.min.y}, sound.size * 0.4f}),
        200);
    // The other switch must not react to this tap, neither in the picture nor, below, in the
    // store.
    EXPECT_TRUE(Near(At(off, haptic, 0.07f, 0.5f), 0x27, 0xae, 0x60)) << Show(At(off, haptic, 0.07f, 0.5f));
    // The fallback 99 tells a stored 0 from a missing key.
    EXPECT_EQ(Store().GetInt("game.sound.state", 99), 0);
    // A switch that was shown but not pressed writes nothing, so its "on" comes from the default.
    EXPECT_FALSE(Store().HasKey("game.haptic.state"));

    Tap("/Canvas/Panel/HapticButton");
    // The second tap on sound switches it back on, which stores 1 and does not delete the key.
    Tap("/Canvas/Panel/SoundButton");
    const render::Image after = Photo("settings_haptic_off.png");
    EXPECT_TRUE(Near(At(after, sound, 0.07f, 0.5f), 0x27, 0xae, 0x60)) << Show(At(after, sound, 0.07f, 0.5f));
    EXPECT_TRUE(Near(At(after, haptic, 0.07f, 0.5f), 0x7f, 0x8c, 0x8d))
        << Show(At(after, haptic, 0.07f, 0.5f));
    EXPECT_EQ(Store().GetInt("game.sound.state", 99), 1);
    EXPECT_EQ(Store().GetInt("game.haptic.state", 99), 0);

    Tap("/Canvas/Panel/CloseButton");
    const render::Image closed = Photo("settings_closed.png");
    // A wider tolerance makes a negative check stricter: the pixel has to differ from the grey by
    // more than 30 in at least one channel.
    EXPECT_FALSE(Near(At(closed, haptic, 0.07f, 0.5f), 0x7f, 0x8c, 0x8d, 30)) << "the panel is gone";
    EXPECT_TRUE(Near(At(closed, RectOf("/Canvas/OpenButton"), 0.05f, 0.5f), 0x34, 0x98, 0xdb));
}

TEST_F(DemoScreenshotTest, CollectingAndCraftingChangeTheCountsAndTheCraftButton) {
    // An inventory left in the store would be loaded by the scene and spoil the counts from zero.
    Store().DeleteKey("items.demo");
    Open("scenes/items_demo");
    const engine::UiRect craft = RectOf("/Canvas/CraftButton");
    const engine::UiRect stoneIcon = RectOf("/Canvas/StoneCard/Icon");
    // Order used below: 0 is stone, 1 is wood, 2 is the pickaxe.
    const engine::UiRect counts[] = {RectOf("/Canvas/StoneCard/Count"), RectOf("/Canvas/WoodCard/Count"),
                                     RectOf("/Canvas/PickaxeCard/Count")};
    const render::Image start = Photo("items_start.png");
    // The stone's grey face sits in its card; the craft button is dimmed.
    const Rgba rock = At(start, stoneIcon, 0.5f, 0.5f);
    // Grey means that neighbouring channels lie less than 16 apart; red above 80 rules out a black
    // or nearly black pixel.
    EXPECT_TRUE(std::abs(rock.r - rock.g) < 16 && std::abs(rock.g - rock.b) < 16 && rock.r > 80)
        << Show(rock);
    EXPECT_FALSE(Near(At(start, craft, 0.03f, 0.5f), 0xf1, 0xc4, 0x0f, 30))
        << Show(At(start, craft, 0.03f, 0.5f));

    // Three stones and two woods are what one pickaxe costs, so the button lights up after these
    // five taps.
    for (int i = 0; i < 3; ++i) {
        Tap("/Canvas/GetStoneButton");
    }
    Tap("/Canvas/GetWoodButton");
    Tap("/Canvas/GetWoodButton");
    const render::Image ready = Photo("items_ready.png");
    EXPECT_GT(Differences(start, ready, counts[0]), 30);
    EXPECT_GT(Differences(start, ready, counts[1]), 30);
    // Zero is exact: an unchanged count has to render to identical pixels in both frames.
    EXPECT_EQ(Differences(start, ready, counts[2]), 0);
    EXPECT_TRUE(Near(At(ready, craft, 0.03f, 0.5f), 0xf1, 0xc4, 0x0f)) << Show(At(ready, craft, 0.03f, 0.5f));

    Tap("/Canvas/CraftButton");
    const render::Image crafted = Photo("items_crafted.png");
    // Compared with the first picture, not the previous one: a count that returned to zero must
    // look as it did at the start, pixel for pixel.
    EXPECT_EQ(Differences(start, crafted, counts[0]), 0) << "back to no stone";
    EXPECT_EQ(Differences(start, crafted, counts[1]), 0) << "back to no wood";
    EXPECT_GT(Differences(start, crafted, counts[2]), 30);
    EXPECT_FALSE(Near(At(crafted, craft, 0.03f, 0.5f), 0xf1, 0xc4, 0x0f, 30));

    // Leaving the scene keeps the inventory in the desktop store; the next start shows it again.
    runtime_->GetScene().Clear(true);
    // Written while the scene was cleared, with the runtime still alive.
    EXPECT_TRUE(Store().HasKey("items.demo"));
    // Open builds a new runtime and reloads the assets, so the pickaxe seen next can only have
    // come from the store.
    Open("scenes/items_demo");
    const render::Image again = Photo("items_again.png");
    EXPECT_EQ(Differences(crafted, again, counts[2]), 0);
}

}  // namespace
}  // namespace snippets_test
