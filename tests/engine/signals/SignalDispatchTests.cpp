/*
 * Checks which listeners a signal calls, and in what order, when listeners change the signal,
 * dispatch again or throw in the middle of a dispatch. Board supplies four named listeners whose
 * actions make such changes, and a table of cases compares the calls of the disturbed dispatch
 * with those of a quiet one after it. The remaining tests cover nested signals, the lifetime of a
 * callable that removes itself, and exceptions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/signals/Signal.h"

namespace {

using Calls = std::vector<std::string>;

// A signal with named listeners A (order 1), B (2), C (3), D (4), so one dispatch runs A, B, C, D.
// A listener may be given an action that it runs after recording its call.
class Board {
  public:
    Board() {
        for (const auto& [name, order] :
             std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}) {
            Add(name, order);
        }
    }

    void Add(const std::string& name, int order) {
        // The pair of this board and the name is the key, which is why Remove needs nothing else
        // to find the listener.
        signal.AddListener(
            this, name,
            [this, name] {
                // Recorded before the action runs, so the calls of a nested dispatch appear after
                // the call that started it.
                calls.push_back(name);
                // Looked up on each call rather than bound when the listener is added, so a test
                // can set or clear actions without touching the signal.
                auto it = actions.find(name);
                if (it != actions.end()) {
                    // Calling a copy keeps the callable alive even if the action changes its own
                    // entry in the map.
                    std::function<void()> action = it->second;
                    action();
                }
            },
            order);
    }
    void Remove(const std::string& name) { signal.RemoveListener(this, name); }

    // Runs `action` only the first time, so a listener that dispatches again does not recurse forever.
    static std::function<void()> Once(std::function<void()> action) {
        // The flag is shared because the function is copied before each call; a plain bool held by
        // value would be reset with every copy.
        auto done = std::make_shared<bool>(false);
        return [done, action = std::move(action)] {
            if (!*done) {
                *done = true;
                action();
            }
        };
    }

    engine::Signal<> signal;
    Calls calls;
    std::map<std::string, std::function<void()>> actions;
};

TEST(SignalDispatch, ChangesDuringADispatchNeitherSkipNorRepeat) {
    struct Case {
        const char* what;
        std::function<void(Board&)> arrange;  // sets actions before the first dispatch
        Calls during;                         // calls of that dispatch
        Calls after;                          // calls of the next dispatch, with no actions
    };
    const std::vector<Case> cases = {
        {"A removes B before it is reached",
         [](Board& b) { b.actions["A"] = [&b] { b.Remove("B"); }; },
         {"A", "C", "D"},
         {"A", "C", "D"}},
        {"C removes A, which already ran",
         [](Board& b) { b.actions["C"] = [&b] { b.Remove("A"); }; },
         {"A", "B", "C", "D"},
         {"B", "C", "D"}},
        {"B removes itself",
         [](Board& b) { b.actions["B"] = [&b] { b.Remove("B"); }; },
         {"A", "B", "C", "D"},
         {"A", "C", "D"}},
        {"B removes A and itself, shifting the list under the walk",
         [](Board& b) {
             // After both removals C is at position 0 and D at 1. A walk that simply went from
             // position 1 to position 2 would end there and miss both.
             b.actions["B"] = [&b] {
                 b.Remove("A");
                 b.Remove("B");
             };
         },
         {"A", "B", "C", "D"},
         {"C", "D"}},
        {"B adds X after the end",
         [](Board& b) { b.actions["B"] = [&b] { b.Add("X", 5); }; },
         {"A", "B", "C", "D"},
         {"A", "B", "C", "D", "X"}},
        {"B adds X in front of everyone, shifting the list under the walk",
         [](Board& b) { b.actions["B"] = [&b] { b.Add("X", 0); }; },
         {"A", "B", "C", "D"},
         {"X", "A", "B", "C", "D"}},
        {"B adds X beside C, where newest first puts it ahead of C",
         [](Board& b) { b.actions["B"] = [&b] { b.Add("X", 3); }; },
         {"A", "B", "C", "D"},
         {"A", "B", "X", "C", "D"}},
        {"B removes and re-adds itself",
         [](Board& b) {
             // B has already been called in this dispatch, so its new entry must not earn it a
             // second call.
             b.actions["B"] = [&b] {
                 b.Remove("B");
                 b.Add("B", 2);
             };
         },
         {"A", "B", "C", "D"},
         {"A", "B", "C", "D"}},
        {"B removes C and adds it again before it is reached: C is still called",
         [](Board& b) {
             // Unlike the new name X, which waits for the next dispatch, C was listed when this
             // dispatch began and has not run yet, so adding it again keeps its turn.
             b.actions["B"] = [&b] {
                 b.Remove("C");
                 b.Add("C", 3);
             };
         },
         {"A", "B", "C", "D"},
         {"A", "B", "C", "D"}},
        {"B moves C behind the walk (ahead of B among its order): C is called right after B",
         [](Board& b) {
             // Among equal orders the newest comes first, so the list becomes A, C, B, D. C now
             // lies before the current position but is still owed its call, which comes before
             // D's.
             b.actions["B"] = [&b] {
                 b.Remove("C");
                 b.Add("C", 2);
             };
         },
         {"A", "B", "C", "D"},
         {"A", "C", "B", "D"}},
        {"B moves C after D: C is called in its new place",
         [](Board& b) {
             // Order 5 puts C behind D, which has 4, so the dispatch under way already follows the
             // new order.
             b.actions["B"] = [&b] {
                 b.Remove("C");
                 b.Add("C", 5);
             };
         },
         {"A", "B", "D", "C"},
         {"A", "B", "D", "C"}},
        {"B removes, re-adds and removes C again: C is not called",
         [](Board& b) {
             // The last change decides: having been added again in between gives C no claim to a
             // call.
             b.actions["B"] = [&b] {
                 b.Remove("C");
                 b.Add("C", 3);
                 b.Remove("C");
             };
         },
         {"A", "B", "D"},
         {"A", "B", "D"}},
        {"C removes A, which already ran, and adds it again: A is not called twice",
         [](Board& b) {
             b.actions["C"] = [&b] {
                 b.Remove("A");
                 b.Add("A", 1);
             };
         },
         {"A", "B", "C", "D"},
         {"A", "B", "C", "D"}},
        {"B dispatches again and the inner C moves D: each dispatch calls D once",
         [](Board& b) {
             // The outer dispatch runs A and B, the inner one A, B, C, D, and then the outer one
             // resumes with C and D. D is moved twice, yet each dispatch tracks separately whom it
             // has called.
             b.actions["B"] = Board::Once([&b] { b.signal.Dispatch(); });
             b.actions["C"] = [&b] {
                 b.Remove("D");
                 b.Add("D", 4);
             };
         },
         {"A", "B", "A", "B", "C", "D", "C", "D"},
         {"A", "B", "C", "D"}},
        {"B removes everyone",
         [](Board& b) {
             // B is among those removed, so the action deletes its own listener while it runs. C
             // and D are then gone before their turn.
             b.actions["B"] = [&b] {
                 for (const char* n : {"A", "B", "C", "D"}) {
                     b.Remove(n);
                 }
             };
         },
         {"A", "B"},
         {}},
        {"B dispatches again: the inner dispatch runs to the end before C",
         [](Board& b) { b.actions["B"] = Board::Once([&b] { b.signal.Dispatch(); }); },
         {"A", "B", "A", "B", "C", "D", "C", "D"},
         {"A", "B", "C", "D"}},
        {"B adds X, then dispatches again: only the inner dispatch, begun after, calls X",
         [](Board& b) {
             // The outer dispatch began with four listeners and goes on with C and D only. The
             // inner one begins with five and ends with X.
             b.actions["B"] = Board::Once([&b] {
                 b.Add("X", 5);
                 b.signal.Dispatch();
             });
         },
         {"A", "B", "A", "B", "C", "D", "X", "C", "D"},
         {"A", "B", "C", "D", "X"}},
        {"B dispatches again and the inner C removes D: the outer dispatch does not call D",
         [](Board& b) {
             // C runs once in each dispatch, so the second Remove("D") finds nothing to remove and
             // must do no harm.
             b.actions["B"] = Board::Once([&b] { b.signal.Dispatch(); });
             b.actions["C"] = [&b] { b.Remove("D"); };
         },
         {"A", "B", "A", "B", "C", "C"},
         {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new board for each case, so changes to the listeners do not leak into the next one.
        Board board;
        c.arrange(board);
        board.signal.Dispatch();
        EXPECT_EQ(board.calls, c.during);

        // Only the actions and the record are cleared. The listeners stay as the first dispatch
        // left them, so the second one shows the resulting list.
        board.actions.clear();
        board.calls.clear();
        board.signal.Dispatch();
        EXPECT_EQ(board.calls, c.after);
    }
}

// The calls vector and the next signal belong to the test. OnOuter needs next to be set; an
// instance used only through OnInner may leave it null.
struct Counter {
    Calls* calls;
    engine::Signal<int>* next = nullptr;
    void OnOuter(int v) {
        calls->push_back("outer " + std::to_string(v));
        next->Dispatch(v + 1);
        calls->push_back("outer done");
    }
    void OnInner(int v) { calls->push_back("inner " + std::to_string(v)); }
};

TEST(SignalDispatch, AListenerMayDispatchAnotherSignalWhichCompletesFirst) {
    Calls calls;
    engine::Signal<int> outer;
    engine::Signal<int> inner;
    Counter counter{&calls, &inner};
    Counter late{&calls};
    // Added first but with order 1, so it runs after OnOuter with order 0. Its "inner 1" therefore
    // shows when the outer dispatch moves on.
    outer.AddListener(&late, &Counter::OnInner, 1);
    outer.AddListener(&counter, &Counter::OnOuter, 0);
    inner.AddListener(&counter, &Counter::OnInner);

    // OnOuter gets 1 and dispatches 2 on the other signal, whose listener finishes before "outer
    // done" is recorded. Only then does the outer signal call its second listener, with the
    // original 1.
    outer.Dispatch(1);
    EXPECT_EQ(calls, (Calls{"outer 1", "inner 2", "outer done", "inner 1"}));
}

TEST(SignalDispatch, AListenerThatRemovesItselfKeepsItsCapturesUntilItReturns) {
    engine::Signal<> signal;
    std::string seen;
    int owner = 0;
    // The capture is read after the removal; freeing the callable on removal would read freed memory.
    std::string capture(64, 'x');
    // The string is captured by value and so lives inside the callable, while the other three
    // captures refer to locals that outlast the dispatch.
    signal.AddListener(&owner, "self", [&signal, &seen, &owner, capture] {
        signal.RemoveListener(&owner, "self");
        seen = capture;
    });
    signal.Dispatch();
    EXPECT_EQ(seen, std::string(64, 'x'));
    // The removal itself takes effect; only the release of the callable has to wait.
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(SignalDispatch, AThrowingListenerStopsThatDispatchOnly) {
    engine::Signal<int> signal;
    Calls calls;
    // Order 1 puts this behind the thrower, which uses the default order, so an empty record after
    // the exception means the rest of the dispatch was abandoned.
    signal.AddListener(
        nullptr, "after", [&calls](int) { calls.push_back("after"); }, 1);
    signal.AddListener(nullptr, "thrower", [](int v) {
        if (v < 0) {
            throw std::runtime_error("bad");
        }
    });
    EXPECT_THROW(signal.Dispatch(-1), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    // A positive value does not throw, so reaching "after" shows that the signal still works and
    // kept both listeners after the exception.
    signal.Dispatch(1);
    EXPECT_EQ(calls, (Calls{"after"}));
}

}  // namespace
