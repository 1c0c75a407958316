/*
 * Pins down how engine::Signal registers, orders, calls and removes listeners. Listeners append to
 * a Calls log during Dispatch and the test compares it with an exact list, so a wrong order, a
 * repeated call and a lost call all fail. The bool results of AddListener and RemoveListener tell
 * whether an identity, either an object with a method or an owner with a key, was already
 * registered. Listeners of equal order run newest first, so expected logs often read backwards
 * from the order of the adds.
 */
#include "engine/signals/Signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Both methods write through `calls` without a null check, so it must point to a log that outlives
// every Dispatch reaching this object. The ".other" tag tells the two methods apart in the log.
struct Receiver {
    std::string name;
    Calls* calls = nullptr;

    void OnValue(int value) { calls->push_back(name + ":" + std::to_string(value)); }
    void OnOther(int value) { calls->push_back(name + ".other:" + std::to_string(value)); }
};

TEST(Signal, DispatchWithoutListenersDoesNothing) {
    engine::Signal<int> signal;
    EXPECT_EQ(signal.ListenerCount(), 0u);
    signal.Dispatch(3);
    EXPECT_EQ(signal.ListenerCount(), 0u);

    engine::Signal<> bare;
    bare.Dispatch();
}

TEST(Signal, MemberListenerIdentityIsObjectAndMethod) {
    Calls calls;
    Receiver a{"a", &calls};
    Receiver b{"b", &calls};
    engine::Signal<int> signal;

    EXPECT_TRUE(signal.AddListener(&a, &Receiver::OnValue));
    EXPECT_FALSE(signal.AddListener(&a, &Receiver::OnValue));  // the same listener again
    EXPECT_TRUE(signal.AddListener(&a, &Receiver::OnOther));   // same object, other method
    EXPECT_TRUE(signal.AddListener(&b, &Receiver::OnValue));   // same method, other object
    EXPECT_EQ(signal.ListenerCount(), 3u);

    signal.Dispatch(1);
    // All three share the default order, so the last one added, b, runs first and a's OnValue runs
    // last. The refused second add leaves no extra "a:1".
    EXPECT_EQ(calls, (Calls{"b:1", "a.other:1", "a:1"}));

    // A listener made anew from the same object and method removes the registered one.
    EXPECT_TRUE(signal.RemoveListener(&a, &Receiver::OnValue));
    EXPECT_FALSE(signal.RemoveListener(&a, &Receiver::OnValue));
    calls.clear();
    signal.Dispatch(2);
    // Removing a's OnValue leaves a's OnOther registered, since the method is part of the
    // identity.
    EXPECT_EQ(calls, (Calls{"b:2", "a.other:2"}));
}

TEST(Signal, DuplicateAddKeepsTheFirstRegistrationAndItsOrder) {
    Calls calls;
    Receiver early{"early", &calls};
    Receiver middle{"middle", &calls};
    engine::Signal<int> signal;

    signal.AddListener(&early, &Receiver::OnValue, 5);
    signal.AddListener(&middle, &Receiver::OnValue, 5);
    // Re-adding neither moves `early` to order -10 nor makes it the newest of order 5.
    EXPECT_FALSE(signal.AddListener(&early, &Receiver::OnValue, -10));
    EXPECT_FALSE(signal.AddListener(&early, &Receiver::OnValue, 5));

    signal.Dispatch(0);
    // `middle` was added last, so it runs first. Had either refused add taken effect, `early`
    // would lead the log instead.
    EXPECT_EQ(calls, (Calls{"middle:0", "early:0"}));
}

TEST(Signal, RunsByAscendingOrderThenNewestFirst) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> added;  // name, order, in the order they are added
        Calls expected;
    };
    // In "mixed", order 0 holds B then D and gives D, B; order 1 holds A, C, F and gives F, C, A;
    // E, alone at order 2, comes last.
    const std::vector<Case> cases = {
        {"equal orders: newest first", {{"A", 0}, {"B", 0}}, {"B", "A"}},
        {"ascending order wins over age",
         {{"late", 10}, {"early", -3}, {"zero", 0}},
         {"early", "zero", "late"}},
        {"mixed",
         {{"A", 1}, {"B", 0}, {"C", 1}, {"D", 0}, {"E", 2}, {"F", 1}},
         {"D", "B", "F", "C", "A", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls calls;
        engine::Signal<> signal;
        for (const auto& [name, order] : c.added) {
            // The name serves as the key under a null owner, so names within one case must differ
            // or the later add would be refused as a duplicate. `name = name` makes a real copy,
            // because C++17 does not let a lambda capture a structured binding directly.
            signal.AddListener(
                nullptr, name, [&calls, name = name] { calls.push_back(name); }, order);
        }
        signal.Dispatch();
        EXPECT_EQ(calls, c.expected);
    }
}

struct Base {
    Calls* calls = nullptr;
    virtual ~Base() = default;
    virtual void Hit(int value) { calls->push_back("Base::Hit " + std::to_string(value)); }
    void Plain(int value) { calls->push_back("Base::Plain " + std::to_string(value)); }
};

struct Derived : Base {
    void Hit(int value) override { calls->push_back("Derived::Hit " + std::to_string(value)); }
};

struct Second {
    Calls* calls = nullptr;
    virtual ~Second() = default;
    virtual void Tap(int value) { calls->push_back("Second::Tap " + std::to_string(value)); }
};

// Second is not the primary base, so its subobject sits at a different address than the whole object.
struct Multi : Derived, Second {
    void Tap(int value) override { Second::calls->push_back("Multi::Tap " + std::to_string(value)); }
};

TEST(Signal, VirtualAndInheritedMethodsKeepTheirIdentity) {
    Calls calls;
    Multi multi;
    // Multi inherits one `calls` from Base and another from Second. Both need setting, and the
    // qualifier is required because the plain name would be ambiguous.
    multi.Base::calls = &calls;
    multi.Second::calls = &calls;
    Base* asBase = &multi;
    Second* asSecond = &multi;
    engine::Signal<int> signal;

    // A virtual method added through a base pointer calls the override.
    EXPECT_TRUE(signal.AddListener(asBase, &Base::Hit));
    // The same object and method, reached through the derived pointer, is the same listener.
    EXPECT_FALSE(signal.AddListener(&multi, &Base::Hit));
    EXPECT_TRUE(signal.AddListener(&multi, &Base::Plain));
    EXPECT_TRUE(signal.AddListener(&multi, &Second::Tap));
    // asSecond holds another address than &multi but names the same object, so identity cannot
    // rest on the raw pointer that the caller passes.
    EXPECT_FALSE(signal.AddListener(asSecond, &Second::Tap));
    EXPECT_EQ(signal.ListenerCount(), 3u);

    signal.Dispatch(7);
    // Newest first again. Tap and Hit reach the overrides although they were registered through
    // the base classes' method pointers.
    EXPECT_EQ(calls, (Calls{"Multi::Tap 7", "Base::Plain 7", "Derived::Hit 7"}));

    // Removing through another pointer to the same object works for each of them.
    EXPECT_TRUE(signal.RemoveListener(&multi, &Base::Hit));
    EXPECT_TRUE(signal.RemoveListener(asSecond, &Second::Tap));
    EXPECT_TRUE(signal.RemoveListener(asBase, &Base::Plain));
    EXPECT_EQ(signal.ListenerCount(), 0u);

    // Naming the override through its own class is a different method, as the header says.
    EXPECT_TRUE(signal.AddListener(asBase, &Base::Hit));
    // Both registrations end in Derived::Hit, so a dispatch here would call it twice for the one
    // object.
    EXPECT_TRUE(signal.AddListener(&multi, &Derived::Hit));
    EXPECT_EQ(signal.ListenerCount(), 2u);
}

TEST(Signal, KeyedListenersUseOwnerAndKey) {
    Calls calls;
    // Only the addresses of these two ints matter; their values are never read.
    int ownerA = 0;
    int ownerB = 0;
    engine::Signal<int> signal;
    // Each returned lambda keeps its own copy of the tag, so the log shows which registration ran,
    // including a refused one if it had been stored.
    auto record = [&calls](const std::string& tag) {
        return [&calls, tag](int v) { calls.push_back(tag + std::to_string(v)); };
    };

    EXPECT_TRUE(signal.AddListener(&ownerA, "gems", record("A.gems")));
    EXPECT_FALSE(signal.AddListener(&ownerA, "gems", record("A.gems again")));
    EXPECT_TRUE(signal.AddListener(&ownerA, "money", record("A.money")));
    EXPECT_TRUE(signal.AddListener(&ownerB, "gems", record("B.gems")));
    EXPECT_TRUE(signal.AddListener(nullptr, "gems", record("free.gems")));
    EXPECT_EQ(signal.ListenerCount(), 4u);

    signal.Dispatch(1);
    // "A.gems again" is absent: the refused add did not replace the first function.
    EXPECT_EQ(calls, (Calls{"free.gems1", "B.gems1", "A.money1", "A.gems1"}));

    // A key given as std::string matches one registered from a literal, so keys compare by text
    // and not by pointer.
    EXPECT_TRUE(signal.RemoveListener(&ownerA, std::string("gems")));
    EXPECT_FALSE(signal.RemoveListener(&ownerA, "gems"));
    // A null owner is an owner like the others: this removes only "free.gems" and leaves B's
    // "gems" and A's "money".
    EXPECT_TRUE(signal.RemoveListener(nullptr, "gems"));
    EXPECT_EQ(signal.ListenerCount(), 2u);
}

TEST(Signal, RejectsListenersThatCannotBeCalled) {
    engine::Signal<int> signal;
    Receiver* none = nullptr;
    void (Receiver::*noMethod)(int) = nullptr;
    Receiver r{"r", nullptr};
    EXPECT_THROW(signal.AddListener(none, &Receiver::OnValue), std::invalid_argument);
    EXPECT_THROW(signal.AddListener(&r, noMethod), std::invalid_argument);
    EXPECT_THROW(signal.AddListener(&r, "k", engine::Signal<int>::Function{}), std::invalid_argument);
    EXPECT_EQ(signal.ListenerCount(), 0u);
    // Adding with a null object throws, but removing with one merely reports that nothing was
    // registered.
    EXPECT_FALSE(signal.RemoveListener(none, &Receiver::OnValue));
}

TEST(Signal, SignalsCannotBeCopied) {
    // A copy would silently take listeners that the real instance never sees.
    static_assert(!std::is_copy_constructible_v<engine::Signal<int>>);
    // Checked at compile time, so making the class copyable breaks the build of this test rather
    // than its run.
    static_assert(!std::is_copy_assignable_v<engine::Signal<int>>);
}

TEST(Signal, EachListenerGetsItsOwnCopyOfThePayload) {
    engine::Signal<std::string> signal;
    Calls seen;
    signal.AddListener(nullptr, "second", [&seen](const std::string& s) { seen.push_back(s); });
    // Added last, so it runs first, and it changes its by-value parameter before the other
    // listener runs. If the payload were moved into it or shared with it, "second" would not log
    // "payload".
    signal.AddListener(nullptr, "first", [&seen](std::string s) {
        seen.push_back(s);
        s = "changed";
    });
    signal.Dispatch("payload");
    EXPECT_EQ(seen, (Calls{"payload", "payload"}));
}

}  // namespace
