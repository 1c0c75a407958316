#pragma once
// A subscriber list: handlers run in the order they subscribed, synchronously, each once per Invoke. A
// subscription may name the engine object it belongs to; once that object is destroyed its handler is
// skipped (and dropped), so a destroyed subscriber is never called. An Invoke walks the list as it was when
// the Invoke began. An exception from a handler ends the Invoke and reaches the caller.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Vantor {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler, const engine::Object* owner = nullptr) {
        Entry entry;
        entry.id = ++lastId_;
        entry.ownerId = owner != nullptr ? owner->InstanceId() : 0;
        entry.handler = std::make_shared<const Handler>(std::move(handler));
        entries_.push_back(std::move(entry));
        return lastId_;
    }

    // False when no subscription has this id.
    bool Unsubscribe(SubscriptionId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Removes every subscription of `owner`.
    void UnsubscribeAll(const engine::Object* owner) {
        if (owner == nullptr) {
            return;
        }
        const std::uint64_t ownerId = owner->InstanceId();
        std::erase_if(entries_, [ownerId](const Entry& e) { return e.ownerId == ownerId; });
    }

    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return !OwnerAlive(e); });
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (OwnerAlive(entry)) {
                (*entry.handler)(args...);
            }
        }
    }

    std::size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        SubscriptionId id = 0;
        std::uint64_t ownerId = 0;
        std::shared_ptr<const Handler> handler;
    };

    static bool OwnerAlive(const Entry& e) {
        return e.ownerId == 0 || engine::Object::FindById(e.ownerId) != nullptr;
    }

    std::vector<Entry> entries_;
    SubscriptionId lastId_ = 0;
};

}  // namespace Vantor
