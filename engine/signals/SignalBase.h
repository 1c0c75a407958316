#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The untyped half of every Signal: the ordered listener list, listener identity and the walk a
// dispatch makes over the list. Signal<Args...> adds the typed calls on top.
//
// Order: ascending `order`, and among equal orders the most recently added first.
// Identity: a ListenerKey; a list holds at most one listener per key.
// A dispatch walks by position in that order rather than by index, so listeners added or removed by
// a running listener neither shift it onto a listener twice nor past one that stays; a listener
// added after the walk began is left for the next dispatch, unless it was listed when the walk began
// and only removed and added again before the walk reached it: that one is still owed its call.
//
// Lifetime: a listener may be bound to an engine Object (its id, not its address). Once that object
// is gone the listener is never called again: the next dispatch or add that meets it drops it and
// logs one warning naming the owner's class, because its owner forgot to remove it.
class SignalBase {
  public:
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    // Listed listeners, including ones whose object is gone but which no dispatch has met yet.
    std::size_t ListenerCount() const { return slots_.size(); }

  protected:
    SignalBase() = default;
    ~SignalBase() = default;

    // `kind` separates the identity spaces (one tag per receiving class, none for keyed listeners);
    // `id` is the member function pointer's bytes or the caller's key.
    struct ListenerKey {
        const void* owner = nullptr;
        const void* kind = nullptr;
        std::string id;

        bool operator==(const ListenerKey&) const = default;
    };

    // The engine object a listener lives on: its instance id (0: none) and class for the warning.
    struct ListenerOwner {
        std::uint64_t id = 0;
        std::string className;
    };

    // One dispatch's place in the list. It registers itself with the signal for its lifetime, so that
    // removals and additions made by the listeners it calls can tell it what it still owes.
    class Walk {
      public:
        explicit Walk(SignalBase& signal);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

      private:
        friend class SignalBase;
        SignalBase& signal_;
        std::uint64_t firstLateSerial_ = 0;  // listeners from this serial on were added during the walk
        bool started_ = false;
        int lastOrder_ = 0;
        std::uint64_t lastSerial_ = 0;
        std::vector<ListenerKey> removedUnreached_;  // listed at the start, removed before their turn
        std::vector<std::uint64_t> owed_;            // serials of those added again: still to be called
    };

    // Adds unless an equal key is already listed; the listed one keeps its place and order.
    bool AddSlot(ListenerKey key, int order, ListenerOwner owner, std::shared_ptr<const void> target);
    bool RemoveSlot(const ListenerKey& key);

    // The next listener's target, or null at the end. The target is shared so that a listener
    // removing itself does not free the callable it is running in.
    std::shared_ptr<const void> Next(Walk& walk);

  private:
    friend class Signals;

    struct Slot {
        ListenerKey key;
        int order = 0;
        std::uint64_t serial = 0;
        ListenerOwner owner;
        std::shared_ptr<const void> target;
    };

    bool Reached(const Walk& walk, const Slot& slot) const;
    bool Pending(const Walk& walk, const Slot& slot) const;
    // False, after dropping it with a warning, when the slot's object is gone.
    bool OwnerAlive(std::vector<Slot>::iterator slot);
    void Erase(std::vector<Slot>::iterator slot);

    void RemoveAllListeners() { slots_.clear(); }

    std::vector<Slot> slots_;  // sorted: order ascending, then serial descending
    std::uint64_t nextSerial_ = 0;
    std::vector<Walk*> walks_;  // running dispatches, outermost first
};

}  // namespace engine
