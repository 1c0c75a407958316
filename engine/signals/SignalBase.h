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
// added after the walk began is left for the next dispatch.
class SignalBase {
  public:
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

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

    // Where one dispatch stands in the list.
    struct Walk {
        std::uint64_t firstLateSerial = 0;  // listeners from this serial on were added during the walk
        bool started = false;
        int lastOrder = 0;
        std::uint64_t lastSerial = 0;
    };

    // Adds unless an equal key is already listed; the listed one keeps its place and order.
    bool AddSlot(ListenerKey key, int order, std::shared_ptr<const void> target);
    bool RemoveSlot(const ListenerKey& key);

    Walk BeginWalk() const;
    // The next listener's target, or null at the end. The target is shared so that a listener
    // removing itself does not free the callable it is running in.
    std::shared_ptr<const void> Next(Walk& walk) const;

  private:
    friend class Signals;

    struct Slot {
        ListenerKey key;
        int order = 0;
        std::uint64_t serial = 0;
        std::shared_ptr<const void> target;
    };

    void RemoveAllListeners() { slots_.clear(); }

    std::vector<Slot> slots_;  // sorted: order ascending, then serial descending
    std::uint64_t nextSerial_ = 0;
};

}  // namespace engine
