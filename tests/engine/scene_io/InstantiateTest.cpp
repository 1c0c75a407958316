// Instantiate of a template at run time: each copy is self-contained, woken in hierarchy order, placed as
// asked.
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/scene_io/SceneLoader.h"

namespace scene_io_test {
namespace {

using engine::Assets;
using engine::GameObject;
using engine::Vec3;

// Adds nothing to ContentTest and only gives these tests a suite name of their own; scene(),
// HookLog() and ExpectContentError() come in through ContentTest.h.
class InstantiateTemplate : public ContentTest {};

TEST_F(InstantiateTemplate, EachCopyPointsIntoItselfAndWakesInHierarchyOrderWithReferencesSet) {
    const engine::Prefab& cell = *Assets::LoadPrefab("prefabs/cell");
    GameObject* left = scene().CreateGameObject("Left");
    GameObject* right = scene().CreateGameObject("Right");

    // The two copies get different parents so that their paths differ in the hook log, which would
    // otherwise not tell one Cell from the other.
    GameObject* a = engine::Instantiate(cell, Vec3(1, 0, 0), engine::IdentityQuat(), left->transform());
    GameObject* b = engine::Instantiate(cell, Vec3(2, 0, 0), engine::IdentityQuat(), right->transform());
    ASSERT_NE(a, b);
    // Comparing the whole log checks three things at once: Awake runs before Instantiate returns,
    // parents wake before children, and the first copy is finished before the second starts.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Awake /Left/Cell", "Awake /Left/Cell/Collider",
                                                   "Awake /Right/Cell", "Awake /Right/Cell/Collider"}));
    // FindChild searches from the copy itself, so a reference still aimed at the template or at
    // the other copy fails here.
    for (GameObject* copy : {a, b}) {
        const auto* e = copy->GetComponent<Everything>();
        EXPECT_EQ(e->other, copy->FindChild("Model/Tower"));
        EXPECT_EQ(e->anchor, copy->transform());
        EXPECT_EQ(e->marker, copy->FindChild("Collider")->GetComponent<Marker>());
        EXPECT_EQ(e->markers[0], copy->FindChild("Model/Tower")->GetComponent<Marker>());
        EXPECT_EQ(e->markers[1], copy->FindChild("Collider")->GetComponent<Marker>());
        EXPECT_EQ(e->stats.hp, 3);
        const auto* probe = copy->GetComponent<AwakeProbe>();
        EXPECT_TRUE(probe->peerSetAtAwake);
        EXPECT_EQ(probe->sibling, e);
        EXPECT_TRUE(copy->FindChild("Collider")->GetComponent<AwakeProbe>()->peerSetAtAwake);
    }
    EXPECT_EQ(b->transform()->Position(), Vec3(2, 0, 0));
}

TEST_F(InstantiateTemplate, PlacesTheCopyAtAWorldPoseOrKeepsTheTemplatesOwn) {
    const engine::Prefab& cell = *Assets::LoadPrefab("prefabs/cell");
    GameObject* parent = scene().CreateGameObject("Parent");
    // The parent is moved and turned so that world and local poses differ. Were (3, 4, 5) taken as
    // local, the yaw of 90 would make it (5, 4, -3) and the copy would end up at (15, 4, -3).
    parent->transform()->SetLocalPosition(Vec3(10, 0, 0));
    parent->transform()->SetLocalEulerAngles(Vec3(0, 90, 0));

    const engine::Quat yaw = engine::QuatFromEuler(Vec3(0, 45, 0));
    GameObject* placed = engine::Instantiate(cell, Vec3(3, 4, 5), yaw, parent->transform());
    EXPECT_LT(glm::length(placed->transform()->Position() - Vec3(3, 4, 5)), 1e-4f);
    // A quaternion and its negation are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows a difference of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(placed->transform()->Rotation(), yaw)), 0.9999f);
    EXPECT_EQ(placed->Parent(), parent);

    // With no pose and no parent given, the copy becomes a root and keeps the position written in
    // the template.
    GameObject* own = engine::Instantiate(cell);
    EXPECT_EQ(own->Parent(), nullptr);
    EXPECT_EQ(own->transform()->LocalPosition(), Vec3(0, 1, 0));
}

TEST_F(InstantiateTemplate, VariantsAndTemplatesReachedThroughFieldsInstantiateToo) {
    const auto* config = Assets::Load<TestConfig>("config/test_config");
    GameObject* cell = engine::Instantiate(*config->cellPrefab);
    EXPECT_EQ(cell->Name(), "Cell");

    GameObject* tower = engine::Instantiate(*Assets::LoadPrefab("prefabs/tower_cell"));
    EXPECT_EQ(tower->Name(), "TowerCell");
    EXPECT_EQ(tower->GetComponent<Everything>()->marker, tower->FindChild("Flag")->GetComponent<Marker>());

    // Left refers to its sibling Right, so the reference leaves the nested instance but must stay
    // inside this copy of the pair.
    GameObject* pair = engine::Instantiate(*Assets::LoadPrefab("prefabs/pair"));
    EXPECT_EQ(pair->FindChild("Left")->GetComponent<Everything>()->other, pair->FindChild("Right"));
}

TEST_F(InstantiateTemplate, AbsolutePathsResolveInTheTargetSceneAndAMissingOneLeavesNothing) {
    const engine::Prefab& needsUi = *Assets::LoadPrefab("prefabs/needs_ui");
    // The scene is still empty, so the template's absolute path has nothing to find. The location
    // starts at components[0] because a template file holds the object itself, with no objects
    // array around it.
    const engine::ContentError error = ExpectContentError([&] { engine::Instantiate(needsUi); });
    EXPECT_EQ(error.File(), "prefabs/needs_ui.json");
    EXPECT_EQ(error.Location(), "components[0].anchor");
    EXPECT_TRUE(RootNames().empty());

    engine::LoadSceneFile(scene(), "scenes/basic");
    // The same Prefab is used again after its failure, so a failed copy must not spoil it once the
    // scene has the object it needs.
    GameObject* copy = engine::Instantiate(needsUi);
    EXPECT_EQ(copy->GetComponent<Everything>()->anchor, Find("/UI/Top")->transform());
}

}  // namespace
}  // namespace scene_io_test
