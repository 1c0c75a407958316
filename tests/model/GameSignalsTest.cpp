/*
 * Pins down how signals deliver: one shared instance per signal type, duplicate listeners dropped,
 * newest listener first, and handlers run inside Dispatch. Listeners write to a log whose order is
 * then compared. The instances outlive a test, so the fixture clears them on both sides of each
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/signals/Signals.h"
#include "model/GameSignals.h"

namespace model_test {
namespace {

using Strings = std::vector<std::string>;

// Writes its name to the shared log on each call, with the count for gems, so the log shows who
// ran and in what order. The log is held by reference and must outlive the listener.
class Listener {
  public:
    Listener(std::string name, Strings& log) : name_(std::move(name)), log_(log) {}
    void OnGem(std::int32_t count) { log_.push_back(name_ + " " + std::to_string(count)); }
    void OnTutor() { log_.push_back(name_); }

  private:
    std::string name_;
    Strings& log_;
};

class GameSignalsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Signals::ResetAllForTests(); }
    // Listeners are registered by address and live on the test's stack, so a registration left
    // behind would point at a destroyed object in the next test.
    void TearDown() override { engine::Signals::ResetAllForTests(); }
    Strings log;
};

TEST_F(GameSignalsTest, OneInstancePerSignalTypeForTheWholeRun) {
    EXPECT_EQ(&engine::Signals::Get<AddGemSignal>(), &engine::Signals::Get<AddGemSignal>());
    // The two signals have different types, so their addresses can be compared only as void
    // pointers.
    EXPECT_NE(static_cast<void*>(&engine::Signals::Get<TutorSignal>()),
              static_cast<void*>(&engine::Signals::Get<CheckWinFailSignal>()));
    engine::Signals::Get<BuildNavMeshSignal>().Dispatch();  // nobody listens: nothing happens
}

TEST_F(GameSignalsTest, AnEqualListenerIsKeptOnceAndEqualOrdersRunNewestFirst) {
    Listener a("A", log);
    Listener b("B", log);
    auto& gems = engine::Signals::Get<AddGemSignal>();
    gems.AddListener(&a, &Listener::OnGem);
    // The same object and method a second time is ignored; otherwise "A -30" would appear twice
    // below.
    gems.AddListener(&a, &Listener::OnGem);
    gems.AddListener(&b, &Listener::OnGem);
    gems.Dispatch(-30);
    EXPECT_EQ(log, (Strings{"B -30", "A -30"}));
    gems.RemoveListener(&b, &Listener::OnGem);
    gems.Dispatch(1);
    EXPECT_EQ(log, (Strings{"B -30", "A -30", "A 1"}));
}

TEST_F(GameSignalsTest, DispatchIsSynchronousAndNests) {
    Listener inner("tutor", log);
    engine::Signals::Get<TutorSignal>().AddListener(&inner, &Listener::OnTutor);
    engine::Signals::Get<RefreshMoneySignal>().AddListener(
        nullptr, "probe", [&](float value, engine::Vec3 spawn, bool animate) {
            log.push_back("money " + std::to_string(static_cast<int>(value)) + (animate ? " animated" : "") +
                          " at " + std::to_string(static_cast<int>(spawn.y)));
            // The nested dispatch finishes before the next statement runs, which puts "tutor"
            // between the two lines of this handler; a queued signal would log it last.
            engine::Signals::Get<TutorSignal>().Dispatch();
            log.push_back("after tutor");
        });
    engine::Signals::Get<RefreshMoneySignal>().Dispatch(100.0f, engine::Vec3(0, 2, 0), false);
    EXPECT_EQ(log, (Strings{"money 100 at 2", "tutor", "after tutor"}));
}

}  // namespace
}  // namespace model_test
