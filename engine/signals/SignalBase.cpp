#include "engine/signals/SignalBase.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// True when a listener at (order, serial) runs before one at (otherOrder, otherSerial).
bool RunsBefore(int order, std::uint64_t serial, int otherOrder, std::uint64_t otherSerial) {
    return order < otherOrder || (order == otherOrder && serial > otherSerial);
}

}  // namespace

bool SignalBase::AddSlot(ListenerKey key, int order, std::shared_ptr<const void> target) {
    for (const Slot& slot : slots_) {
        if (slot.key == key) {
            return false;
        }
    }
    // The newest serial runs first among its order, so it goes in front of every equal order.
    auto at = std::find_if(slots_.begin(), slots_.end(), [order](const Slot& s) { return s.order >= order; });
    slots_.insert(at, Slot{std::move(key), order, nextSerial_++, std::move(target)});
    return true;
}

bool SignalBase::RemoveSlot(const ListenerKey& key) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [&key](const Slot& s) { return s.key == key; });
    if (it == slots_.end()) {
        return false;
    }
    slots_.erase(it);
    return true;
}

SignalBase::Walk SignalBase::BeginWalk() const {
    Walk walk;
    walk.firstLateSerial = nextSerial_;
    return walk;
}

std::shared_ptr<const void> SignalBase::Next(Walk& walk) const {
    auto it = slots_.begin();
    if (walk.started) {
        it = std::find_if(slots_.begin(), slots_.end(), [&walk](const Slot& s) {
            return RunsBefore(walk.lastOrder, walk.lastSerial, s.order, s.serial);
        });
    }
    for (; it != slots_.end(); ++it) {
        if (it->serial < walk.firstLateSerial) {
            walk.started = true;
            walk.lastOrder = it->order;
            walk.lastSerial = it->serial;
            return it->target;
        }
    }
    return nullptr;
}

}  // namespace engine
