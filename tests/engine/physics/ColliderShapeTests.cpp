// Each collider shape in world space: how the object's scale sizes it, and where rays enter it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Checks collider geometry by building one small scene per table row and asking the physics world
// about it. A row's build function places its objects through Object, and the test then queries
// PhysicsWorld::Of(scene_), so scale, rotation and parenting go through the same path as in a real
// scene. The first test probes points just inside and just outside a surface; the second compares
// a ray's distance, normal and point with hand-computed values. Both share scene_, which has to be
// cleared before each row is built.
class ColliderShapeTest : public ::testing::Test {
  public:
    ColliderShapeTest() { Scene::SetActive(&scene_); }
    // This body runs before scene_ is destroyed, so the active-scene pointer is reset while the
    // scene still exists.
    ~ColliderShapeTest() override { Scene::SetActive(nullptr); }

    // Position, angles and scale are local, so under a parent they compound with the parent's. The
    // method is public because the build lambdas reach it through a ColliderShapeTest reference,
    // which protected access from the derived test class would not allow.
    GameObject* Object(Vec3 position, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1),
                       Transform* parent = nullptr) {
        GameObject* go = scene_.CreateGameObject("Shape", parent);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalEulerAngles(euler);
        go->transform()->SetLocalScale(scale);
        return go;
    }

  protected:
    // A zero-radius sphere turns the overlap query into a point test. It answers for the whole
    // scene, so a second collider left in the scene could make an outside point pass as inside.
    bool Contains(Vec3 point) { return !PhysicsWorld::Of(scene_).OverlapSphere(point, 0.0f).empty(); }

    Scene scene_;
};

TEST_F(ColliderShapeTest, SizesFollowTheLossyScale) {
    struct Case {
        const char* name;
        std::function<void(ColliderShapeTest&)> build;
        std::vector<Vec3> inside;
        std::vector<Vec3> outside;
    };
    const std::vector<Case> cases = {
        {"sphere radius takes the largest axis",
         [](ColliderShapeTest& t) {
             // The radius becomes 1 * 3 on all axes, so x = 2.9 is inside although the x scale is
             // 1. The point (2.2, 2.2, 0) is about 3.11 from the centre, which tells a sphere from
             // a box of the same reach.
             t.Object(Vec3(0), Vec3(0), Vec3(1, 3, 2))->AddComponent<SphereCollider>()->SetRadius(1.0f);
         },
         {Vec3(0, 2.9f, 0), Vec3(2.9f, 0, 0)},
         {Vec3(0, 3.1f, 0), Vec3(2.2f, 2.2f, 0)}},
        {"sphere under a mirrored parent",
         [](ColliderShapeTest& t) {
             // The mirrored axis must count by its size: |-2| is the largest scale, giving radius
             // 2. A signed maximum would give 1 and lose the point at 1.9.
             GameObject* parent = t.Object(Vec3(0), Vec3(0), Vec3(-2, 1, 1));
             t.Object(Vec3(0), Vec3(0), Vec3(1), parent->transform())
                 ->AddComponent<SphereCollider>()
                 ->SetRadius(1.0f);
         },
         {Vec3(0, 1.9f, 0)},
         {Vec3(0, 2.1f, 0)}},
        {"box scales axis by axis",
         [](ColliderShapeTest& t) {
             // The scale gives half extents of 2, 0.5 and 0.25, and the probe points lie just
             // either side of them.
             t.Object(Vec3(0), Vec3(0), Vec3(4, 1, 0.5f))->AddComponent<BoxCollider>();
         },
         {Vec3(1.9f, 0, 0), Vec3(0, 0, 0.24f), Vec3(1.9f, 0.49f, 0.24f)},
         {Vec3(2.1f, 0, 0), Vec3(0, 0, 0.26f), Vec3(0, 0.51f, 0)}},
        {"box scale compounds through the parent, centre offset scales too",
         [](ColliderShapeTest& t) {
             // The combined scale is (2, 6, 2), so the size (0.5, 1, 1) gives half extents of 0.5,
             // 3 and 1 around x = 10 + 2 = 12. The parent's own position, x = 10, must therefore
             // be outside.
             GameObject* parent = t.Object(Vec3(10, 0, 0), Vec3(0), Vec3(2));
             auto* box =
                 t.Object(Vec3(0), Vec3(0), Vec3(1, 3, 1), parent->transform())->AddComponent<BoxCollider>();
             box->SetCenter(Vec3(1, 0, 0));  // 2 world units along x after the parent's scale
             box->SetSize(Vec3(0.5f, 1, 1));
         },
         {Vec3(12, 0, 0), Vec3(12, 2.9f, 0), Vec3(12.45f, 0, 0)},
         {Vec3(10, 0, 0), Vec3(12, 3.1f, 0), Vec3(12.55f, 0, 0)}},
        {"rotated box",
         [](ColliderShapeTest& t) {
             // Half the diagonal is about 1.414, so x = 1.4 is inside. The outside point (0.75, 0,
             // 0.85) would lie within the unturned box, but 0.75 + 0.85 = 1.6 exceeds 1.414.
             t.Object(Vec3(0), Vec3(0, 45, 0))->AddComponent<BoxCollider>()->SetSize(Vec3(2, 2, 2));
         },
         {Vec3(1.4f, 0, 0)},  // along a diagonal of the turned box
         {Vec3(0.75f, 0, 0.75f + 0.1f)}},
        {"capsule height by its axis scale, radius by the larger other axis",
         [](ColliderShapeTest& t) {
             auto* capsule = t.Object(Vec3(0), Vec3(0), Vec3(2, 3, 1))->AddComponent<CapsuleCollider>();
             // Direction 0 is the x axis, so the height takes the x scale (4 * 2) and the radius
             // the larger of 3 and 1 (0.5 * 3). The cap centre is at x = 4 - 1.5 = 2.5; from there
             // (3.5, 1.4, 0) is about 1.72 away, so a flat-ended cylinder would wrongly contain
             // it.
             capsule->SetDirection(0);
             capsule->SetRadius(0.5f);
             capsule->SetHeight(4.0f);  // 8 world units end to end, radius 1.5
         },
         {Vec3(3.9f, 0, 0), Vec3(0, 1.4f, 0), Vec3(0, 0, 1.4f)},
         {Vec3(4.1f, 0, 0), Vec3(0, 1.6f, 0), Vec3(3.5f, 1.4f, 0)}},
        {"capsule along z turned to lie along x",
         [](ColliderShapeTest& t) {
             auto* capsule = t.Object(Vec3(0), Vec3(0, 90, 0))->AddComponent<CapsuleCollider>();
             // Direction 2 is the local z axis, which the 90 degree yaw lays along world x. Half
             // the height is 3, hence the limits between 2.9 and 3.1.
             capsule->SetDirection(2);
             capsule->SetHeight(6.0f);
         },
         {Vec3(2.9f, 0, 0), Vec3(-2.9f, 0, 0)},
         {Vec3(0, 0, 2.9f), Vec3(3.1f, 0, 0)}},
        {"short capsule is a sphere",
         [](ColliderShapeTest& t) {
             auto* capsule = t.Object(Vec3(0))->AddComponent<CapsuleCollider>();
             capsule->SetRadius(1.0f);
             // A height below twice the radius leaves no straight part, and the radius wins: the
             // shape reaches 1 unit up, not 0.25.
             capsule->SetHeight(0.5f);
         },
         {Vec3(0, 0.99f, 0), Vec3(0.99f, 0, 0)},
         {Vec3(0, 1.01f, 0)}},
    };
    for (const Case& c : cases) {
        // Without this the shapes of earlier rows would still answer the queries.
        scene_.Clear(true);
        c.build(*this);
        for (Vec3 p : c.inside) {
            EXPECT_TRUE(Contains(p)) << c.name << ": (" << p.x << ", " << p.y << ", " << p.z << ") inside";
        }
        for (Vec3 p : c.outside) {
            EXPECT_FALSE(Contains(p)) << c.name << ": (" << p.x << ", " << p.y << ", " << p.z << ") outside";
        }
    }
}

TEST_F(ColliderShapeTest, RaysEnterEachShapeAtTheNearestSurface) {
    struct Case {
        const char* name;
        std::function<void(ColliderShapeTest&)> build;
        Vec3 origin;
        Vec3 direction;
        // World units along the normalised direction, whatever the length of the given one: the
        // row with direction (0, 7, 0) still expects 4.5.
        float distance;
        Vec3 normal;
    };
    const std::vector<Case> cases = {
        {"sphere", [](ColliderShapeTest& t) { t.Object(Vec3(0, 0, 10))->AddComponent<SphereCollider>(); },
         Vec3(0), Vec3(0, 0, 1), 9.5f, Vec3(0, 0, -1)},
        {"sphere off centre",
         [](ColliderShapeTest& t) {
             // The ray passes 1 unit above the centre of a radius 2 sphere, so it enters sqrt(4 -
             // 1) before z = 10. The normal is the offset (0, 1, -sqrt(3)) divided by the radius.
             t.Object(Vec3(0, 0, 10))->AddComponent<SphereCollider>()->SetRadius(2.0f);
         },
         Vec3(0, 1, 0), Vec3(0, 0, 1), 10.0f - std::sqrt(3.0f), Vec3(0, 0.5f, -std::sqrt(3.0f) / 2)},
        {"box turned so its long side faces the ray",
         [](ColliderShapeTest& t) {
             // The 90 degree pitch lays the local y side, 4 long, along the ray: 10 - 2 = 8.
             // Ignoring the rotation would give 10 - 3 = 7.
             t.Object(Vec3(0, 0, 10), Vec3(90, 0, 0))->AddComponent<BoxCollider>()->SetSize(Vec3(2, 4, 6));
         },
         Vec3(0), Vec3(0, 0, 1), 8.0f, Vec3(0, 0, -1)},
        {"box yawed 30 degrees",
         [](ColliderShapeTest& t) {
             // The central ray meets a face 1 unit from the centre at 30 degrees, so it enters 1 /
             // cos(30), about 1.155, before the centre. The sign of the normal's x also fixes
             // which way a positive yaw turns.
             t.Object(Vec3(0, 0, 10), Vec3(0, 30, 0))->AddComponent<BoxCollider>()->SetSize(Vec3(2));
         },
         Vec3(0), Vec3(0, 0, 1), 10.0f - 1.0f / std::cos(30.0f * kDegToRad), Vec3(-0.5f, 0, -0.8660254f)},
        {"box from below, ray not normalised",
         [](ColliderShapeTest& t) { t.Object(Vec3(3, 5, 0))->AddComponent<BoxCollider>(); }, Vec3(3, 0, 0),
         Vec3(0, 7, 0), 4.5f, Vec3(0, -1, 0)},
        {"capsule side",
         [](ColliderShapeTest& t) {
             auto* capsule = t.Object(Vec3(0, 0, 10))->AddComponent<CapsuleCollider>();
             capsule->SetRadius(1.0f);
             capsule->SetHeight(4.0f);
         },
         Vec3(0), Vec3(0, 0, 1), 9.0f, Vec3(0, 0, -1)},
        {"capsule end cap",
         [](ColliderShapeTest& t) {
             // The upper cap is centred at y = 2 - 1 = 1, half a unit below the ray, so the ray
             // enters sqrt(1 - 0.25) before z = 10.
             auto* capsule = t.Object(Vec3(0, 0, 10))->AddComponent<CapsuleCollider>();
             capsule->SetRadius(1.0f);
             capsule->SetHeight(4.0f);
         },
         Vec3(0, 1.5f, 0), Vec3(0, 0, 1), 10.0f - std::sqrt(0.75f), Vec3(0, 0.5f, -std::sqrt(0.75f))},
        {"capsule along its own axis",
         [](ColliderShapeTest& t) {
             // From y = -10 up to the lower tip at y = -2 is 8 units, so the height includes the
             // caps.
             auto* capsule = t.Object(Vec3(0, 0, 10))->AddComponent<CapsuleCollider>();
             capsule->SetRadius(1.0f);
             capsule->SetHeight(4.0f);
         },
         Vec3(0, -10, 10), Vec3(0, 1, 0), 8.0f, Vec3(0, -1, 0)},
    };
    for (const Case& c : cases) {
        scene_.Clear(true);
        c.build(*this);
        RaycastHit hit;
        // ASSERT rather than EXPECT, because the checks below read hit, which means nothing after
        // a miss.
        ASSERT_TRUE(PhysicsWorld::Of(scene_).Raycast(Ray{c.origin, c.direction}, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f) << c.name;
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f) << c.name;
        const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.0f, 1e-4f) << c.name;
        EXPECT_NE(hit.collider, nullptr);

        // Just short of the surface finds nothing; from inside the shape the ray passes out unhindered.
        EXPECT_FALSE(PhysicsWorld::Of(scene_).Raycast(Ray{c.origin, c.direction}, c.distance - 1e-3f, hit))
            << c.name;
        // Starts 0.05 beyond the entry point, which is still within the shape in all of these
        // rows.
        const Vec3 inside = c.origin + glm::normalize(c.direction) * (c.distance + 0.05f);
        EXPECT_FALSE(PhysicsWorld::Of(scene_).Raycast(Ray{inside, c.direction}, hit))
            << c.name << " from inside";
    }
}

}  // namespace
}  // namespace engine
