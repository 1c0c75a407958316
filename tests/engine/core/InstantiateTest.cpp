/*
 * Checks how Instantiate copies a subtree and how a BuildScope takes back what was made in it.
 * Linker holds one field for each kind of reference or value, and its Awake logs how many probes
 * below it were attached at that moment. The tests fill an original, clear the log, copy, and then
 * compare the copy's fields and log entries with what they expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"

namespace hexhold_test {

// Originals write here as well when they wake, so a test clears the log just before it copies.
std::vector<std::string>& CopyLog() {
    static std::vector<std::string> log;
    return log;
}

// Stands in for a collider: it only counts as present once attached.
class Probe : public engine::Component {
    ENGINE_OBJECT(Probe, engine::Component)

  public:
    bool attached = false;
    void OnAttach() override { attached = true; }
};
ENGINE_REGISTER(Probe)

class Linker : public engine::Component {
    ENGINE_OBJECT(Linker, engine::Component)

  public:
    engine::GameObject* child = nullptr;
    engine::Transform* outside = nullptr;
    Probe* probe = nullptr;
    std::vector<Probe*> probes;
    std::int32_t count = 0;
    std::string label;
    std::int32_t runtimeOnly = 0;

    // Names the fields for the engine, the base class's first. The copy takes its values from the
    // fields listed here, but one marked kRuntime keeps its initial value: runtimeOnly is 99 in
    // the original and 0 in the copy.
    void Describe(engine::Fields& f) override {
        Component::Describe(f);
        f.Field("child", child);
        f.Field("outside", outside);
        f.Field("probe", probe);
        f.Field("probes", probes);
        f.Field("count", count);
        f.Field("label", label);
        f.Field("runtimeOnly", runtimeOnly, engine::kRuntime);
    }
    void Awake() override {
        int seen = 0;
        // Passing true counts probes on inactive objects too, so the number depends on attachment
        // alone.
        for (Probe* p : gameObject()->GetComponentsInChildren<Probe>(true)) {
            seen += p->attached ? 1 : 0;
        }
        CopyLog().push_back(gameObject()->Name() + " awake, attached probes " + std::to_string(seen));
    }
};
ENGINE_REGISTER(Linker)

namespace {

using engine::GameObject;
using engine::Scene;

TEST(Instantiate, ReferencesInsideTheCopyPointIntoTheCopy) {
    Scene scene;
    GameObject* world = scene.CreateGameObject("world");
    GameObject* original = scene.CreateGameObject("cell");
    GameObject* child = scene.CreateGameObject("collider", original->transform());
    Probe* probe = child->AddComponent<Probe>();
    auto* linker = original->AddComponent<Linker>();
    linker->child = child;
    linker->outside = world->transform();
    linker->probe = probe;
    // The null entry checks that a list keeps its length and its gaps when its references are
    // redirected.
    linker->probes = {probe, nullptr};
    linker->count = 7;
    linker->label = "hex";
    linker->runtimeOnly = 99;

    CopyLog().clear();
    GameObject* copy = engine::Instantiate(*original, engine::Vec3(3, 0, 4), engine::IdentityQuat());
    auto* copied = copy->GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->child, copy->FindChild("collider"));
    EXPECT_EQ(copied->probe, copy->FindChild("collider")->GetComponent<Probe>());
    ASSERT_EQ(copied->probes.size(), 2u);
    EXPECT_EQ(copied->probes[0], copied->probe);
    EXPECT_EQ(copied->probes[1], nullptr);
    EXPECT_EQ(copied->outside, world->transform()) << "references outside the copied subtree are kept";
    EXPECT_EQ(copied->count, 7);
    EXPECT_EQ(copied->label, "hex");
    EXPECT_EQ(copied->runtimeOnly, 0) << "run-time fields are not copied";
    EXPECT_FLOAT_EQ(copy->transform()->Position().x, 3.0f);
    // Everything of the copy was attached before its Awake ran.
    EXPECT_EQ(CopyLog(), (std::vector<std::string>{"cell awake, attached probes 1"}));
}

TEST(Instantiate, InactiveOriginalGivesInactiveCopyThatWakesOnActivation) {
    Scene scene;
    GameObject* original = scene.CreateGameObject("unit");
    original->SetActive(false);
    original->AddComponent<Linker>();
    CopyLog().clear();
    GameObject* copy = engine::Instantiate(*original);
    // The copy takes over the inactive flag, so its Awake is held back until SetActive(true).
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(CopyLog().empty());
    copy->SetActive(true);
    EXPECT_EQ(CopyLog(), (std::vector<std::string>{"unit awake, attached probes 0"}));
}

TEST(Instantiate, AbandonedBuildLeavesNothingBehind) {
    Scene scene;
    GameObject* keep = scene.CreateGameObject("keep");
    {
        // When scope is destroyed at the closing brace, everything made during its life is taken
        // back.
        Scene::BuildScope scope(scene);
        GameObject* a = scene.CreateGameObject("a");
        scene.CreateGameObject("b", a->transform())->AddComponent<Linker>();
        // keep is older than the scope, so only the added component may go and keep itself has to
        // stay.
        keep->AddComponent<Probe>();
    }
    ASSERT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(scene.Roots()[0].get(), keep);
    EXPECT_EQ(keep->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(scene.FindObjectsOfType<Linker>(true).empty());
}

}  // namespace
}  // namespace hexhold_test
