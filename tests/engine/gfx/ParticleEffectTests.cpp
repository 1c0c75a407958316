/*
 * Plays particle bursts and steps them by hand, checking launch, flight, ageing and death. Play
 * adds a burst built from the effect's current settings, Step advances the bursts and drops those
 * that reached their lifetime, and StepAll does this for the effects of one scene. Since bursts
 * are repeatable, several tests compare an effect with a second one or with a plain loop, float
 * for float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/gfx/ParticleEffect.h"

namespace {

using engine::ParticleEffect;
using engine::Vec3;

class Particles : public ::testing::Test {
  protected:
    engine::Scene scene;

    // Zero gravity makes the particles fly straight, so distance is simply speed times time; tests
    // that need a fall set gravity themselves. The settings are in place before a test calls Play.
    ParticleEffect* MakeEffect(Vec3 at) {
        engine::GameObject* go = scene.CreateGameObject("FX");
        go->transform()->SetPosition(at);
        auto* fx = go->AddComponent<ParticleEffect>();
        fx->count = 12;
        fx->lifetime = 0.5f;
        fx->speed = 4.0f;
        fx->gravity = 0.0f;
        fx->spreadAngle = 45.0f;
        return fx;
    }
};

TEST_F(Particles, ABurstLeavesFromThePositionInsideTheConeAndDiesAfterItsLifetime) {
    ParticleEffect* fx = MakeEffect(Vec3(2, 0, -1));
    fx->Play();
    ASSERT_EQ(fx->Particles().size(), 12u);
    for (const engine::Particle& p : fx->Particles()) {
        EXPECT_EQ(p.position, Vec3(2, 0, -1));
        const float speed = glm::length(p.velocity);
        // Launch speeds vary between 0.6 and 1 times the speed setting, here from 2.4 to 4; the
        // small margin absorbs rounding.
        EXPECT_GE(speed, 0.6f * 4.0f - 1e-4f);
        EXPECT_LE(speed, 4.0f + 1e-4f);
        // Within 45 degrees of the object's up axis.
        EXPECT_GE(p.velocity.y / speed, std::cos(45.0f * engine::kDegToRad) - 1e-4f);
    }

    fx->Step(0.25f);
    ASSERT_TRUE(fx->IsPlaying());
    const engine::Particle& p = fx->Particles().front();
    EXPECT_NEAR(glm::length(p.position - Vec3(2, 0, -1)), glm::length(p.velocity) * 0.25f, 1e-4f);
    // Remaining is a share of the lifetime, not seconds: 0.25 s of 0.5 s are left, which is one
    // half.
    EXPECT_NEAR(p.Remaining(), 0.5f, 1e-5f);

    fx->Step(0.25f);
    // A total of exactly 0.5 s is enough to die; the age need not exceed the lifetime.
    EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(Particles, TheSameBurstEveryTimeAndBurstsAddUp) {
    ParticleEffect* a = MakeEffect(Vec3(0.0f));
    ParticleEffect* b = MakeEffect(Vec3(0.0f));
    a->Play();
    b->Play();
    for (std::size_t i = 0; i < a->Particles().size(); ++i) {
        // Exact equality holds because two effects with the same settings launch identical bursts.
        EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    }
    a->Step(0.1f);
    a->Play();
    // The second Play joins the burst still in flight: 12 + 12 particles.
    EXPECT_EQ(a->Particles().size(), 24u);
    // Stop clears flying particles at once, without waiting for their lifetime to end.
    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
}

// Bursts age on their own: while two fly, each particle reads its own burst's age; when the older one dies
// the younger one's particles move up and fly on exactly as a lone burst played at the same moment does.
TEST_F(Particles, AnOlderBurstDiesAndTheYoungerFliesOnUntouched) {
    ParticleEffect* fx = MakeEffect(Vec3(1, 2, 3));
    ParticleEffect* alone = MakeEffect(Vec3(1, 2, 3));
    fx->gravity = alone->gravity = 3.0f;
    fx->Play();
    fx->Step(0.3f);
    // A different speed for the second burst makes its particles distinguishable from the first
    // one's.
    fx->speed = alone->speed = 7.0f;
    fx->Play();
    alone->Play();
    ASSERT_EQ(fx->Particles().size(), 24u);
    std::size_t seen = 0;
    for (const engine::Particle& p : fx->Particles()) {
        // Particles are listed burst by burst, oldest first: indices 0 to 11 have flown 0.3 s, 12
        // to 23 have just left.
        EXPECT_EQ(p.age, seen < 12 ? 0.3f : 0.0f) << seen;
        ++seen;
    }
    EXPECT_EQ(seen, 24u);
    EXPECT_EQ(fx->Particles()[12].velocity, alone->Particles()[0].velocity);

    // The older burst comes to 0.55 s and dies, while the younger one is at 0.25 s.
    fx->Step(0.25f);  // the first burst reaches its 0.5 s
    alone->Step(0.25f);
    ASSERT_EQ(fx->Particles().size(), 12u);
    // Compares at ages of about 0.25 and 0.35 s. The last step leads to 0.45 s, still short of the
    // lifetime, so all 12 particles exist at each comparison.
    for (int step = 0; step < 2; ++step) {
        for (std::size_t i = 0; i < 12; ++i) {
            const engine::Particle p = fx->Particles()[i];
            const engine::Particle q = alone->Particles()[i];
            EXPECT_EQ(p.position, q.position) << i;
            EXPECT_EQ(p.velocity, q.velocity) << i;
            EXPECT_EQ(p.age, q.age) << i;
        }
        fx->Step(0.1f);
        alone->Step(0.1f);
    }
}

TEST_F(Particles, GravityPullsDownAndBadSettingsOrStepsDoNothing) {
    ParticleEffect* fx = MakeEffect(Vec3(0.0f));
    fx->gravity = 10.0f;
    fx->Play();
    const float vy = fx->Particles().front().velocity.y;
    fx->Step(0.1f);
    // Gravity 10 over 0.1 s takes 1 off the upward velocity.
    EXPECT_NEAR(fx->Particles().front().velocity.y, vy - 1.0f, 1e-4f);
    const Vec3 before = fx->Particles().front().position;
    // A negative step must not run the flight backwards, and a zero step changes nothing.
    fx->Step(-1.0f);
    fx->Step(0.0f);
    EXPECT_EQ(fx->Particles().front().position, before);

    fx->Stop();
    // Stop has emptied the effect, so the final check sees only what these two Play calls add. A
    // count of zero and a lifetime of zero each have to yield no particles.
    fx->count = 0;
    fx->Play();
    fx->count = 5;
    fx->lifetime = 0.0f;
    fx->Play();
    EXPECT_FALSE(fx->IsPlaying());
}

// The step's bits are the simulation's: each step the velocity's y loses gravity times the step, then the
// position gains the velocity times the step, float by float. Held for one and two bursts of counts that
// leave every remainder of the step's blocks of four particles.
TEST_F(Particles, AStepMovesEveryParticleByTheSameFloatsAsOneByOne) {
    for (const int bursts : {1, 2}) {
        for (const int count : {1, 2, 3, 4, 5, 13}) {
            ParticleEffect* fx = MakeEffect(Vec3(0.5f, -2.0f, 7.25f));
            fx->count = count;
            fx->gravity = 9.81f;
            for (int b = 0; b < bursts; ++b) {
                fx->Play();
            }
            std::vector<Vec3> position;
            std::vector<Vec3> velocity;
            for (const engine::Particle& p : fx->Particles()) {
                position.push_back(p.position);
                velocity.push_back(p.velocity);
            }
            // The steps add up to 0.1493 s, well under the 0.5 s lifetime, so no particle dies and
            // the indices stay matched.
            for (const float dt : {0.016f, 0.0333f, 0.1f}) {
                fx->Step(dt);
                const float fall = 9.81f * dt;
                for (std::size_t i = 0; i < position.size(); ++i) {
                    // The velocity changes before the position uses it. Swapping the two would
                    // give other positions from the first step on.
                    velocity[i].y -= fall;
                    for (int axis = 0; axis < 3; ++axis) {
                        position[i][axis] += velocity[i][axis] * dt;
                    }
                }
            }
            ASSERT_EQ(fx->Particles().size(), position.size()) << bursts << " x " << count;
            for (std::size_t i = 0; i < position.size(); ++i) {
                const engine::Particle p = fx->Particles()[i];
                for (int axis = 0; axis < 3; ++axis) {
                    // EXPECT_EQ treats -0 and +0 as equal, so the sign bit is compared as well.
                    EXPECT_EQ(std::signbit(p.velocity[axis]), std::signbit(velocity[i][axis]))
                        << bursts << " x " << count << " " << i;
                    EXPECT_EQ(p.velocity[axis], velocity[i][axis]) << bursts << " x " << count << " " << i;
                    EXPECT_EQ(p.position[axis], position[i][axis]) << bursts << " x " << count << " " << i;
                }
            }
        }
    }
}

TEST_F(Particles, StepAllStepsTheEffectsOfThatSceneOnly) {
    ParticleEffect* here = MakeEffect(Vec3(0.0f));
    engine::Scene other;
    auto* there = other.CreateGameObject("FX")->AddComponent<ParticleEffect>();
    here->Play();
    there->Play();
    // One step of 1 s outlasts the 0.5 s lifetime, so the effect in the stepped scene ends at
    // once.
    ParticleEffect::StepAll(scene, 1.0f);
    EXPECT_FALSE(here->IsPlaying());
    EXPECT_TRUE(there->IsPlaying());

    // A destroyed effect is no longer stepped (nor touched).
    there->Play();
    other.DestroyImmediate(there->gameObject());
    other.CollectGarbage();
    ParticleEffect::StepAll(other, 1.0f);
}

TEST_F(Particles, PlayOnAwakeBurstsWhenCreated) {
    ParticleEffect* fx = nullptr;
    {
        engine::Scene::BuildScope scope(scene);
        fx = scene.CreateGameObject("FX")->AddComponent<ParticleEffect>();
        // Set before Commit because the effect awakes there, not in AddComponent; hence it is not
        // yet playing on the next line.
        fx->playOnAwake = true;
        EXPECT_FALSE(fx->IsPlaying());
        scope.Commit();
    }
    EXPECT_TRUE(fx->IsPlaying());
}

}  // namespace
