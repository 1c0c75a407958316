#include "engine/signals/SignalBase.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

// True when a listener at (order, serial) runs before one at (otherOrder, otherSerial).
bool RunsBefore(int order, std::uint64_t serial, int otherOrder, std::uint64_t otherSerial) {
    return order < otherOrder || (order == otherOrder && serial > otherSerial);
}

bool Contains(const std::vector<std::uint64_t>& serials, std::uint64_t serial) {
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

void Forget(std::vector<std::uint64_t>& serials, std::uint64_t serial) {
    serials.erase(std::remove(serials.begin(), serials.end(), serial), serials.end());
}

}  // namespace

SignalBase::Walk::Walk(SignalBase& signal) : signal_(signal), firstLateSerial_(signal.nextSerial_) {
    signal_.walks_.push_back(this);
}

SignalBase::Walk::~Walk() {
    auto& walks = signal_.walks_;
    walks.erase(std::remove(walks.begin(), walks.end(), this), walks.end());
}

bool SignalBase::AddSlot(ListenerKey key, int order, ListenerOwner owner,
                         std::shared_ptr<const void> target) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        if (it->key == key) {
            // A dead owner's listener at the same address is not this one: a new object took the memory.
            if (OwnerAlive(it)) {
                return false;
            }
            break;
        }
    }
    // The newest serial runs first among its order, so it goes in front of every equal order.
    auto at = std::find_if(slots_.begin(), slots_.end(), [order](const Slot& s) { return s.order >= order; });
    const std::uint64_t serial = nextSerial_++;
    for (Walk* walk : walks_) {
        auto removed = std::find(walk->removedUnreached_.begin(), walk->removedUnreached_.end(), key);
        if (removed != walk->removedUnreached_.end()) {
            walk->removedUnreached_.erase(removed);
            walk->owed_.push_back(serial);
        }
    }
    slots_.insert(at, Slot{std::move(key), order, serial, std::move(owner), std::move(target)});
    return true;
}

bool SignalBase::RemoveSlot(const ListenerKey& key) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [&key](const Slot& s) { return s.key == key; });
    if (it == slots_.end()) {
        return false;
    }
    for (Walk* walk : walks_) {
        if (Pending(*walk, *it)) {
            walk->removedUnreached_.push_back(key);
        }
    }
    Erase(it);
    return true;
}

bool SignalBase::Reached(const Walk& walk, const Slot& slot) const {
    return walk.started_ && !RunsBefore(walk.lastOrder_, walk.lastSerial_, slot.order, slot.serial);
}

bool SignalBase::Pending(const Walk& walk, const Slot& slot) const {
    return (slot.serial < walk.firstLateSerial_ && !Reached(walk, slot)) || Contains(walk.owed_, slot.serial);
}

bool SignalBase::OwnerAlive(std::vector<Slot>::iterator slot) {
    if (slot->owner.id == 0 || Object::FindById(slot->owner.id) != nullptr) {
        return true;
    }
    // Calling it would run a method on freed memory. Dropping it quietly would hide the forgotten removal.
    Log::Warning("A signal listener of " + slot->owner.className + " (object " +
                 std::to_string(slot->owner.id) +
                 ") outlived its object and was dropped; remove it when its owner is destroyed");
    Erase(slot);
    return false;
}

void SignalBase::Erase(std::vector<Slot>::iterator slot) {
    for (Walk* walk : walks_) {
        Forget(walk->owed_, slot->serial);
    }
    slots_.erase(slot);
}

std::shared_ptr<const void> SignalBase::Next(Walk& walk) {
    for (;;) {
        // An owed listener that moved behind the walk when it was added again is called at once.
        auto it = slots_.end();
        if (!walk.owed_.empty()) {
            it = std::find_if(slots_.begin(), slots_.end(), [this, &walk](const Slot& s) {
                return Contains(walk.owed_, s.serial) && Reached(walk, s);
            });
        }
        const bool behind = it != slots_.end();
        if (!behind) {
            it = std::find_if(slots_.begin(), slots_.end(), [this, &walk](const Slot& s) {
                return !Reached(walk, s) &&
                       (s.serial < walk.firstLateSerial_ || Contains(walk.owed_, s.serial));
            });
        }
        if (it == slots_.end()) {
            return nullptr;
        }
        Forget(walk.owed_, it->serial);
        if (!behind) {
            walk.started_ = true;
            walk.lastOrder_ = it->order;
            walk.lastSerial_ = it->serial;
        }
        if (OwnerAlive(it)) {
            return it->target;
        }
    }
}

}  // namespace engine
