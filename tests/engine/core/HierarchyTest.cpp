/*
 * Exercises the scene tree through its public calls: query order, lookups, world transforms,
 * destruction, weak references and refused component types. The component classes before the tests
 * act as probes: their hooks record what they saw in public fields or in one shared log, and the
 * test reads that afterwards. Deferred destruction takes two calls, Destroy and then
 * ProcessPendingDestroys. Several tests go on reading dead objects through raw pointers, which
 * works only until CollectGarbage, so that call comes after those reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"

namespace hexhold_test {

// A plain interface with no ENGINE_OBJECT and no registration, so a query for it has to find
// components through their C++ base class.
class ITagged {
  public:
    virtual ~ITagged() = default;
};

class Marker : public engine::Component, public ITagged {
    ENGINE_OBJECT(Marker, engine::Component)

  public:
    int value = 0;
};
ENGINE_REGISTER(Marker)

class AbstractPart : public engine::Component {
    ENGINE_OBJECT(AbstractPart, engine::Component)

  public:
    // Pure, so no instance of this class can exist. The class is registered all the same, which
    // lets the last test ask for it by its run-time type and expect a refusal.
    virtual int Kind() const = 0;
};
ENGINE_REGISTER(AbstractPart)

class SubMarker : public Marker {
    // Adds nothing to Marker: a query for Marker counts it as well, while a query for SubMarker
    // leaves plain markers out.
    ENGINE_OBJECT(SubMarker, Marker)
};
ENGINE_REGISTER(SubMarker)

// On one root, sees the scene from the middle of the end-of-frame destroys.
class DestroyProbe : public engine::Component {
    ENGINE_OBJECT(DestroyProbe, engine::Component)

  public:
    // Both pointers have to be set before the object is destroyed, since OnDestroy uses them
    // without a null check.
    engine::GameObject* indexOf = nullptr;
    engine::GameObject* move = nullptr;
    // Starts at a value other than the expected 3, so a hook that did not run fails the
    // comparison.
    int seenIndex = -2;
    bool sawGone = false;
    void OnDestroy() override {
        seenIndex = indexOf->transform()->GetSiblingIndex();
        sawGone = GetScene()->Find("r1") == nullptr;
        // Reorders the roots while the destroys are still under way. With r0 r2 r3 r4 r5 left,
        // index 2 puts r5 in front of r3; once r3 has gone too, r0 r2 r5 r4 remain.
        move->transform()->SetSiblingIndex(2);
    }
};
ENGINE_REGISTER(DestroyProbe)

// Logs its teardown hooks; OnDestroy may destroy another object at once.
std::vector<std::string>& TeardownLog() {
    // Shared by both logging components, so their entries stand in the order in which the hooks
    // ran. It outlives every scene, so a test has to clear it before relying on its contents.
    static std::vector<std::string> log;
    return log;
}

class ChainDestroyer : public engine::Component {
    ENGINE_OBJECT(ChainDestroyer, engine::Component)

  public:
    // Null means that the hook only logs.
    engine::GameObject* alsoDestroy = nullptr;
    void OnDestroy() override {
        // Logged before the nested destroy, so this entry precedes those that the nested call
        // adds.
        TeardownLog().push_back("OnDestroy " + gameObject()->Name());
        if (alsoDestroy != nullptr) {
            GetScene()->DestroyImmediate(alsoDestroy);
        }
    }
};
ENGINE_REGISTER(ChainDestroyer)

// Overrides nothing itself: its OnDestroy is its base's.
class InheritedDestroyer : public ChainDestroyer {
    ENGINE_OBJECT(InheritedDestroyer, ChainDestroyer)
};
ENGINE_REGISTER(InheritedDestroyer)

class DetachLogger : public engine::Component {
    ENGINE_OBJECT(DetachLogger, engine::Component)

  public:
    // Reads the owner's name, so the link to the game object still has to hold when this hook
    // runs.
    void OnDetach() override { TeardownLog().push_back("OnDetach " + gameObject()->Name()); }
};
ENGINE_REGISTER(DetachLogger)

class TransformWatcher : public engine::Component {
    ENGINE_OBJECT(TransformWatcher, engine::Component)

  public:
    // Counts up and is not reset, so it can be compared with the number of moves made so far.
    int told = 0;
    void Awake() override { WatchTransform(); }
    void OnTransformChanged() override { ++told; }
};
ENGINE_REGISTER(TransformWatcher)

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// Gives one name per component, not per object: an object with two matching components appears
// twice.
std::vector<std::string> Names(const std::vector<Marker*>& markers) {
    std::vector<std::string> out;
    for (auto* m : markers) {
        out.push_back(m->gameObject()->Name());
    }
    return out;
}

// The tree is a with children a1 and a2, a2 with child a2x, and b as a second root. The expected
// order is depth first, each parent before its children.
TEST(Hierarchy, QueriesReturnHierarchyOrderAndSkipInactiveSubtrees) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    GameObject* a1 = scene.CreateGameObject("a1", a->transform());
    GameObject* a2 = scene.CreateGameObject("a2", a->transform());
    GameObject* a2x = scene.CreateGameObject("a2x", a2->transform());
    GameObject* b = scene.CreateGameObject("b");
    for (GameObject* go : {b, a2x, a1, a, a2}) {  // component creation order must not matter
        go->AddComponent<Marker>();
    }
    // b now has a Marker and a SubMarker, and the latter is a Marker too. That is why b is listed
    // twice and the full count is six.
    b->AddComponent<SubMarker>();

    EXPECT_EQ(Names(scene.FindObjectsOfType<Marker>()),
              (std::vector<std::string>{"a", "a1", "a2", "a2x", "b", "b"}));

    // Only a2's own flag changes. a2x becomes inactive through its parent while its own flag stays
    // set.
    a2->SetActive(false);
    EXPECT_FALSE(a2x->ActiveInHierarchy());
    EXPECT_TRUE(a2x->ActiveSelf());
    EXPECT_EQ(Names(scene.FindObjectsOfType<Marker>()), (std::vector<std::string>{"a", "a1", "b", "b"}));
    // Passing true takes in inactive objects: the four matches above plus those on a2 and a2x.
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 6u);
    // Interfaces and base classes count.
    EXPECT_EQ(scene.FindObjectsOfType<ITagged>().size(), 4u);
    EXPECT_EQ(scene.FindObjectsOfType<SubMarker>().size(), 1u);
    // The search includes the object it starts from: a and a1 count here, and with true a2 and a2x
    // join them.
    EXPECT_EQ(a->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 4u);
    // The upward search also begins at the object itself, so a2x's own marker is found before
    // a2's, although a2x is inactive at this point.
    EXPECT_EQ(a2x->GetComponentInParent<Marker>(), a2x->GetComponent<Marker>());
}

TEST(Hierarchy, FindByPathNameAndTag) {
    Scene scene;
    GameObject* canvas = scene.CreateGameObject("Canvas");
    GameObject* top = scene.CreateGameObject("Top", canvas->transform());
    GameObject* label = scene.CreateGameObject("LevelText", top->transform());
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->SetTag("MainCamera");

    // A leading slash makes the text a path from a root, while a bare name is matched at any
    // depth.
    EXPECT_EQ(scene.Find("/Canvas/Top/LevelText"), label);
    EXPECT_EQ(scene.Find("LevelText"), label);
    EXPECT_EQ(scene.Find("/Canvas/Nope"), nullptr);
    // This path is relative to canvas and leaves out its name.
    EXPECT_EQ(canvas->FindChild("Top/LevelText"), label);
    EXPECT_EQ(label->Path(), "/Canvas/Top/LevelText");
    EXPECT_EQ(scene.FindWithTag("MainCamera"), cam);
    top->SetActive(false);
    EXPECT_EQ(scene.Find("LevelText"), nullptr) << "name search sees active objects only";
    EXPECT_EQ(scene.Find("/Canvas/Top/LevelText"), label) << "paths reach inactive objects";
}

TEST(Hierarchy, WorldTransformsFollowParents) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("parent");
    GameObject* child = scene.CreateGameObject("child", parent->transform());
    child->transform()->SetLocalPosition(Vec3(0, 0, 1));
    parent->transform()->SetPosition(Vec3(10, 0, 0));
    parent->transform()->SetLocalEulerAngles(Vec3(0, 90, 0));
    parent->transform()->SetLocalScale(Vec3(2));

    // The local offset (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0)
    // and moved by the parent's (10, 0, 0), which gives (12, 0, 0).
    const Vec3 p = child->transform()->Position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);  // +z turned towards +x, scaled by 2
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(child->transform()->Forward().x, 1.0f, 1e-5f);

    // Moving the parent moves the cached child world position too.
    parent->transform()->SetPosition(Vec3(0, 5, 0));
    EXPECT_NEAR(child->transform()->Position().y, 5.0f, 1e-4f);

    // Reparenting keeps the world pose by default, and not when asked.
    const Vec3 before = child->transform()->Position();
    child->transform()->SetParent(nullptr);
    EXPECT_NEAR(glm::distance(child->transform()->Position(), before), 0.0f, 1e-4f);
    // With false the local values stay as they are. As a root the child's local position was its
    // world position, so the same numbers are now read relative to the parent and the world pose
    // changes.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(glm::distance(child->transform()->LocalPosition(), before), 0.0f, 1e-4f);
    // The child is under the parent again, so this request would close a loop and has to be
    // refused.
    EXPECT_THROW(parent->transform()->SetParent(child->transform()), std::invalid_argument);
}

TEST(Hierarchy, LookAtYawGrowsClockwiseFromPlusZ) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("probe");
    struct Case {
        Vec3 target;
        float yaw;
    };
    // The comparison does not wrap, so the range matters: a target along -x must read as 270, not
    // -90, and one along +z as 0, not 360.
    for (const Case& c : {Case{{0, 0, 5}, 0.0f}, Case{{5, 0, 0}, 90.0f}, Case{{0, 0, -5}, 180.0f},
                          Case{{-5, 0, 0}, 270.0f}}) {
        go->transform()->LookAt(c.target);
        EXPECT_NEAR(go->transform()->EulerAngles().y, c.yaw, 1e-3f) << c.target.x << "," << c.target.z;
    }
}

TEST(Hierarchy, DestroyImmediateRunsOnDestroyAndKeepsMemoryUntilCollected) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("root");
    GameObject* child = scene.CreateGameObject("child", root->transform());
    auto* marker = child->AddComponent<Marker>();
    const engine::WeakRef<Marker> weak(marker);
    scene.DestroyImmediate(root);
    // The raw pointer may still be read because the memory is kept until CollectGarbage. The weak
    // reference already reads null, since it follows the object's life and not its memory.
    EXPECT_FALSE(marker->IsAlive());
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_TRUE(scene.Roots().empty());
    EXPECT_TRUE(scene.FindObjectsOfType<Marker>(true).empty());
    scene.CollectGarbage();
}

TEST(Hierarchy, AReusedLiveSlotDoesNotRevivePastWeakReferences) {
    Scene scene;
    GameObject* first = scene.CreateGameObject("first");
    const engine::WeakRef<GameObject> toFirst(first);
    scene.DestroyImmediate(first);
    scene.CollectGarbage();
    // The next object takes the freed table entry; the old reference must still read as gone.
    GameObject* second = scene.CreateGameObject("second");
    EXPECT_EQ(toFirst.Get(), nullptr);
    EXPECT_EQ(engine::WeakRef<GameObject>(second).Get(), second);
    // Compares the references themselves: two that were made for different objects must stay
    // unequal even when both objects had the same table entry.
    EXPECT_FALSE(toFirst == engine::WeakRef<GameObject>(second));
}

TEST(Hierarchy, DeferredDestroyWaitsForProcessing) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("go");
    auto* marker = go->AddComponent<Marker>();
    scene.Destroy(marker);
    EXPECT_TRUE(marker->IsAlive());
    scene.ProcessPendingDestroys();
    EXPECT_FALSE(marker->IsAlive());
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
    // The transform cannot be taken off its object: the request throws.
    EXPECT_THROW(scene.DestroyImmediate(go->transform()), std::invalid_argument);
}

TEST(Hierarchy, RootsDestroyedInOneFrameLeaveTogetherAndHooksSeeOnlyTheLiveOnes) {
    Scene scene;
    std::vector<GameObject*> r;
    for (int i = 0; i < 6; ++i) {
        r.push_back(scene.CreateGameObject("r" + std::to_string(i)));
    }
    auto* probe = r[3]->AddComponent<DestroyProbe>();
    probe->indexOf = r[4];
    probe->move = r[5];
    // The order of these two calls matters, since the probe on r3 expects r1 to be dead already
    // when its own hook runs.
    scene.Destroy(r[1]);
    scene.Destroy(r[3]);
    scene.ProcessPendingDestroys();

    // When r3 is told, r1 is dead: it no longer counts among the siblings nor is found by name.
    EXPECT_EQ(probe->seenIndex, 3);  // r0 r2 r3 r4
    EXPECT_TRUE(probe->sawGone);
    std::vector<std::string> names;
    for (const auto& root : scene.Roots()) {
        names.push_back(root->Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"r0", "r2", "r5", "r4"}));
    // The stored index has to agree with the order in Roots after two removals and one move.
    EXPECT_EQ(r[4]->transform()->GetSiblingIndex(), 3);
    scene.CollectGarbage();
}

// The end-of-frame destroys kill a root whose OnDestroy kills another root at once, whose own OnDestroy (an
// inherited one) asks for the first again: every hook runs once, in order, and both whole trees die.
TEST(Hierarchy, AnOnDestroyThatDestroysMoreKillsEveryTreeOnce) {
    Scene scene;
    TeardownLog().clear();
    GameObject* a = scene.CreateGameObject("a");
    GameObject* a1 = scene.CreateGameObject("a1", a->transform());
    GameObject* a2 = scene.CreateGameObject("a2", a->transform());
    GameObject* b = scene.CreateGameObject("b");
    GameObject* b1 = scene.CreateGameObject("b1", b->transform());
    GameObject* b2 = scene.CreateGameObject("b2", b1->transform());
    GameObject* keep = scene.CreateGameObject("keep");
    a1->AddComponent<ChainDestroyer>()->alsoDestroy = b;
    a2->AddComponent<DetachLogger>();
    b1->AddComponent<InheritedDestroyer>()->alsoDestroy = a;
    b2->AddComponent<DetachLogger>();
    const std::vector<GameObject*> doomed{a, a1, a2, b, b1, b2};

    scene.Destroy(a);
    scene.ProcessPendingDestroys();
    // a1's hook logs and destroys b at once. There b1 logs and asks for a, which is already dying,
    // so nothing is repeated. b's tree is finished, b2's OnDetach included, before a's tree goes
    // on to a2.
    EXPECT_EQ(TeardownLog(),
              (std::vector<std::string>{"OnDestroy a1", "OnDestroy b1", "OnDetach b2", "OnDetach a2"}));
    for (GameObject* go : doomed) {
        EXPECT_FALSE(go->IsAlive()) << go->Name();
        // Names and component lists of dead objects are read here, so CollectGarbage has to stay
        // below this loop.
        for (const auto& c : go->Components()) {
            EXPECT_FALSE(c->IsAlive()) << go->Name() << " " << c->GetType().name;
        }
    }
    ASSERT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(scene.Roots()[0].get(), keep);
    scene.CollectGarbage();
}

// The cases use signed zeros, huge values, infinities and NaN because plain arithmetic alters
// them: -0 plus +0 gives +0, and infinity times 0 gives NaN. A shortcut for roots would show such
// differences.
TEST(Hierarchy, ARootsPositionIsExactlyItsMatrixColumn) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    const Case cases[] = {
        {{1.5f, -2.25f, 3e7f}, {0, 0, 0}, {1, 1, 1}},
        {{-0.0f, 0.0f, -0.0f}, {10, 200, -30}, {2.5f, 2.5f, 2.5f}},
        {{-1e-38f, -0.0f, 3e38f}, {0, 90, 0}, {-1, 0, 4}},
        {{3e38f, 3e38f, -0.0f}, {0, 30, 0}, {1, 1, 1}},  // finite, though the floats' sum overflows
        {{inf, 1, 2}, {0, 45, 0}, {1, 1, 1}},
        {{nan, 1, 2}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 0, 0}, {inf, 1, 1}},
        {{1, 2, 3}, {nan, 0, 0}, {1, 1, 1}},
    };
    Scene scene;
    for (const Case& c : cases) {
        // Each case gets a new root, so no cached value carries over from the case before.
        engine::Transform* t = scene.CreateGameObject("root")->transform();
        t->SetLocalScale(c.scale);
        t->SetLocalEulerAngles(c.euler);
        t->SetLocalPosition(c.position);
        // Asked before LocalToWorld, so the answer cannot lean on a matrix built by that call.
        const Vec3 asked = t->Position();
        const Vec3 column(t->LocalToWorld()[3]);
        for (int i = 0; i < 3; ++i) {
            // Any NaN matches a NaN, since the bits inside it may differ and a byte comparison
            // would be too strict.
            if (std::isnan(column[i])) {
                EXPECT_TRUE(std::isnan(asked[i])) << i;
            } else {
                // Bit for bit: the sign of a zero reaches state hashes.
                EXPECT_EQ(std::memcmp(&asked[i], &column[i], sizeof(float)), 0)
                    << i << ": " << asked[i] << " vs " << column[i] << " from " << c.position[i];
            }
        }
    }
}

TEST(Hierarchy, AWatcherHearsOfEveryMoveBetweenReads) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("root");
    auto* watcher = root->AddComponent<TransformWatcher>();
    root->transform()->LocalToWorld();  // built: from here on every move is a change from built to stale
    for (int i = 1; i <= 3; ++i) {
        root->transform()->SetPosition(Vec3(static_cast<float>(i), 0, 0));
        // This read also builds the transform again. Without it the next move would find it
        // already stale, and the count could fall behind.
        EXPECT_EQ(root->transform()->Position().x, static_cast<float>(i));
        EXPECT_EQ(watcher->told, i);
    }
}

TEST(Hierarchy, AbstractOrNonComponentClassesCannotBeAdded) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("go");
    EXPECT_THROW(go->AddComponent(AbstractPart::StaticType()), std::invalid_argument);
    EXPECT_THROW(go->AddComponent(engine::GameObject::StaticType()), std::invalid_argument);
    // A new object already has one component, so a count of 1 shows that neither refused call left
    // anything attached.
    EXPECT_EQ(go->Components().size(), 1u);
}

}  // namespace
}  // namespace hexhold_test
