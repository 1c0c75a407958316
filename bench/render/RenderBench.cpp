// One frame of a small board (49 cells with towers and count labels, a drag line, a particle burst, a UI with
// a few buttons) with and without rendering, offscreen at the default portrait window size. Rendering waits
// for the GPU (glFinish) so the time includes drawing, not only issuing the calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/HexLayout.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/TextLabel.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/SdlWindow.h"
#include "render/GL.h"
#include "render/Renderer.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr int kRows = 7;
constexpr int kColumns = 7;
// Neighbouring cells of circumradius 2.5 touch at sqrt(3) * 2.5.
constexpr float kSpacing = HexLayout::kCellSpacing;

// Builds the whole scene inside one BuildScope and commits it at the end. The renderers keep the
// addresses of both materials, so the materials must outlive the scene.
void BuildBoard(engine::Scene& scene, engine::Material& cellMaterial, engine::Material& towerMaterial) {
    engine::Scene::BuildScope scope(scene);
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    cameraObject->transform()->SetPosition(Vec3(13, 30, -12));
    cameraObject->transform()->SetEulerAngles(Vec3(55, 0, 0));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 20.0f;

    engine::GameObject* level = scene.CreateGameObject("Level");
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            engine::GameObject* cell = scene.CreateGameObject("Cell", level->transform());
            // Odd rows move half a spacing to the side, which puts each of their cells between two
            // cells of the row before: row 1, column 0 lies at x = kSpacing / 2.
            const float shift = (r % 2 != 0) ? kSpacing * 0.5f : 0.0f;
            cell->transform()->SetPosition(Vec3(static_cast<float>(c) * kSpacing + shift, 0.0f,
                                                static_cast<float>(r) * HexLayout::kRowStep));
            cell->transform()->SetLocalScale(Vec3(2.45f));
            auto* surface = cell->AddComponent<engine::MeshRenderer>();
            surface->mesh = "hex";
            surface->sharedMaterial = &cellMaterial;
            // Spreads the cells over the values -4 to 4, so the board does not draw in one uniform
            // state: row 2, column 6 gives 8 % 9 - 4 = 4, and row 3, column 6 wraps round to -4.
            surface->GetMaterial()->SetFloat("_Treshold", static_cast<float>((r + c) % 9) - 4.0f);
            surface->GetMaterial()->SetFloat("_Rotation_Degrees", static_cast<float>(60 * c));

            engine::GameObject* tower = scene.CreateGameObject("Tower", cell->transform());
            auto* model = tower->AddComponent<engine::MeshRenderer>();
            // Cycles through three meshes. A row has 7 cells and 7 % 3 = 1, so each row starts one
            // mesh later than the row before: cell 7, the first of row 1, gets tower_1.
            model->mesh = "tower_" + std::to_string((r * kColumns + c) % 3);
            model->sharedMaterial = &towerMaterial;

            engine::GameObject* label = scene.CreateGameObject("Count", cell->transform());
            // Local to the cell, whose scale of 2.45 applies here too: the label ends up 2.94
            // units above the cell and 1.47 towards negative z.
            label->transform()->SetLocalPosition(Vec3(0.0f, 1.2f, -0.6f));
            auto* text = label->AddComponent<engine::TextLabel>();
            text->text = std::to_string(r * kColumns + c);
            text->fontSize = 12.0f;
        }
    }
    auto* line = scene.CreateGameObject("DragLine")->AddComponent<engine::LineRenderer>();
    line->positions = {Vec3(0, 1, 0), Vec3(10, 1, 8), Vec3(11, 1, 9)};
    line->width = 0.6f;
    auto* burst = scene.CreateGameObject("Burst")->AddComponent<engine::ParticleEffect>();
    burst->count = 60;
    burst->lifetime = 1e9f;  // stays for the whole run
    burst->Play();

    engine::GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* button = scene.CreateGameObject("Button", canvas->transform());
        auto* rect = button->AddComponent<engine::RectTransform>();
        rect->SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
        // Steps of 220 with a height of 180 leave a gap of 40 between buttons; the last one sits
        // at 100 + 660 = 760.
        rect->SetAnchoredPosition(Vec2(0.0f, 100.0f + 220.0f * static_cast<float>(i)));
        rect->SetSizeDelta(Vec2(600.0f, 180.0f));
        button->AddComponent<engine::Image>()->color = Color(0.2f, 0.7f, 0.3f, 1.0f);
        button->AddComponent<engine::Button>();
        engine::GameObject* caption = scene.CreateGameObject("Label", button->transform());
        auto* captionRect = caption->AddComponent<engine::RectTransform>();
        // Anchors from 0 to 1 with a zero size delta stretch the caption over the whole button.
        captionRect->SetAnchors(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f));
        captionRect->SetSizeDelta(Vec2(0.0f));
        auto* captionText = caption->AddComponent<engine::TextLabel>();
        captionText->text = "Upgrade " + std::to_string(i + 1);
        captionText->fontSize = 80.0f;
        captionText->color = Color(0.05f, 0.05f, 0.05f, 1.0f);
    }
    scope.Commit();
}

// Both benchmarks build this same rig, window and renderer included, so the difference between
// their times comes from the rendering done in the frame.
struct Rig {
    Rig() {
        // The last argument 0 keeps a driver already set in the environment. This has to run
        // before the window is created, because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlWindow::Options options;
        // With vsync on, a frame could wait for the display and the time would measure the refresh
        // rate.
        options.vsync = false;
        window = std::make_unique<platform::SdlWindow>(options);
        render::Renderer::Options renderOptions;
        renderOptions.shaderFolders = {HEXHOLD_SOURCE_DIR "/content/shaders"};
        renderer = std::make_unique<render::Renderer>(renderOptions);
        runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{});
        cellMaterial.shader = "hex_cell";
        cellMaterial.SetColor("_FirstColor", Color(0.8f, 0.2f, 0.2f, 1.0f));
        cellMaterial.SetColor("_SecondColor", Color(0.2f, 0.3f, 0.9f, 1.0f));
        BuildBoard(runtime->GetScene(), cellMaterial, towerMaterial);
    }
    // The runtime goes first, while the materials its scene points to and the renderer its frame
    // callback uses still exist. The renderer goes before the window, so its GL resources are
    // released while the window is still there.
    ~Rig() {
        runtime.reset();
        renderer.reset();
        window.reset();
    }

    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<render::Renderer> renderer;
    engine::Material cellMaterial;
    engine::Material towerMaterial;
    std::unique_ptr<engine::Runtime> runtime;
};

void FrameWithoutRendering(benchmark::State& state) {
    Rig rig;
    // One frame before the loop keeps first-frame work out of the timing.
    rig.runtime->RunFrame();
    for (auto _ : state) {
        rig.runtime->RunFrame();
    }
}
BENCHMARK(FrameWithoutRendering)->Unit(benchmark::kMicrosecond);

void FrameWithRendering(benchmark::State& state) {
    Rig rig;
    // The callback holds rig by reference, which works because rig owns the runtime that calls it.
    rig.runtime->SetRenderer([&rig](engine::Scene& scene) {
        rig.renderer->Render(scene);
        glFinish();
    });
    rig.runtime->RunFrame();
    for (auto _ : state) {
        rig.runtime->RunFrame();
    }
    // Read once after the loop. Plain counters are reported as they are, not divided by the number
    // of iterations.
    const render::RenderStats& stats = rig.renderer->Stats();
    state.counters["meshes"] = stats.meshes;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["labels"] = stats.worldLabels + stats.uiLabels;
}
BENCHMARK(FrameWithRendering)->Unit(benchmark::kMicrosecond);

}  // namespace
