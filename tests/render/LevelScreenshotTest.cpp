// Renders every shipped level template as it comes out of its file (no game systems: holes and free slots
// look as the template makes them) from a camera looking straight down at the whole board, keeps the
// pictures in the build folder for a look, and checks that the cells are drawn where they lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "render/OffscreenRenderTest.h"
#include "render/Renderer.h"
#include "support/ShippedLevels.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec3;
using render::Rgba;

using hexhold_test::OffscreenRenderTest;
constexpr int kWidth = OffscreenRenderTest::kWidth;
constexpr int kHeight = OffscreenRenderTest::kHeight;
// World units: a cell's hexagon reaches 2.5 from its centre; the picture keeps a little more around the
// board.
constexpr float kCellRadius = 2.5f;
constexpr float kMargin = kCellRadius + 1.5f;
const Color kBackground(0.02f, 0.02f, 0.08f, 1.0f);

using hexhold_test::ShippedLevels;

bool IsBackground(Rgba p) {
    const auto near = [](int channel, float value) {
        return std::abs(channel - static_cast<int>(std::lround(value * 255.0f))) <= 12;
    };
    return near(p.r, kBackground.x) && near(p.g, kBackground.y) && near(p.b, kBackground.z);
}

class LevelScreenshot : public OffscreenRenderTest, public ::testing::WithParamInterface<std::string> {
  protected:
    static void SetUpTestSuite() {
        OffscreenRenderTest::SetUpTestSuite();
        fs::create_directories(HEXHOLD_TEST_OUTPUT_DIR);
    }

    void SetUp() override {
        OffscreenRenderTest::SetUp();
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot(fs::path(HEXHOLD_SOURCE_DIR) / "content");
    }
    void TearDown() override {
        OffscreenRenderTest::TearDown();
        scene.Clear(true);
        engine::Assets::UnloadAll();
        engine::Assets::SetContentRoot("content");
    }

    // An orthographic camera straight above the middle of [lo, hi] (XZ), the lens just wide and tall enough
    // for it. Screen up is world +z.
    void CameraOver(Vec3 lo, Vec3 hi) {
        engine::GameObject* go = scene.CreateGameObject("Camera");
        go->SetTag(engine::Camera::kMainCameraTag);
        const Vec3 centre = (lo + hi) * 0.5f;
        go->transform()->SetPosition(Vec3(centre.x, 60.0f, centre.z));
        go->transform()->SetEulerAngles(Vec3(90, 0, 0));
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographic = true;
        const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
        camera->orthographicSize = std::max((hi.z - lo.z) * 0.5f, (hi.x - lo.x) * 0.5f / aspect);
        camera->backgroundColor = kBackground;
    }
};

TEST_P(LevelScreenshot, TheWholeBoardIsDrawnWhereItsCellsLie) {
    const std::string level = GetParam();
    engine::GameObject* placed = engine::Instantiate(*engine::Assets::LoadPrefab(level));
    // Cells are the template's children made from the cell template; the tutorial spots carry nothing.
    std::vector<Vec3> cells;
    for (int i = 0; i < placed->transform()->ChildCount(); ++i) {
        engine::Transform* child = placed->transform()->GetChild(i);
        if (child->gameObject()->FindChild("Collider") != nullptr) {
            cells.push_back(child->Position());
        }
    }
    ASSERT_FALSE(cells.empty()) << level;
    Vec3 lo = cells.front(), hi = cells.front();
    for (const Vec3& c : cells) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    lo -= Vec3(kMargin, 0.0f, kMargin);
    hi += Vec3(kMargin, 0.0f, kMargin);
    CameraOver(lo, hi);

    renderer_->Render(scene);
    const render::Image image = renderer_->ReadPixels();
    const std::string file = fs::path(level).filename().string() + ".png";
    EXPECT_TRUE(render::WritePng(std::string(HEXHOLD_TEST_OUTPUT_DIR) + "/" + file, image)) << file;
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // Every cell covers its centre and points well inside its hexagon (the inner circle is 2.17 across).
    const engine::Camera* camera = engine::Camera::Main(scene);
    const std::vector<Vec3> offsets{Vec3(0.0f), Vec3(1.4f, 0, 0), Vec3(-1.4f, 0, 0), Vec3(0, 0, 1.4f),
                                    Vec3(0, 0, -1.4f)};
    int misses = 0;
    for (const Vec3& c : cells) {
        for (const Vec3& offset : offsets) {
            const Vec3 screen = camera->WorldToScreenPoint(c + offset);
            const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
            ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                << level << ": cell at " << c.x << ", " << c.z << " falls off the picture";
            if (IsBackground(image.At(x, y))) {
                ++misses;
                ADD_FAILURE() << level << ": nothing drawn at " << (c + offset).x << ", " << (c + offset).z
                              << " (pixel " << x << ", " << y << ")";
                if (misses > 5) {
                    return;
                }
            }
        }
    }
    // Beyond the board's margin there is only the background: the board sits where it was placed.
    const Vec3 outside[] = {Vec3(lo.x + 0.5f, 0, lo.z + 0.5f), Vec3(hi.x - 0.5f, 0, hi.z - 0.5f)};
    for (const Vec3& p : outside) {
        const Vec3 screen = camera->WorldToScreenPoint(p);
        EXPECT_TRUE(IsBackground(image.At(static_cast<int>(screen.x), static_cast<int>(screen.y))))
            << level << ": something drawn outside the board at " << p.x << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Content, LevelScreenshot, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).filename().string();
                         });

}  // namespace
