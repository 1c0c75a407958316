/*
 * Builds small animators in a scene and drives them through triggers and Play, reading back the
 * current state, the triggers still set and the trigger history. MakeHand supplies the shared
 * three-state machine; each test makes its own scene, so no state carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/gfx/Animator.h"

namespace {

using engine::Animator;

Animator* MakeHand(engine::Scene& scene) {
    engine::Scene::BuildScope scope(scene);
    auto* animator = scene.CreateGameObject("Hand")->AddComponent<Animator>();
    animator->states = {"Idle", "Press", "Hold"};
    // Each transition lists its trigger, the state it leaves and the state it enters.
    animator->transitions = {{"Click", "Idle", "Press"}, {"Release", "", "Idle"}, {"Next", "Press", "Hold"}};
    scope.Commit();
    return animator;
}

TEST(Animator, StartsInTheDefaultStateOrTheFirstOne) {
    engine::Scene scene;
    Animator* plain = MakeHand(scene);
    EXPECT_EQ(plain->CurrentState(), "Idle");

    Animator* named = nullptr;
    {
        engine::Scene::BuildScope scope(scene);
        named = scene.CreateGameObject("Other")->AddComponent<Animator>();
        named->states = {"A", "B"};
        named->defaultState = "B";
        scope.Commit();
    }
    EXPECT_EQ(named->CurrentState(), "B");
}

TEST(Animator, TriggersAreRecordedAndTakeTheirTransitions) {
    engine::Scene scene;
    Animator* hand = MakeHand(scene);
    hand->SetTrigger("Click");
    EXPECT_EQ(hand->CurrentState(), "Press");
    EXPECT_FALSE(hand->IsTriggerSet("Click"));  // taken

    hand->SetTrigger("Click");  // no transition from Press: stays set
    EXPECT_EQ(hand->CurrentState(), "Press");
    EXPECT_TRUE(hand->IsTriggerSet("Click"));

    hand->SetTrigger("Release");  // from any state, then the waiting Click takes Idle -> Press at once
    EXPECT_EQ(hand->CurrentState(), "Press");
    EXPECT_FALSE(hand->IsTriggerSet("Click"));

    // The history keeps one entry per SetTrigger call in call order, whether the trigger was taken
    // at once or had to wait.
    EXPECT_EQ(hand->TriggerHistory(), (std::vector<std::string>{"Click", "Click", "Release"}));
}

TEST(Animator, ResetTriggerAndPlay) {
    engine::Scene scene;
    Animator* hand = MakeHand(scene);
    // Next only leaves Press, so in Idle it stays set and gives ResetTrigger something to clear.
    hand->SetTrigger("Next");
    EXPECT_TRUE(hand->IsTriggerSet("Next"));
    hand->ResetTrigger("Next");
    EXPECT_FALSE(hand->IsTriggerSet("Next"));

    // An unknown state is refused and the current one kept.
    EXPECT_FALSE(hand->Play("Missing"));
    EXPECT_EQ(hand->CurrentState(), "Idle");
    // Play needs no transition: nothing leads from Idle to Hold.
    EXPECT_TRUE(hand->Play("Hold"));
    EXPECT_EQ(hand->CurrentState(), "Hold");
}

}  // namespace
