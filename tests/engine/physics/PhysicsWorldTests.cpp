// The world's bookkeeping: which colliders a query reports, in what order, after which changes, and how long
// the world itself lives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FieldCopy.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Records what the physics world shows a component from its Awake, as a cell looking for its neighbours does.
class AwakeProbe : public Component {
    ENGINE_OBJECT(AwakeProbe, Component)

  public:
    // Takes a snapshot that later changes to the scene don't touch, so a test can look at it
    // afterwards and still see what was visible during Awake.
    void Awake() override { seen = Physics::OverlapSphere(transform()->Position(), 3.0f); }
    std::vector<Collider*> seen;
};
ENGINE_REGISTER(AwakeProbe)

class PhysicsWorldTest : public ::testing::Test {
  protected:
    // The static Physics queries take no scene argument and work on the active one, so it has to
    // be set before a test or an Awake calls them.
    PhysicsWorldTest() { Scene::SetActive(&scene_); }
    ~PhysicsWorldTest() override { Scene::SetActive(nullptr); }

    GameObject* Object(const std::string& name, Vec3 position = Vec3(0), Transform* parent = nullptr) {
        GameObject* go = scene_.CreateGameObject(name, parent);
        // Sets the world position after parenting, so callers give world coordinates even for a
        // child.
        go->transform()->SetPosition(position);
        return go;
    }
    SphereCollider* Sphere(const std::string& name, Vec3 position, float radius = 0.5f,
                           Transform* parent = nullptr) {
        auto* sphere = Object(name, position, parent)->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }
    // Asking for the world creates it when the scene has none. Tests of the world's lifetime
    // therefore check with PhysicsWorld::Find, which doesn't.
    PhysicsWorld& World() { return PhysicsWorld::Of(scene_); }

    // Paths of the colliders' objects, with the collider class when an object has more than one.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (Collider* c : colliders) {
            std::string name = c->gameObject()->Path();
            // The suffix appears just for objects with several colliders, so a plain path stays
            // enough for the rest while component order can still be checked.
            if (c->gameObject()->GetComponents<Collider>().size() > 1) {
                name += ":" + c->GetType().name;
            }
            names.push_back(name);
        }
        return names;
    }
    // The default radius takes in all colliders of the small scenes, which leaves order and
    // activity as what is being tested.
    std::vector<std::string> Near(Vec3 centre, float radius = 100.0f) {
        return Names(World().OverlapSphere(centre, radius));
    }

    Scene scene_;
};

using PathList = std::vector<std::string>;

TEST_F(PhysicsWorldTest, OverlapReturnsHierarchyOrderWhateverTheCreationOrderOrGrid) {
    // A has no collider, so it is absent from the results itself, yet its place in the hierarchy
    // still puts its child ahead of B.
    GameObject* a = Object("A");
    Sphere("B", Vec3(3, 0, 0));
    Sphere("Child", Vec3(-3, 0, 0), 0.5f, a->transform());  // created after B, but before it in the hierarchy
    SphereCollider* c = Sphere("C", Vec3(0, 0, 40));
    scene_.Find("/B")->AddComponent<BoxCollider>();  // a second collider on B: component order
    // At 0.25 a sphere one unit across spans several grid cells, so a collider reported once per
    // cell would show up as a duplicate. At 1000 the grid separates next to nothing. The answer
    // has to be the same list for all three.
    for (float cellSize : {0.25f, 4.0f, 1000.0f}) {
        World().SetCellSize(cellSize);
        EXPECT_EQ(Near(Vec3(0)), (PathList{"/A/Child", "/B:SphereCollider", "/B:BoxCollider", "/C"}))
            << cellSize;
    }

    // Nothing moves in space here, so the result order must follow the hierarchy as it is now, not
    // as it was when the colliders were added or last placed.
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(Near(Vec3(0)), (PathList{"/C", "/A/Child", "/B:SphereCollider", "/B:BoxCollider"}));

    // Moves B two levels down, which changes both its path and its place after Child, while its
    // two colliders keep their component order.
    scene_.Find("/B")->transform()->SetParent(scene_.Find("/A/Child")->transform());
    EXPECT_EQ(Near(Vec3(0)),
              (PathList{"/C", "/A/Child", "/A/Child/B:SphereCollider", "/A/Child/B:BoxCollider"}));
    // The active-scene shortcut answers the same.
    EXPECT_EQ(Names(Physics::OverlapSphere(Vec3(0), 100.0f)), Near(Vec3(0)));
}

TEST_F(PhysicsWorldTest, InactiveObjectsAndDisabledCollidersAreNeitherFoundNorHit) {
    GameObject* parent = Object("Parent");
    SphereCollider* child = Sphere("Child", Vec3(0, 0, 5), 0.5f, parent->transform());
    SphereCollider* behind = Sphere("Behind", Vec3(0, 0, 10));
    SphereCollider* disabled = Sphere("Disabled", Vec3(0, 0, 2));
    // Switches off the component alone; its object stays active. The parent below covers the other
    // way, an inactive ancestor.
    disabled->SetEnabled(false);
    EXPECT_EQ(Near(Vec3(0)), (PathList{"/Parent/Child", "/Behind"}));

    parent->SetActive(false);
    EXPECT_EQ(Near(Vec3(0)), (PathList{"/Behind"}));
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
    // Disabled (entered at 1.5) and Child (at 4.5) both lie on the ray before Behind (at 9.5), so
    // this hit shows that the ray passed through both.
    EXPECT_EQ(hit.collider, behind);

    behind->gameObject()->SetActive(false);
    EXPECT_EQ(Near(Vec3(0)), PathList{});
    EXPECT_FALSE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));

    // Behind stays inactive, so the list has the two that were switched back on, and the ray now
    // stops at the nearer one, Disabled.
    parent->SetActive(true);
    disabled->SetEnabled(true);
    EXPECT_EQ(Near(Vec3(0)), (PathList{"/Parent/Child", "/Disabled"}));
    ASSERT_TRUE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
    EXPECT_EQ(hit.collider, disabled);
    (void)child;
}

TEST_F(PhysicsWorldTest, MovesReparentingAndShapeChangesReachTheNextQuery) {
    GameObject* parent = Object("Parent");
    SphereCollider* s = Sphere("S", Vec3(0), 0.5f, parent->transform());
    // Querying before the move makes the world work out the old pose first, so the next query
    // fails if that pose is kept.
    EXPECT_EQ(Near(Vec3(10, 0, 0), 1.0f), PathList{});

    s->transform()->SetPosition(Vec3(10, 0, 0));
    EXPECT_EQ(Near(Vec3(10, 0, 0), 1.0f), (PathList{"/Parent/S"}));
    EXPECT_EQ(Near(Vec3(0), 1.0f), PathList{});

    // Several moves between two queries: only the last pose counts.
    parent->transform()->SetPosition(Vec3(0, 0, 20));
    parent->transform()->SetPosition(Vec3(0, 0, 50));
    // The parent's (0, 0, 50) plus the child's offset (10, 0, 0). The child itself wasn't touched,
    // so a parent's move has to reach the colliders below it.
    EXPECT_EQ(Near(Vec3(10, 0, 50), 1.0f), (PathList{"/Parent/S"}));
    parent->transform()->SetEulerAngles(Vec3(0, 90, 0));  // the child's +x offset now points along -z
    // The turned offset is (0, 0, -10), giving z = 50 - 10 = 40.
    EXPECT_EQ(Near(Vec3(0, 0, 40), 1.0f), (PathList{"/Parent/S"}));
    EXPECT_EQ(Near(Vec3(10, 0, 50), 1.0f), PathList{});

    GameObject* other = Object("Other", Vec3(100, 0, 0));
    s->transform()->SetParent(other->transform(), false);  // keeps the local offset (10, 0, 0)
    // 100 + 10 along x; the old parent's position and rotation no longer count.
    EXPECT_EQ(Near(Vec3(110, 0, 0), 1.0f), (PathList{"/Other/S"}));

    s->SetRadius(5.0f);
    // The centres are 5.8 apart, within 5 + 1 but well beyond the 0.5 + 1 of the old radius, so a
    // stale shape would miss.
    EXPECT_EQ(Near(Vec3(110, 0, 5.8f), 1.0f), (PathList{"/Other/S"}));
    s->SetCenter(Vec3(0, 30, 0));
    EXPECT_EQ(Near(Vec3(110, 30, 0), 1.0f), (PathList{"/Other/S"}));

    // A write through the field description (an inspector, a loader) is seen too.
    SphereCollider* big = Sphere("Big", Vec3(-500, 0, 0), 20.0f);
    // Copies Big's fields onto S; the callback maps each object reference to itself. The next
    // query needs both the new radius and the reset centre: with radius 20 but the centre still 30
    // up, S would be about 35.8 away, beyond 20 + 1. Big itself is 500 units off on the other side
    // and can't answer instead.
    CopyFields(*big, *s, [](engine::Object* o) { return o; });
    EXPECT_EQ(Near(Vec3(110, 0, 19.5f), 1.0f), (PathList{"/Other/S"}));
}

TEST_F(PhysicsWorldTest, CopiesSeeTheirOwnCollidersFromAwake) {
    // A small level template away from where it will be placed; its copy is built whole before any Awake.
    GameObject* proto = Object("Proto", Vec3(1000, 0, 0));
    for (int i = 0; i < 3; ++i) {
        GameObject* cell =
            Object("Cell" + std::to_string(i), Vec3(1000.0f + 2.0f * i, 0, 0), proto->transform());
        cell->AddComponent<AwakeProbe>();
        Sphere("Collider", Vec3(1000.0f + 2.0f * i, 0, 0), 0.5f, cell->transform());
    }
    // Puts the copied cells at x = 0, 2 and 4. The template stays around x = 1000, out of the
    // probes' reach, so a pointer to one of its colliders in a copy's list would be an error.
    GameObject* level = Instantiate(*proto, Vec3(0), IdentityQuat());
    std::vector<Collider*> copied;
    for (int i = 0; i < 3; ++i) {
        copied.push_back(
            level->FindChild("Cell" + std::to_string(i) + "/Collider")->GetComponent<Collider>());
    }
    // Each copied cell sees the copied colliders within reach, even those of cells awoken after it.
    EXPECT_EQ(level->FindChild("Cell0")->GetComponent<AwakeProbe>()->seen,
              (std::vector<Collider*>{copied[0], copied[1]}));
    EXPECT_EQ(level->FindChild("Cell1")->GetComponent<AwakeProbe>()->seen, copied);
    EXPECT_EQ(level->FindChild("Cell2")->GetComponent<AwakeProbe>()->seen,
              (std::vector<Collider*>{copied[1], copied[2]}));
}

TEST_F(PhysicsWorldTest, WorldLivesExactlyAsLongAsItsScenesColliders) {
    // Counts are compared with this starting value, so worlds that already exist elsewhere don't
    // disturb the test.
    const std::size_t before = PhysicsWorld::WorldCount();
    EXPECT_EQ(PhysicsWorld::Find(scene_), nullptr);
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0), 10.0f).empty()) << "no world, nothing found, none created";
    EXPECT_EQ(PhysicsWorld::WorldCount(), before);

    SphereCollider* s = Sphere("S", Vec3(0));
    ASSERT_NE(PhysicsWorld::Find(scene_), nullptr);
    // The first collider brings the world into being, and the collider refers to that same world.
    EXPECT_EQ(s->World(), PhysicsWorld::Find(scene_));
    {
        // The second scene isn't made active, which shows that a collider registers with the scene
        // of its object and not with the active one.
        Scene other;
        other.CreateGameObject("Elsewhere")->AddComponent<SphereCollider>();
        EXPECT_EQ(PhysicsWorld::WorldCount(), before + 2);
        EXPECT_NE(PhysicsWorld::Find(other), PhysicsWorld::Find(scene_));
        EXPECT_EQ(PhysicsWorld::Of(other).OverlapSphere(Vec3(0), 1.0f).size(), 1u) << "its own collider only";
        EXPECT_EQ(Near(Vec3(0)), (PathList{"/S"}));
    }
    EXPECT_EQ(PhysicsWorld::WorldCount(), before + 1) << "the other scene took its world with it";
    {
        Scene empty;
        // Of creates the world here without any collider, so the removal of a last collider can't
        // be what ends it; the scene's destruction has to.
        PhysicsWorld::Of(empty).SetCellSize(2.0f);  // a world that never gets a collider
        EXPECT_EQ(PhysicsWorld::WorldCount(), before + 2);
    }
    EXPECT_EQ(PhysicsWorld::WorldCount(), before + 1) << "a world without colliders dies with its scene too";

    // A deferred destroy leaves the collider in place until the end of the frame.
    scene_.Destroy(s->gameObject());
    EXPECT_EQ(Near(Vec3(0)), (PathList{"/S"}));
    // The pending destroy is carried out here. It removes the scene's last collider, and the world
    // goes with it although the scene lives on.
    scene_.ProcessPendingDestroys();
    EXPECT_EQ(PhysicsWorld::Find(scene_), nullptr);
    EXPECT_EQ(PhysicsWorld::WorldCount(), before);

    // A build that is abandoned never registers anything.
    {
        // The scope ends with nothing done to complete it, which abandons the build together with
        // the sphere made inside.
        Scene::BuildScope scope(scene_);
        Sphere("Never", Vec3(0));
    }
    EXPECT_EQ(PhysicsWorld::Find(scene_), nullptr);
}

TEST_F(PhysicsWorldTest, RejectsBadQueriesAndSettingsInsteadOfMisbehaving) {
    // The sphere sits on the path of the rays and at the centre of the overlap queries below, so
    // an empty answer comes from the bad argument and not from an empty spot.
    Sphere("S", Vec3(0, 0, 5));
    RaycastHit hit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(World().Raycast(Ray{Vec3(0), Vec3(0)}, hit)) << "zero direction";
    EXPECT_FALSE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, -1.0f, hit)) << "negative reach";
    EXPECT_FALSE(World().Raycast(Ray{Vec3(nan), Vec3(0, 0, 1)}, hit)) << "NaN origin";
    EXPECT_FALSE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, nan, hit)) << "NaN reach";
    EXPECT_TRUE(World().OverlapSphere(Vec3(0, 0, 5), -1.0f).empty());
    EXPECT_TRUE(World().OverlapSphere(Vec3(0, 0, 5), nan).empty());
    EXPECT_TRUE(World().OverlapSphere(Vec3(nan), 1.0f).empty());
    for (float size : {0.0f, -4.0f, nan, inf}) {
        EXPECT_THROW(World().SetCellSize(size), std::invalid_argument) << size;
    }
    // A rejected size must leave the old setting in place, so the check has to come before the
    // assignment.
    EXPECT_EQ(World().CellSize(), PhysicsWorld::kDefaultCellSize);

    // A collider whose pose went bad is skipped, and so is a huge one kept off the grid; neither breaks
    // others.
    SphereCollider* broken = Sphere("Broken", Vec3(0));
    // The sphere was valid at the origin first. Had its old pose been kept, the ray from z = -10
    // would hit it at 9.5, before S at 14.5.
    broken->transform()->SetPosition(Vec3(nan, 0, 0));
    // The top of this sphere is at y = -5000 + 4000 = -1000, so it stays clear of the queries
    // around the origin.
    SphereCollider* huge = Sphere("Huge", Vec3(0, -5000, 0), 4000.0f);
    EXPECT_EQ(Near(Vec3(0, 0, 5), 1.0f), (PathList{"/S"}));
    EXPECT_EQ(Near(Vec3(0, -1500, 0), 1.0f), (PathList{"/Huge"}));
    ASSERT_TRUE(World().Raycast(Ray{Vec3(0, 0, -10), Vec3(0, 0, 1)}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "S");
    ASSERT_TRUE(World().Raycast(Ray{Vec3(0, 0, -10), Vec3(0, -1, 0)}, hit));
    EXPECT_EQ(hit.collider, huge);
    // The ray runs 10 units beside the sphere's axis, where the surface lies about 0.0125 lower
    // than at the top; the wide tolerance takes in that and float rounding at this size.
    EXPECT_NEAR(hit.distance, 1000.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, RaycastTakesTheNearestAndBreaksExactTiesByHierarchyOrder) {
    // Created far to near, so creation order would pick the wrong one.
    for (int z : {30, 20, 10}) {
        Sphere("At" + std::to_string(z), Vec3(0, 0, static_cast<float>(z)));
    }
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "At10");
    // From the other side the farthest sphere becomes the nearest, so neither creation nor
    // hierarchy order can stand in for distance.
    ASSERT_TRUE(World().Raycast(Ray{Vec3(0, 0, 40), Vec3(0, 0, -1)}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "At30");
    // The nearest surface is at 10 - 0.5 = 9.5, just beyond this reach.
    EXPECT_FALSE(World().Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, 9.0f, hit));

    // Two identical spheres: the one first in the hierarchy, here the one created second.
    GameObject* first = Object("First");
    Sphere("Twin", Vec3(0, 50, 0));
    Sphere("Twin", Vec3(0, 50, 0), 0.5f, first->transform());
    // Puts First, and so its child, ahead of the other Twin. The spheres coincide, so the
    // distances are equal and hierarchy order alone decides.
    first->transform()->SetSiblingIndex(0);
    ASSERT_TRUE(World().Raycast(Ray{Vec3(0), Vec3(0, 1, 0)}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Path(), "/First/Twin");
}

// The grid must answer exactly what testing every collider would: random shapes, poses, scales, parents and
// activity, for several cell sizes, before and after moving half of them.
TEST_F(PhysicsWorldTest, GridAnswersMatchTestingEveryCollider) {
    // A fixed seed makes a failing run repeatable with the same build. The expected results are
    // computed from the same scene, so the test doesn't depend on the exact values drawn.
    std::mt19937 rng(1234);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto randomVec = [&](float lo, float hi) {
        return Vec3(uniform(lo, hi), uniform(lo, hi), uniform(lo, hi));
    };
    std::vector<GameObject*> objects;
    for (int i = 0; i < 400; ++i) {
        // From the fifth object on, every fourth one goes under a random earlier object. Parents
        // always exist already, so no cycle can arise, and scales and rotations compound over
        // several levels.
        Transform* parent =
            (!objects.empty() && i % 4 == 0) ? objects[rng() % objects.size()]->transform() : nullptr;
        GameObject* go = scene_.CreateGameObject("O" + std::to_string(i), parent);
        go->transform()->SetLocalPosition(Vec3(uniform(-60, 60), uniform(-5, 5), uniform(-60, 60)));
        go->transform()->SetLocalEulerAngles(randomVec(0, 360));
        go->transform()->SetLocalScale(randomVec(0.5f, 1.5f));
        // Picks objects 7, 157 and 307, whose shapes get to be hundreds of units across. These
        // numbers miss both the parenting above and the switching off below, so the giants take
        // part in all rounds.
        const bool giant = i % 150 == 7;
        switch (rng() % 3) {
            case 0:
                go->AddComponent<SphereCollider>()->SetRadius(giant ? 200.0f : uniform(0.1f, 3));
                break;
            case 1:
                go->AddComponent<BoxCollider>()->SetSize(giant ? Vec3(300) : randomVec(0.1f, 4));
                break;
            default: {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->SetDirection(static_cast<int>(rng() % 3));
                capsule->SetRadius(uniform(0.1f, 1.5f));
                // Heights from 0 up also cover capsules shorter than twice their radius, which
                // turn into spheres.
                capsule->SetHeight(giant ? 400.0f : uniform(0.0f, 6));
                break;
            }
        }
        go->GetComponent<Collider>()->SetCenter(randomVec(-1, 1));
        // One object in ten is deactivated, which also hides whatever is parented below it, and
        // another one in ten has just its collider disabled.
        if (i % 10 == 3) {
            go->SetActive(false);
        } else if (i % 10 == 6) {
            go->GetComponent<Collider>()->SetEnabled(false);
        }
        objects.push_back(go);
    }

    // Compares the world with a plain loop over all colliders, for overlaps and for rays. The
    // ASSERTs leave this lambda only, so after a mismatch the later rounds still run.
    auto expectAgreement = [&](const std::string& when) {
        std::vector<Collider*> everyCollider;
        // Gathered anew on each call, since reparenting changes the order, and the comparisons
        // below depend on it. Inactive colliders are filtered out by hand.
        for (Collider* c : scene_.FindObjectsOfType<Collider>(true)) {
            if (c->IsActiveAndEnabled()) {
                everyCollider.push_back(c);
            }
        }
        // A generator of its own, seeded afresh, asks the same 300 questions in each round and
        // leaves the sequence that places the objects undisturbed.
        std::mt19937 queries(99);
        auto q = [&queries](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(queries);
        };
        for (int i = 0; i < 300; ++i) {
            const Vec3 centre(q(-80, 80), q(-10, 10), q(-80, 80));
            const float radius = q(0, 12);
            std::vector<Collider*> expected;
            for (Collider* c : everyCollider) {
                // Uses the shape test directly, without the grid. What is checked is which
                // colliders the world considers and in what order, not the geometry itself.
                if (OverlapsSphere(c->ComputeWorldShape(), centre, radius)) {
                    expected.push_back(c);
                }
            }
            ASSERT_EQ(World().OverlapSphere(centre, radius), expected) << when << ", sphere " << i;

            const Vec3 origin(q(-90, 90), q(-30, 30), q(-90, 90));
            const Vec3 direction = glm::normalize(Vec3(q(-1, 1), q(-0.3f, 0.3f), q(-1, 1)));
            // Every third ray is unbounded, so the grid walk also has to end where no collider is
            // left to meet.
            const float reach = i % 3 == 0 ? std::numeric_limits<float>::infinity() : q(1, 150);
            Collider* nearest = nullptr;
            float nearestDistance = reach;
            for (Collider* c : everyCollider) {
                float d = 0;
                Vec3 n;
                // The best distance so far serves as the reach for the next shape. The strict
                // comparison keeps the earlier collider on a tie, matching the hierarchy rule; the
                // null check lets the first hit count even when it lies exactly at the reach.
                if (RaycastShape(c->ComputeWorldShape(), origin, direction, nearestDistance, d, n) &&
                    (nearest == nullptr || d < nearestDistance)) {
                    nearest = c;
                    nearestDistance = d;
                }
            }
            RaycastHit hit;
            const bool found = World().Raycast(Ray{origin, direction}, reach, hit);
            // A miss is compared as a null collider, so a hit on one side and a miss on the other
            // also fails.
            ASSERT_EQ(found ? hit.collider : nullptr, nearest) << when << ", ray " << i;
            if (found) {
                // The world normalises the direction again, which may move the last bits.
                EXPECT_NEAR(hit.distance, nearestDistance, 1e-4f * std::max(1.0f, nearestDistance));
            }
        }
    };

    for (float cellSize : {1.0f, 4.0f, 16.0f}) {
        // Changes the grid with the colliders already in it, so they all have to be found again
        // under the new cell size.
        World().SetCellSize(cellSize);
        expectAgreement("cell size " + std::to_string(cellSize));
    }
    // Moves the even-numbered objects and rescales every third of those. Children of a moved
    // object move along, odd-numbered ones included, and the cell size stays at 16 from the loop
    // above.
    for (std::size_t i = 0; i < objects.size(); i += 2) {
        objects[i]->transform()->SetLocalPosition(Vec3(uniform(-60, 60), uniform(-5, 5), uniform(-60, 60)));
        if (i % 6 == 0) {
            objects[i]->transform()->SetLocalScale(randomVec(0.5f, 2.0f));
        }
    }
    // Objects 1 and 5 were both created without a parent, so this can't form a cycle. Together
    // with the sibling change below it alters the hierarchy order that the last round has to
    // follow.
    objects[5]->transform()->SetParent(objects[1]->transform());
    objects[9]->transform()->SetSiblingIndex(0);
    expectAgreement("after moves");
}

}  // namespace
}  // namespace engine
