// Renders the shipped cell template once per owner, in each palette of the shipped configuration, with a
// two-digit count, and measures the picture's pixels as a player's eye would: the count against what lies
// right around its glyphs (WCAG contrast), and the owners' colours against each other as a red-green
// colour-blind eye sees them (Machado, Oliveira and Fernandes 2009, full severity).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "model/EHexType.h"
#include "model/GameConfig.h"
#include "render/OffscreenRenderTest.h"
#include "render/Renderer.h"
#include "support/PictureChecks.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;
using hexhold_test::OffscreenRenderTest;
using Rgb = std::array<float, 3>;
using Matrix = std::array<Rgb, 3>;

constexpr int kWidth = OffscreenRenderTest::kWidth;
constexpr int kHeight = OffscreenRenderTest::kHeight;
// Cells side by side along x, one cell template (circumradius 2.5) apart and then some, seen from above at
// about the size a phone shows them.
constexpr float kSpacing = 5.5f;
// CIE 1976 colour difference that reads as another colour at a glance.
constexpr float kApart = 25.0f;
const std::array<EHexType, 5> kOwners{EHexType::purchased, EHexType::player, EHexType::enemy,
                                      EHexType::enemy_1, EHexType::enemy_2};

float Linear(float srgb) {
    return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

Rgb LinearOf(render::Rgba p) {
    return {Linear(p.r / 255.0f), Linear(p.g / 255.0f), Linear(p.b / 255.0f)};
}

Rgb Apply(const Matrix& m, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0f, 1.0f);
    }
    return out;
}

// CIE L*a*b* (D65) of a linear RGB colour, for colour differences as an eye judges them.
Rgb Lab(const Rgb& c) {
    const float x = (0.4124f * c[0] + 0.3576f * c[1] + 0.1805f * c[2]) / 0.95047f;
    const float y = 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
    const float z = (0.0193f * c[0] + 0.1192f * c[1] + 0.9505f * c[2]) / 1.08883f;
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

float DeltaE(const Rgb& a, const Rgb& b) {
    const Rgb la = Lab(a), lb = Lab(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                          {0.114503f, 0.786281f, 0.099216f},
                          {-0.003882f, -0.048116f, 1.051998f}}};
const Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                            {0.280085f, 0.672501f, 0.047413f},
                            {-0.011820f, 0.042940f, 0.968881f}}};

struct Board {
    render::Image image;
    std::vector<Vec3> cells;
};

class OwnerColours : public OffscreenRenderTest {
  protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        fs::create_directories(HEXHOLD_TEST_OUTPUT_DIR);
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot(fs::path(HEXHOLD_SOURCE_DIR) / "content");
        config = engine::Assets::Load<GameConfig>("config/game_config");
        ASSERT_NE(config, nullptr);
    }
    void TearDown() override {
        OffscreenRenderTest::TearDown();
        scene.Clear(true);
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot("content");
    }

    // One cell per owner in `colorBlind`'s palette, each showing "88"; `outlined` false takes the counts'
    // outline away, to show what the measurement catches.
    Board Render(bool colorBlind, bool outlined) {
        scene.Clear(true);
        Board board;
        const auto* cellTemplate = engine::Assets::LoadPrefab("prefabs/hex_cell");
        for (std::size_t i = 0; i < kOwners.size(); ++i) {
            const Vec3 at((static_cast<float>(i) - 2.0f) * kSpacing, 0.0f, 0.0f);
            engine::GameObject* cell =
                engine::Instantiate(*cellTemplate, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            engine::Material* material = cell->GetComponent<engine::MeshRenderer>()->GetMaterial();
            const Color color = config->OwnerColor(kOwners[i], colorBlind);
            material->color = color;
            material->SetColor("_FirstColor", color);
            material->SetColor("_SecondColor", color);
            auto* count = cell->FindChild("Count")->GetComponent<engine::TextLabel>();
            count->SetText("88");
            if (!outlined) {
                count->outlineWidth = 0.0f;
            }
            board.cells.push_back(count->transform()->Position());
        }
        engine::GameObject* eye = scene.CreateGameObject("Camera");
        eye->SetTag(engine::Camera::kMainCameraTag);
        eye->transform()->SetPosition(Vec3(0.0f, 60.0f, 0.0f));
        eye->transform()->SetEulerAngles(Vec3(90, 0, 0));
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 3.0f * kSpacing * kHeight / kWidth;
        camera->backgroundColor = Color(0.1f, 0.12f, 0.16f, 1.0f);
        renderer_->Render(scene);
        board.image = renderer_->ReadPixels();
        for (Vec3& c : board.cells) {
            c = camera->WorldToScreenPoint(c);
        }
        return board;
    }

    // The count's glyphs against what lies right around them (the median of what is beside the glyphs, so
    // the blended pixels along their edges do not decide).
    static float CountContrast(const render::Image& image, Vec3 label) {
        return hexhold_test::WhiteTextContrast(image, engine::Vec2(label.x, label.y), 22);
    }

    // A cell's own colour, read off its surface beside the count.
    static Rgb Surface(const render::Image& image, Vec3 label) {
        return LinearOf(image.At(static_cast<int>(label.x), static_cast<int>(label.y) + 25));
    }

    const GameConfig* config = nullptr;
};

TEST_F(OwnerColours, CountsStandOutOnEveryOwnerInBothPalettes) {
    for (const bool colorBlind : {false, true}) {
        const Board board = Render(colorBlind, true);
        const std::string file = std::string(HEXHOLD_TEST_OUTPUT_DIR) + "/owner_counts" +
                                 (colorBlind ? "_colour_blind" : "") + ".png";
        EXPECT_TRUE(render::WritePng(file, board.image)) << file;
        for (std::size_t i = 0; i < kOwners.size(); ++i) {
            EXPECT_GE(CountContrast(board.image, board.cells[i]), 4.5f)
                << "owner " << static_cast<int>(kOwners[i]) << (colorBlind ? ", colour-blind palette" : "");
        }
    }
}

TEST_F(OwnerColours, WithoutTheOutlineWhiteCountsFadeIntoLightOwners) {
    // The measurement itself: bare white on the yellow owner is well under the mark.
    const Board board = Render(false, false);
    const std::size_t yellow = 4;
    EXPECT_LT(CountContrast(board.image, board.cells[yellow]), 3.0f);
}

TEST_F(OwnerColours, TheColourBlindPaletteKeepsOwnersApartUnderRedGreenBlindness) {
    // The smallest colour difference between any two of the four owners (a free slot also differs by having
    // no count and no tower).
    const auto closest = [&](bool colorBlind, const Matrix& eye) {
        const Board board = Render(colorBlind, true);
        float least = 1e9f;
        for (std::size_t a = 1; a < kOwners.size(); ++a) {
            for (std::size_t b = a + 1; b < kOwners.size(); ++b) {
                least = std::min(least, DeltaE(Apply(eye, Surface(board.image, board.cells[a])),
                                               Apply(eye, Surface(board.image, board.cells[b]))));
            }
        }
        return least;
    };
    // About 25 units of difference reads as a different colour at a glance.
    for (const Matrix* eye : {&kNormal, &kProtanopia, &kDeuteranopia}) {
        EXPECT_GE(closest(true, *eye), kApart);
    }
    // The usual palette is the one this palette is for: its red and green owners come together.
    EXPECT_LT(closest(false, kDeuteranopia), kApart);
}

}  // namespace
