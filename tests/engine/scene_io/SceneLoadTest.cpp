// Loading the fixture scene: objects, every field kind, references, assets and template instances.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentTest.h"
#include "engine/scene_io/JsonFieldWriter.h"
#include "engine/scene_io/SceneLoader.h"

namespace scene_io_test {
namespace {

using engine::Assets;
using engine::GameObject;
using engine::Vec3;

// Loads the basic scene before each test, so the tests only read the result through Find() and
// Get(). The hook log already holds the Awake calls of that load when a test begins.
class SceneLoad : public ContentTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the load below uses the fixture's scene.
        ContentTest::SetUp();
        engine::LoadSceneFile(scene(), "scenes/basic");
    }
};

::testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
    // Compares by distance, since directions computed from a rotation carry rounding errors that
    // an exact comparison would reject.
    if (glm::length(actual - expected) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

TEST_F(SceneLoad, BuildsObjectsInFileOrderWithTheirPoseTagsAndChildren) {
    // The full list pins both the number and the order of the roots. Instances without a name of
    // their own in the scene appear under the template's name, as Cell does.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"World", "UI", "CellA", "Cell", "TowerCell", "Pair"}));
    GameObject* world = Find("/World");
    EXPECT_EQ(world->Tag(), "Respawn");
    EXPECT_EQ(world->transform()->LocalPosition(), Vec3(1, 2, 3));
    EXPECT_TRUE(Near(world->transform()->Forward(), Vec3(1, 0, 0)));  // yaw 90 turns +z towards +x
    EXPECT_EQ(world->transform()->LocalScale(), Vec3(2, 2, 2));
    ASSERT_EQ(world->Children().size(), 2u);
    // Hidden is switched off itself, while Deep is inactive through its parent; the two queries
    // tell these cases apart.
    EXPECT_FALSE(Find("/World/Hidden")->ActiveSelf());
    EXPECT_FALSE(Find("/World/Hidden/Deep")->ActiveInHierarchy());
    EXPECT_EQ(scene().FindWithTag("Label"), Find("/UI/Top/Label"));
    EXPECT_EQ(Find("/UI")->Name(), "UI");
    EXPECT_EQ(Find("/UI")->Components().size(), 1u);  // just its Transform
}

TEST_F(SceneLoad, ReadsEveryFieldKind) {
    const auto* e = Get<Everything>("/World");
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -12);
    EXPECT_FLOAT_EQ(e->ratio, 0.25f);
    EXPECT_EQ(e->label, "hello");
    EXPECT_EQ(e->offset, engine::Vec2(1, 2));
    EXPECT_EQ(e->target, Vec3(1, 2, 3));
    EXPECT_EQ(e->weights, engine::Vec4(1, 2, 3, 4));
    // The alpha is 128 of 255, about 0.502. The comparison is exact, so the loader has to arrive
    // at the very same float.
    EXPECT_EQ(e->tint, engine::Color(1, 0, 0, 128 / 255.0f));
    // A quaternion stores the sine and cosine of half the angle. Both are 0.7071 at 45 degrees, so
    // z and w together mean a turn of 90 degrees about z.
    EXPECT_FLOAT_EQ(e->spin.z, 0.70710677f);
    EXPECT_FLOAT_EQ(e->spin.w, 0.70710677f);
    EXPECT_EQ(e->kind, ECellKind::enemy);
    EXPECT_EQ(e->numbers, (std::vector<std::int32_t>{4, 5}));
    ASSERT_EQ(e->waves.size(), 2u);
    EXPECT_EQ(e->waves[0].hp, 1);
    EXPECT_EQ(e->waves[1].levels, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(e->stats.hp, 10);
    EXPECT_FLOAT_EQ(e->stats.speed, 4.0f);
    EXPECT_EQ(e->runtimeCounter, 0);
}

TEST_F(SceneLoad, ResolvesObjectComponentInterfaceAssetAndTemplateReferences) {
    const auto* e = Get<Everything>("/World");
    GameObject* label = Find("/UI/Top/Label");
    EXPECT_EQ(e->other, label);
    EXPECT_EQ(e->anchor, Find("/UI/Top")->transform());
    EXPECT_EQ(e->marker, label->GetComponent<Marker>());
    // Without "component", a component field takes the first component it accepts.
    ASSERT_EQ(e->markers.size(), 2u);
    EXPECT_EQ(e->markers[0], label->GetComponent<Marker>());
    // A null entry keeps its place in the list, so the size stays 2 and the entries do not shift.
    EXPECT_EQ(e->markers[1], nullptr);
    // The field holds an interface pointer, which may differ in address from the component that
    // implements it. The cast makes the expected side a pointer of the same type.
    EXPECT_EQ(e->focus, static_cast<ITarget*>(label->GetComponent<Targetable>()));
    // Comparing pointers is enough, because loading the same path again gives the same shared
    // asset.
    EXPECT_EQ(e->config, Assets::Load<TestConfig>("config/test_config"));
    EXPECT_EQ(e->config->cellPrefab, Assets::LoadPrefab("prefabs/cell"));
    // A template may refer to itself through a field (a spawner of its own kind).
    ASSERT_NE(e->spawn, nullptr);
    EXPECT_EQ(e->spawn->Path(), "prefabs/spawner");
    // References to objects in an inactive subtree resolve too.
    EXPECT_EQ(Get<AwakeProbe>("/World/Shown")->peer, Find("/World/Hidden/Deep"));
}

TEST_F(SceneLoad, AwakeRunsInHierarchyOrderWithReferencesResolvedAndSkipsInactiveObjects) {
    // The expected order is taken from a walk over the loaded scene, so it follows the hierarchy
    // without repeating the fixture's contents here.
    std::vector<std::string> expected;
    scene().Walk([&](GameObject* go) {
        if (!go->ActiveSelf()) {
            // Returning false keeps the walk out of this subtree. Checking ActiveSelf is therefore
            // enough: an object below an inactive parent is never reached.
            return false;
        }
        if (go->GetComponent<AwakeProbe>() != nullptr) {
            expected.push_back("Awake " + go->Path());
        }
        return true;
    });
    EXPECT_EQ(HookLog(), expected);
    // Pins the first entry by name, so the test does not rest on two computed lists agreeing with
    // each other.
    EXPECT_EQ(expected.front(), "Awake /World/Shown");
    EXPECT_TRUE(Get<AwakeProbe>("/World/Shown")->peerSetAtAwake);
    EXPECT_TRUE(Get<AwakeProbe>("/CellA")->peerSetAtAwake);
    EXPECT_TRUE(Get<AwakeProbe>("/CellA/Collider")->peerSetAtAwake);

    // Clears the calls of the load, so the log then shows only what the activation causes.
    HookLog().clear();
    // Awake was put off for the inactive subtree, not dropped: switching on the parent wakes Deep,
    // and nothing that was already awake wakes again.
    Find("/World/Hidden")->SetActive(true);
    EXPECT_EQ(HookLog(), std::vector<std::string>{"Awake /World/Hidden/Deep"});
}

TEST_F(SceneLoad, TemplateInstancesTakeTheirOverridesAndPointIntoThemselves) {
    GameObject* cell = Find("/CellA");
    EXPECT_EQ(cell->transform()->LocalPosition(), Vec3(10, 0, 5));  // the instance's pose wins
    const auto* e = cell->GetComponent<Everything>();
    EXPECT_EQ(e->count, 42);
    EXPECT_EQ(e->label, "cell");
    EXPECT_EQ(e->stats.hp, 9);                            // record merged: hp from the scene...
    EXPECT_FLOAT_EQ(e->stats.speed, 2.0f);                // ...speed from the template
    EXPECT_EQ(e->numbers, std::vector<std::int32_t>{7});  // lists are replaced whole
    EXPECT_EQ(Get<Marker>("/CellA/Collider")->id, 77);
    EXPECT_EQ(Get<Marker>("/CellA/Model/Tower")->id, 88);

    // These references were written in the template, yet they must lead to this instance's own
    // objects.
    EXPECT_EQ(e->other, Find("/CellA/Model/Tower"));
    EXPECT_EQ(e->anchor, cell->transform());
    EXPECT_EQ(e->marker, Get<Marker>("/CellA/Collider"));
    ASSERT_EQ(e->markers.size(), 2u);
    EXPECT_EQ(e->markers[0], Get<Marker>("/CellA/Model/Tower"));
    EXPECT_EQ(Get<AwakeProbe>("/CellA")->sibling, e);
    EXPECT_EQ(Get<AwakeProbe>("/CellA/Collider")->peer, cell);

    // The second instance keeps the template's name and values, and its references stay inside it.
    GameObject* plain = Find("/Cell");
    // This instance is inactive, which must not keep its fields and references from being set.
    EXPECT_FALSE(plain->ActiveSelf());
    EXPECT_EQ(plain->transform()->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(plain->GetComponent<Everything>()->count, 1);
    EXPECT_EQ(plain->GetComponent<Everything>()->other, Find("/Cell/Model/Tower"));
    EXPECT_EQ(Get<Marker>("/Cell/Collider")->id, 2);
}

TEST_F(SceneLoad, VariantsAndNestedInstancesResolvePathsInTheFileThatWroteThem) {
    // tower_cell.json is an instance of cell.json with an extra child; its "Flag" path starts at its own
    // root.
    GameObject* tower = Find("/TowerCell");
    std::vector<std::string> children;
    for (const auto& child : tower->Children()) {
        children.push_back(child->Name());
    }
    // The variant's extra child comes after the children taken over from the cell template.
    EXPECT_EQ(children, (std::vector<std::string>{"Model", "Collider", "Flag"}));
    const auto* e = tower->GetComponent<Everything>();
    EXPECT_EQ(e->label, "tower");
    EXPECT_EQ(e->marker, Get<Marker>("/TowerCell/Flag"));
    EXPECT_EQ(e->other, Find("/UI"));  // set by the scene, an absolute path

    // pair.json places two cells; "Right" in its set means Pair/Right, not a child of the cell.
    EXPECT_EQ(Get<Everything>("/Pair/Left")->other, Find("/Pair/Right"));
    // Left points across to its sibling, while Right still points at its own tower, so each
    // instance resolves its reference separately.
    EXPECT_EQ(Get<Everything>("/Pair/Right")->other, Find("/Pair/Right/Model/Tower"));
    EXPECT_EQ(Find("/Pair/Right")->transform()->LocalPosition(), Vec3(4, 0, 0));
    EXPECT_EQ(Get<Marker>("/Pair/Right/Model/Tower")->id, 40);  // pair.json's set
    EXPECT_EQ(Get<Marker>("/Pair/Right/Collider")->id, 50);     // the scene's set, through two templates
    // Left keeps the 2 that a plain cell has, so the override meant for Right has not leaked into
    // the shared template.
    EXPECT_EQ(Get<Marker>("/Pair/Left/Collider")->id, 2);
}

TEST_F(SceneLoad, AssetsAreSharedAcrossLoads) {
    // Takes the pointer from the first scene, which stays alive while the second is loaded; equal
    // pointers then prove sharing, where equal contents would not.
    auto* config = Get<Everything>("/World")->config;
    engine::Scene other;
    engine::LoadSceneFile(other, "scenes/basic");
    EXPECT_EQ(other.Find("/World")->GetComponent<Everything>()->config, config);
    EXPECT_EQ(other.Find("/World")->GetComponent<Everything>()->spawn, Get<Everything>("/World")->spawn);
}

TEST_F(SceneLoad, WrittenObjectsLoadBackToTheSameFields) {
    const engine::JsonFieldWriter writer;
    // UI is written along with World because World refers to objects below it; without UI those
    // absolute paths would not resolve on loading. The inner braces become a JSON array, since
    // their elements are objects and not pairs of key and value.
    const nlohmann::json document = {
        {"objects", {writer.WriteObject(*Find("/World")), writer.WriteObject(*Find("/UI"))}}};
    // A reference to an object is written as its path alone, while one to a component also names
    // the class, so the right component is found again on that object.
    EXPECT_EQ(document["objects"][0]["components"][0]["other"], nlohmann::json({{"ref", "/UI/Top/Label"}}));
    EXPECT_EQ(document["objects"][0]["components"][0]["marker"],
              nlohmann::json({{"ref", "/UI/Top/Label"}, {"component", "Marker"}}));

    engine::Scene copy;
    engine::LoadSceneJson(copy, document, "written.json");
    GameObject* world = copy.Find("/World");
    // The references in the two scenes are different pointers, so the components are compared in
    // written form, where they turn into equal paths.
    EXPECT_EQ(writer.Write(*world->GetComponent<Everything>()), writer.Write(*Get<Everything>("/World")));
    EXPECT_TRUE(Near(world->transform()->Forward(), Vec3(1, 0, 0)));
    EXPECT_FALSE(copy.Find("/World/Hidden")->ActiveSelf());

    // Inside a template's subtree, references can be written relative to its root.
    const nlohmann::json relative =
        engine::JsonFieldWriter({Find("/CellA"), false}).Write(*Get<Everything>("/CellA"));
    // The path starts below the given root: Model/Tower instead of /CellA/Model/Tower. A reference
    // to the root itself, as in the next check, is written as a dot.
    EXPECT_EQ(relative["other"], nlohmann::json({{"ref", "Model/Tower"}}));
    EXPECT_EQ(relative["anchor"], nlohmann::json({{"ref", "."}}));
}

}  // namespace
}  // namespace scene_io_test
