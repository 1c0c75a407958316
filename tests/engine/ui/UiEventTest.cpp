/*
 * Checks the listener list behind UI callbacks: how listeners are identified, in what order they
 * run, and what happens when the list changes or a listener fails during an invoke. A listener can
 * be removed by object and method, by owner and name, or by the handle that adding it returned.
 * The tests mostly count calls or collect names, then look at ListenerCount for what is left.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiEvent.h"

namespace hexhold_test {

// A component that belongs to a scene, so a test can destroy it while an event still refers to it.
class ClickReceiver : public engine::Component {
    ENGINE_OBJECT(ClickReceiver, engine::Component)

  public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};
ENGINE_REGISTER(ClickReceiver)

namespace {

using engine::UiEvent;

// Not an engine object: member listeners work on ordinary classes too.
struct Plain {
    int calls = 0;
    void Hit() { ++calls; }
};

TEST(UiEvent, MemberListenersHaveAnIdentity) {
    engine::Scene scene;
    auto* receiver = scene.CreateGameObject("r")->AddComponent<ClickReceiver>();
    Plain plain;
    UiEvent event;
    EXPECT_TRUE(event.AddListener(receiver, &ClickReceiver::OnClick));
    EXPECT_FALSE(event.AddListener(receiver, &ClickReceiver::OnClick)) << "an equal listener is kept once";
    EXPECT_TRUE(event.AddListener(&plain, &Plain::Hit));
    event.Invoke();
    EXPECT_EQ(receiver->clicks, 1);
    EXPECT_EQ(plain.calls, 1);

    EXPECT_TRUE(event.RemoveListener(receiver, &ClickReceiver::OnClick));
    EXPECT_FALSE(event.RemoveListener(receiver, &ClickReceiver::OnClick));
    event.Invoke();
    EXPECT_EQ(receiver->clicks, 1);
    EXPECT_EQ(plain.calls, 2);
    // The cast gives the null a type from which the class can be deduced. A member listener needs
    // an object, unlike the named form, which accepts a null owner.
    EXPECT_THROW(event.AddListener(static_cast<Plain*>(nullptr), &Plain::Hit), std::invalid_argument);
}

// The first invoke runs "first" and "third" and leaves third and late in the list. The second
// invoke runs those two, and since "first" is gone, no further late listener is added.
TEST(UiEvent, ListenersRunOldestFirstAndChangesDuringAnInvokeAreSafe) {
    UiEvent event;
    std::vector<std::string> calls;
    UiEvent::Handle late = 0;
    event.AddListener(nullptr, "first", [&] {
        calls.push_back("first");
        event.RemoveListener(nullptr, "second");                     // not reached yet: skipped
        late = event.AddListener([&] { calls.push_back("late"); });  // waits for the next invoke
    });
    event.AddListener(nullptr, "second", [&] { calls.push_back("second"); });
    const UiEvent::Handle third = event.AddListener([&] {
        calls.push_back("third");
        event.RemoveListener(nullptr, "first");  // already ran: harmless
    });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "late"}));
    EXPECT_TRUE(event.RemoveListener(third));
    EXPECT_TRUE(event.RemoveListener(late));
    // A handle that was already removed is reported as not found.
    EXPECT_FALSE(event.RemoveListener(late));
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(UiEvent, AListenerOnADestroyedObjectIsDroppedNotCalled) {
    engine::Scene scene;
    auto* receiver = scene.CreateGameObject("r")->AddComponent<ClickReceiver>();
    UiEvent event;
    event.AddListener(receiver, &ClickReceiver::OnClick);
    scene.DestroyImmediate(receiver->gameObject());
    scene.CollectGarbage();
    event.Invoke();  // would touch freed memory if it called
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(UiEvent, AThrowingListenerIsReportedAndTheOthersStillRun) {
    std::vector<std::string> logged;
    // The sink writes to a local vector, so the previous one is put back before the assertions: a
    // failing ASSERT returns early and would leave the log pointing at a dead local.
    auto previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    UiEvent event;
    int after = 0;
    event.AddListener([] { throw std::runtime_error("broken handler"); });
    event.AddListener([&] { ++after; });
    event.Invoke();
    engine::Log::SetSink(previous);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("broken handler"), std::string::npos);
}

TEST(UiEvent, InvokeStopsWhenToldTo) {
    UiEvent event;
    int calls = 0;
    event.AddListener([&] { ++calls; });
    event.AddListener([&] { ++calls; });
    // The condition holds while calls is 0, so the first listener runs and raises it to 1. Then 1
    // < 1 is false and the second is not called.
    event.Invoke([&] { return calls < 1; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hexhold_test
