// The screenshot scene loads through the content files as a designer writes them: materials by asset path,
// shaders and alignments by name, parameter lists as records.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/SceneLoader.h"

namespace {

TEST(RenderFixture, MaterialsAndLabelsLoadFromContent) {
    engine::Assets::UnloadAll();
    engine::Assets::SetContentRoot(HEXHOLD_FIXTURES_DIR "/render");
    {
        // The inner block ends the scene before the last UnloadAll, so no component is left
        // pointing at a material that has been unloaded.
        engine::Scene scene;
        engine::LoadSceneFile(scene, "scenes/screenshot");
        auto* cell = scene.Find("/Board/CellFromLeft")->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->mesh, "hex");
        const engine::Material* material = cell->DrawMaterial();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->shader, "hex_cell");
        EXPECT_FLOAT_EQ(material->GetFloat("_Rotation_Degrees"), 60.0f);
        // The fallback of 4 differs from the expected 0 on purpose: a parameter missing from the
        // file would come back as 4 and fail.
        EXPECT_FLOAT_EQ(material->GetFloat("_Treshold", 4.0f), 0.0f);
        // The third channel, 0xe0 = 224, is about 0.878 as a float. The tolerance is smaller than
        // one 8-bit step (about 0.0039), so a neighbouring value would not pass.
        EXPECT_NEAR(material->GetColor("_SecondColor").z, 0xe0 / 255.0f, 1e-3f);

        auto* label = scene.Find("/Board/CountLabel")->GetComponent<engine::TextLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, "42");
        EXPECT_EQ(label->alignment, engine::TextAlignment::Center);
        auto* line = scene.Find("/Board/DragLine")->GetComponent<engine::LineRenderer>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->PositionCount(), 2);
    }
    engine::Assets::UnloadAll();
}

}  // namespace
