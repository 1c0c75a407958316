// Renders small scenes offscreen (SDL_VIDEODRIVER=offscreen: EGL, no display) and checks what must be on
// screen. The pictures are kept in the build folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/Screen.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/OffscreenRenderTest.h"
#include "render/Renderer.h"

namespace {

using engine::Color;
using engine::Vec3;
using render::Rgba;

using hexhold_test::OffscreenRenderTest;
constexpr int kWidth = OffscreenRenderTest::kWidth;
constexpr int kHeight = OffscreenRenderTest::kHeight;

// Compares channels with each other instead of with a fixed colour, so shading may darken the
// pixel: (200, 100, 90) passes, while the pale (255, 200, 200) fails because 200 + 60 exceeds 255.
bool Reddish(Rgba p) {
    return p.r > p.b + 60 && p.r > p.g + 60;
}
// Green gets a smaller margin than red, 40 against 60, so a blue with some green in it still
// counts.
bool Bluish(Rgba p) {
    return p.b > p.r + 60 && p.b > p.g + 40;
}
// The tolerance holds for each channel by itself and includes its end value; alpha is not
// compared.
bool Near(Rgba p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
// Inside the bounding box of the pixels `isInk` picks from `area`, the share that `isGround` picks: text
// shows its ground between strokes, a filled box would not.
template <class Ink, class Ground>
float GroundShareInsideInk(const render::Image& image, engine::UiRect area, Ink isInk, Ground isGround,
                           int* inkCount) {
    // An inverted box, so the first ink pixel sets all four sides. x1 still being -1 after the
    // scan means that no ink was found.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    *inkCount = 0;
    // Both ends are truncated to whole pixels and the far one is left out: a range from 140.5 to
    // 220.5 scans columns 140 to 219.
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.Max().y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.Max().x); ++x) {
            if (isInk(image.At(x, y))) {
                ++*inkCount;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    }
    // Without ink the box is still inverted and its area means nothing. A share of 0 fails the
    // callers' lower bounds.
    if (x1 < 0) {
        return 0.0f;
    }
    int ground = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            ground += isGround(image.At(x, y)) ? 1 : 0;
        }
    }
    // The box includes its last row and column, hence the + 1: columns 10 to 19 and rows 5 to 14
    // make 100 pixels, and 45 ground pixels give 0.45. Blended edge pixels that neither test picks
    // still count in the area, so they lower the share.
    return static_cast<float>(ground) / static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
}

std::string Describe(Rgba p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// Adds the round trip the tests share: draw the scene, read the pixels back, keep them as a PNG
// and look one up by its world position. The scene is new for each test, while the renderer
// carries over from one test to the next.
class Screenshot : public OffscreenRenderTest {
  protected:
    // A failed write marks the test as failed but still returns the image, so the checks on its
    // pixels go on.
    render::Image Render(const std::string& keepAs) {
        renderer_->Render(scene);
        render::Image image = renderer_->ReadPixels();
        EXPECT_TRUE(render::WritePng(HEXHOLD_RENDER_OUTPUT_DIR "/" + keepAs, image));
        return image;
    }

    // The pixel under a world point.
    Rgba At(const render::Image& image, Vec3 world) const {
        // Projects with the main camera as it is now, so the scene needs one and it must not have
        // moved since the image was drawn. Screen y goes to the image without a flip.
        const Vec3 screen = engine::Camera::Main(scene)->WorldToScreenPoint(world);
        return image.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    // Looks straight down from y = 10. The orthographic size is half the view's height, so 3 units
    // show above and below the centre, and 3 * 360 / 640, about 1.69, to either side; what a test
    // places must fit in that. The black background makes an undrawn pixel read as 0, 0, 0.
    engine::Camera* TopDownCamera() {
        engine::GameObject* go = scene.CreateGameObject("Camera");
        go->SetTag(engine::Camera::kMainCameraTag);
        go->transform()->SetPosition(Vec3(0, 10, 0));
        go->transform()->SetEulerAngles(Vec3(90, 0, 0));
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 3.0f;
        camera->backgroundColor = Color(0, 0, 0, 1);
        return camera;
    }
};

TEST_F(Screenshot, BoardLabelLineAndButtonOfTheFixtureScene) {
    engine::Assets::UnloadAll();
    engine::Assets::SetContentRoot(HEXHOLD_FIXTURES_DIR "/render");
    // The world positions and colours checked below repeat what the scene file holds, so a change
    // there needs the same change here.
    engine::LoadSceneFile(scene, "scenes/screenshot");
    const render::Image image = Render("fixture_scene.png");

    // Both cells are half way through a change (threshold 0). The left one was changed from its -x side
    // (rotation 60 = travelling along +x), the right one from the camera's side, -z (rotation -30).
    const Rgba leftSide = At(image, Vec3(-1.05f - 0.5f, 0.0f, 0.0f));
    const Rgba rightSide = At(image, Vec3(-1.05f + 0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(Bluish(leftSide)) << Describe(leftSide);
    EXPECT_TRUE(Reddish(rightSide)) << Describe(rightSide);
    const Rgba nearSide = At(image, Vec3(1.05f, 0.0f, -0.55f));
    const Rgba farSide = At(image, Vec3(1.05f - 0.5f, 0.0f, 0.3f));
    EXPECT_TRUE(Bluish(nearSide)) << Describe(nearSide);
    EXPECT_TRUE(Reddish(farSide)) << Describe(farSide);

    const Rgba line = At(image, Vec3(0.0f, 0.4f, -1.7f));
    EXPECT_GT(line.r, 180) << Describe(line);
    EXPECT_GT(line.g, 150) << Describe(line);
    EXPECT_LT(line.b, 100) << Describe(line);

    // The world label "42": white strokes around its projected centre, with the background between them.
    const Vec3 label = engine::Camera::Main(scene)->WorldToScreenPoint(Vec3(0.0f, 0.3f, 1.9f));
    int ink = 0;
    const float labelGround = GroundShareInsideInk(
        image, engine::UiRect{engine::Vec2(label.x - 40.0f, label.y - 30.0f), engine::Vec2(80.0f, 60.0f)},
        [](Rgba p) { return p.r > 220 && p.g > 220 && p.b > 220; },
        [](Rgba p) { return Near(p, 0x20, 0x30, 0x40, 4); }, &ink);
    // The 80 by 60 area holds 4800 pixels, so 60 is a low bar that still rules out a few stray
    // dots. The share is bounded on both sides: a solid white box would come out near 0, a handful
    // of scattered specks near 1.
    EXPECT_GT(ink, 60);
    EXPECT_GT(labelGround, 0.3f);
    EXPECT_LT(labelGround, 0.9f);

    // The button: its green at the rim, dark text ink in the middle, and nothing green just outside.
    const engine::UiRect button =
        scene.Find("/Canvas/PlayButton")->GetComponent<engine::RectTransform>()->ScreenRect();
    // Stops here if the layout collapsed, since the probes 4 pixels inside and 3 pixels outside
    // the rim would then say nothing.
    ASSERT_GT(button.size.x, 100.0f);
    const int midY = static_cast<int>(button.Center().y);
    EXPECT_TRUE(Near(image.At(static_cast<int>(button.min.x) + 4, midY), 0x30, 0xc0, 0x50, 3))
        << Describe(image.At(static_cast<int>(button.min.x) + 4, midY));
    // The tolerance is ten times wider than for the rim inside, which makes this check stricter:
    // even a rather different green outside the button would fail.
    EXPECT_FALSE(Near(image.At(static_cast<int>(button.min.x) - 3, midY), 0x30, 0xc0, 0x50, 30));
    int textInk = 0;
    const float buttonGround = GroundShareInsideInk(
        image, button, [](Rgba p) { return p.r < 40 && p.g < 40 && p.b < 40; },
        [](Rgba p) { return Near(p, 0x30, 0xc0, 0x50, 3); }, &textInk);
    EXPECT_GT(textInk, 200);
    EXPECT_GT(buttonGround, 0.3f);

    // The suite shares one renderer, so these exact counts rely on Stats covering the last frame
    // alone and not adding up over tests.
    const render::RenderStats& stats = renderer_->Stats();
    EXPECT_EQ(stats.meshes, 3);
    EXPECT_EQ(stats.lines, 1);
    EXPECT_EQ(stats.worldLabels, 1);
    EXPECT_EQ(stats.uiImages, 1);
    EXPECT_EQ(stats.uiLabels, 1);
    engine::Assets::UnloadAll();
}

TEST_F(Screenshot, AnUnchangedCellShowsItsFirstColourAndAFinishedOneItsSecond) {
    TopDownCamera();
    engine::Material material;
    material.shader = "hex_cell";
    material.SetColor("_FirstColor", Color(0.9f, 0.1f, 0.1f, 1.0f));
    material.SetColor("_SecondColor", Color(0.1f, 0.2f, 0.9f, 1.0f));
    auto* cell = scene.CreateGameObject("Cell")->AddComponent<engine::MeshRenderer>();
    cell->mesh = "hex";
    cell->sharedMaterial = &material;
    // Points near every corner and the centre of the top face.
    std::vector<Vec3> points{Vec3(0.0f)};
    // Goes round in steps of 60 degrees from +z, where the hex has a corner: i = 0 gives (0, 0.85)
    // in x and z, i = 1 about (0.74, 0.43). The factor 0.85 keeps the points inside the rim.
    for (int i = 0; i < 6; ++i) {
        const float yaw = static_cast<float>(i) * 60.0f * engine::kDegToRad;
        points.emplace_back(0.85f * std::sin(yaw), 0.0f, 0.85f * std::cos(yaw));
    }

    // No threshold set: the material's start, all first colour.
    render::Image image = Render("cell_unchanged.png");
    for (const Vec3& p : points) {
        EXPECT_TRUE(Reddish(At(image, p))) << p.x << ", " << p.z << ": " << Describe(At(image, p));
    }
    // At threshold 0 a cell is half changed; -4 puts the edge beyond the whole cell. The rotation
    // of 123 degrees lines up with no corner or side, so a finished cell must look the same
    // whatever direction the change came from.
    cell->GetMaterial()->SetFloat("_Treshold", -4.0f);
    cell->GetMaterial()->SetFloat("_Rotation_Degrees", 123.0f);
    image = Render("cell_changed.png");
    for (const Vec3& p : points) {
        EXPECT_TRUE(Bluish(At(image, p))) << p.x << ", " << p.z << ": " << Describe(At(image, p));
    }
}

TEST_F(Screenshot, FacesShowFromTheFrontOnlyEvenWhenMirrored) {
    engine::Camera* camera = TopDownCamera();
    // Turns the top-down camera into one that looks along +z from z = -10, the side an unrotated
    // quad shows its front to.
    camera->transform()->SetPosition(Vec3(0, 0, -10));
    camera->transform()->SetEulerAngles(Vec3(0, 0, 0));
    auto quad = [&](const char* name, float x, float yaw, Vec3 scale) {
        engine::GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetPosition(Vec3(x, 0, 0));
        go->transform()->SetEulerAngles(Vec3(0, yaw, 0));
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = "quad";
        // Without lighting the pixel is the material's colour itself, so white can be checked to
        // within 1.
        r->GetMaterial()->shader = "unlit";
        r->GetMaterial()->color = Color(1, 1, 1, 1);
    };
    quad("Facing", -1.0f, 0.0f, Vec3(1.0f));
    quad("TurnedAway", 0.0f, 180.0f, Vec3(1.0f));
    // A negative scale on one axis reverses the triangles' winding on screen. The quad still has
    // its front to the camera, so culling has to allow for the mirroring or it would vanish like
    // the turned-away one.
    quad("Mirrored", 1.0f, 0.0f, Vec3(-1.0f, 1.0f, 1.0f));
    const render::Image image = Render("quads.png");
    EXPECT_TRUE(Near(At(image, Vec3(-1, 0, 0)), 255, 255, 255, 1));
    EXPECT_TRUE(Near(At(image, Vec3(0, 0, 0)), 0, 0, 0, 1));
    EXPECT_TRUE(Near(At(image, Vec3(1, 0, 0)), 255, 255, 255, 1));
}

TEST_F(Screenshot, ParticlesAndADimmedButtonShow) {
    TopDownCamera();
    engine::GameObject* fx = scene.CreateGameObject("FX");
    auto* effect = fx->AddComponent<engine::ParticleEffect>();
    effect->count = 40;
    effect->size = 0.5f;
    // With no gravity and a full spread the particles stay scattered around the origin, which is
    // where the pixel is checked.
    effect->gravity = 0.0f;
    effect->spreadAngle = 180.0f;
    effect->color = Color(1.0f, 1.0f, 0.0f, 1.0f);
    effect->Play();
    // Advances the effect by hand by a fixed step, so the picture does not depend on the clock.
    // The short time keeps the particles close to where they started.
    effect->Step(0.05f);

    engine::GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = scene.CreateGameObject("Buy", canvas->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    // With anchors and pivot at (0, 0), the position is the rectangle's own corner: in canvas
    // units it runs from 30 to 330 in x and from 30 to 180 in y.
    rect->SetAnchors(engine::Vec2(0, 0), engine::Vec2(0, 0), engine::Vec2(0, 0));
    rect->SetAnchoredPosition(engine::Vec2(30, 30));
    rect->SetSizeDelta(engine::Vec2(300, 150));
    go->AddComponent<engine::Image>()->color = Color(0.2f, 0.4f, 1.0f, 1.0f);
    auto* button = go->AddComponent<engine::Button>();

    render::Image image = Render("particles_button.png");
    const Rgba centre = At(image, Vec3(0.0f));
    EXPECT_GT(centre.r, 100) << Describe(centre);
    EXPECT_GT(centre.g, 100) << Describe(centre);
    EXPECT_EQ(renderer_->Stats().particles, 40);
    const engine::UiRect box = rect->ScreenRect();
    const Rgba lively = image.At(static_cast<int>(box.Center().x), static_cast<int>(box.Center().y));
    // 0.2, 0.4 and 1.0 times 255 are 51, 102 and 255: an active button shows its image's colour
    // untinted.
    EXPECT_TRUE(Near(lively, 51, 102, 255, 2)) << Describe(lively);

    button->interactable = false;
    image = Render("particles_button_dimmed.png");
    const Rgba dimmed = image.At(static_cast<int>(box.Center().x), static_cast<int>(box.Center().y));
    // The button has not moved, so the same pixel is read again. Its blue was about 255 before,
    // and falling below 200 shows a clear dimming.
    EXPECT_LT(dimmed.b, 200) << Describe(dimmed);
}

TEST_F(Screenshot, WrittenPicturesArePngFiles) {
    TopDownCamera();
    const render::Image image = Render("empty.png");
    std::ifstream in(HEXHOLD_RENDER_OUTPUT_DIR "/empty.png", std::ios::binary);
    // Zeroed first, so a file that is missing or too short fails the comparison instead of
    // comparing leftover bytes.
    char signature[8] = {};
    in.read(signature, 8);
    // The first byte of a PNG signature is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.At(0, 0), (Rgba{0, 0, 0, 255}));
    // A folder that does not exist and an image without pixels are both answered with false, not
    // with an exception.
    EXPECT_FALSE(render::WritePng("/nonexistent-folder/x.png", image));
    EXPECT_FALSE(render::WritePng(HEXHOLD_RENDER_OUTPUT_DIR "/bad.png", render::Image{}));
}

// A new look is a shader file and a material naming it: the renderer hands the material's parameters to the
// uniforms of the same names, and a parameter one material sets never leaks into the next one drawn.
class ContentShader : public Screenshot {
  protected:
    void SetUp() override {
        Screenshot::SetUp();
        // Installed before the renderer is made, so warnings from its construction are caught as
        // well. Info messages are left out, which lets the tests demand an empty log or an exact
        // number of entries. The text is copied, as the view need not outlast the call.
        previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
            if (level != engine::LogLevel::Info) {
                logged.emplace_back(message);
            }
        });
        render::Renderer::Options options;
        options.shaderFolders = {HEXHOLD_FIXTURES_DIR "/render/shaders",
                                 HEXHOLD_SOURCE_DIR "/content/shaders"};
        // A renderer of its own for each test: one that had already reported a broken shader in an
        // earlier test would stay silent and upset the counts.
        looks = std::make_unique<render::Renderer>(options);
    }
    void TearDown() override {
        // The renderer goes first, while the sink still listens and the suite's GL context still
        // exists. The sink captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        looks.reset();
        engine::Log::SetSink(previousSink_);
        Screenshot::TearDown();
    }
    engine::MeshRenderer* Cell(const char* name, float x, const char* shader) {
        engine::GameObject* go = scene.CreateGameObject(name);
        go->transform()->SetPosition(Vec3(x, 0, 0));
        go->transform()->SetLocalScale(Vec3(0.8f));
        auto* cell = go->AddComponent<engine::MeshRenderer>();
        cell->mesh = "hex";
        // Every cell gets a material of its own here, so parameters set on one do not show on
        // another.
        cell->GetMaterial()->shader = shader;
        return cell;
    }
    // Like Render, but through this fixture's own renderer; the counts of such a frame are in that
    // renderer's Stats, not in the shared one's.
    render::Image Draw(const std::string& keepAs) {
        looks->Render(scene);
        render::Image image = looks->ReadPixels();
        EXPECT_TRUE(render::WritePng(HEXHOLD_RENDER_OUTPUT_DIR "/" + keepAs, image));
        return image;
    }

    std::unique_ptr<render::Renderer> looks;
    std::vector<std::string> logged;

  private:
    engine::Log::Sink previousSink_;
};

TEST_F(ContentShader, NamedParametersReachTheUniformsOfTheSameName) {
    TopDownCamera();
    engine::Material* set = Cell("AllSet", -1.0f, "two_tone")->GetMaterial();
    set->SetColor("_Left", Color(1, 0, 0, 1));
    set->SetColor("_Right", Color(0, 0, 1, 1));
    set->SetFloat("_Lift", 0.0f);
    // Drawn after the first with the same program: _Lift falls back to the file's default, _Right to the
    // material's own colour.
    engine::Material* defaults = Cell("Defaults", 1.0f, "two_tone")->GetMaterial();
    defaults->color = Color(0, 1, 0, 1);
    defaults->SetColor("_Left", Color(0, 0, 0, 1));

    const render::Image image = Draw("content_shader.png");
    // The probes lie 0.3 to either side of each cell's centre: -1.3 and -0.7 for the first cell,
    // 0.7 and 1.3 for the second.
    EXPECT_TRUE(Near(At(image, Vec3(-1.3f, 0, 0)), 255, 0, 0, 2)) << Describe(At(image, Vec3(-1.3f, 0, 0)));
    EXPECT_TRUE(Near(At(image, Vec3(-0.7f, 0, 0)), 0, 0, 255, 2)) << Describe(At(image, Vec3(-0.7f, 0, 0)));
    // The default lift raises 0 to 128 and leaves 255 as it is, so black turns grey here and green
    // turns (128, 255, 128) on the right. A leaked _Lift of 0 would leave this side black, and a
    // leaked _Right would make the other side blue.
    EXPECT_TRUE(Near(At(image, Vec3(0.7f, 0, 0)), 128, 128, 128, 2)) << Describe(At(image, Vec3(0.7f, 0, 0)));
    EXPECT_TRUE(Near(At(image, Vec3(1.3f, 0, 0)), 128, 255, 128, 2)) << Describe(At(image, Vec3(1.3f, 0, 0)));
    EXPECT_EQ(looks->Stats().meshes, 2);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(ContentShader, AShaderThatCannotBeUsedDrawsNothingAndIsReportedOnce) {
    TopDownCamera();
    Cell("Missing", -1.0f, "no_such_look");
    // Names a file by a path that leaves the shader folders. It must be turned down as a name,
    // with a message of its own, and not be looked up.
    Cell("Path", 0.0f, "../materials/hex_cell");
    Cell("Broken", 1.0f, "broken");
    // The first of two frames: a renderer that forgot its failures would report them again in the
    // second.
    Draw("content_shader_unusable.png");
    const render::Image image = Draw("content_shader_unusable.png");
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        EXPECT_TRUE(Near(At(image, Vec3(x, 0, 0)), 0, 0, 0, 1)) << x;
    }
    EXPECT_EQ(looks->Stats().meshes, 0);
    // Has to stop the test, as the lines below read three entries. Their order follows the order
    // in which the cells were made.
    ASSERT_EQ(logged.size(), 3u) << "once each, over two frames";
    EXPECT_NE(logged[0].find("no shader named 'no_such_look'"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("no_such_look.frag"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("'../materials/hex_cell' is not a shader name"), std::string::npos) << logged[1];
    EXPECT_NE(logged[2].find("broken.frag"), std::string::npos) << logged[2];
    EXPECT_NE(logged[2].find("does not compile"), std::string::npos) << logged[2];
}

TEST_F(ContentShader, EveryShippedMaterialFindsItsShader) {
    TopDownCamera();
    engine::Assets::SetContentRoot(HEXHOLD_SOURCE_DIR "/content");
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(HEXHOLD_SOURCE_DIR "/content/materials")) {
        // Assets are named without their extension, so the stem is joined to the folder: a file
        // "x.ext" is loaded as "materials/x".
        const std::string path = "materials/" + entry.path().stem().string();
        auto* cell = Cell(path.c_str(), 0.0f, "lit");
        cell->sharedMaterial = engine::Assets::Load<engine::Material>(path);
        ++count;
    }
    // Uses the suite's renderer, which knows the shipped shader folder alone, so a material cannot
    // pass by finding a shader among the fixtures. The log sink is global and hears this renderer
    // too.
    renderer_->Render(scene);
    // A mesh whose shader cannot be used is not counted, so one bad material makes the numbers
    // differ. The cells all lie on one spot, which does no harm as no pixel is checked.
    EXPECT_EQ(renderer_->Stats().meshes, count);
    EXPECT_TRUE(logged.empty()) << logged.front();
    engine::Assets::UnloadAll();
    // The content root is global and outlives the test, so it is set back for the tests that
    // follow.
    engine::Assets::SetContentRoot("content");
}

}  // namespace
