/*
 * Checks that engine::Signals hands out one lasting instance per signal type and that listeners
 * come and go with their owners. Because instances outlive a test, the fixture clears their
 * listeners after each one.
 */
#include "engine/signals/Signals.h"

#include <gtest/gtest.h>

#include "engine/signals/Signal.h"

namespace {

// The class itself selects the instance, so each signal gets its own type even where payloads
// match.
class GemsSignal : public engine::Signal<int> {};
class TutorStepSignal : public engine::Signal<> {};

class SignalsHub : public ::testing::Test {
  protected:
    void TearDown() override { engine::Signals::ResetAllForTests(); }
};

TEST_F(SignalsHub, HandsOutOneInstancePerType) {
    GemsSignal& first = engine::Signals::Get<GemsSignal>();
    EXPECT_EQ(&first, &engine::Signals::Get<GemsSignal>());
    // The two pointer types are unrelated, so only their void* forms can be compared.
    EXPECT_NE(static_cast<void*>(&first), static_cast<void*>(&engine::Signals::Get<TutorStepSignal>()));
}

// A game system that listens while it exists, as every system does across scene loads.
struct TutorialSystem {
    int step = 0;
    TutorialSystem() { engine::Signals::Get<TutorStepSignal>().AddListener(this, &TutorialSystem::NextStep); }
    ~TutorialSystem() {
        engine::Signals::Get<TutorStepSignal>().RemoveListener(this, &TutorialSystem::NextStep);
    }
    // A copy would not be registered under its own address, so it would never hear the signal.
    TutorialSystem(const TutorialSystem&) = delete;
    TutorialSystem& operator=(const TutorialSystem&) = delete;
    void NextStep() { ++step; }
};

TEST_F(SignalsHub, AReloadedSystemAdvancesOnceBecauseItsOldListenerIsGone) {
    {
        TutorialSystem firstLoad;
        engine::Signals::Get<TutorStepSignal>().Dispatch();
        EXPECT_EQ(firstLoad.step, 1);
    }
    TutorialSystem secondLoad;
    // A listener left behind by firstLoad would make this 2 and would be called on a destroyed
    // object.
    EXPECT_EQ(engine::Signals::Get<TutorStepSignal>().ListenerCount(), 1u);
    engine::Signals::Get<TutorStepSignal>().Dispatch();
    EXPECT_EQ(secondLoad.step, 1);
}

TEST_F(SignalsHub, ResetForTestsClearsEveryListenerButKeepsTheInstances) {
    GemsSignal& gems = engine::Signals::Get<GemsSignal>();
    TutorStepSignal& tutor = engine::Signals::Get<TutorStepSignal>();
    int hits = 0;
    gems.AddListener(nullptr, "count", [&hits](int) { ++hits; });
    tutor.AddListener(nullptr, "count", [&hits] { ++hits; });

    engine::Signals::ResetAllForTests();

    EXPECT_EQ(gems.ListenerCount(), 0u);
    EXPECT_EQ(tutor.ListenerCount(), 0u);
    // References obtained before a reset stay usable, which `gems` and `tutor` rely on below.
    EXPECT_EQ(&gems, &engine::Signals::Get<GemsSignal>());
    gems.Dispatch(1);
    tutor.Dispatch();
    EXPECT_EQ(hits, 0);
}

}  // namespace
