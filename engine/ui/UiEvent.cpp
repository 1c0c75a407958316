/*
 * Keeps listeners as shared entries in a shared list, so Invoke can work from a snapshot while
 * listeners add, remove or destroy the event itself. The public add and remove forms differ only
 * in the Key they build, which Add and Remove compare. A removal both marks the entry, for
 * snapshots already running, and takes it off the list, for later calls.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Only its address is used. It keeps handle keys apart from (owner, key) ones, whose kind is null:
// a null owner with key "7" does not clash with handle 7.
char g_handleKind = 0;
// Shared by all events, so a handle from one event matches no listener of another.
UiEvent::Handle g_nextHandle = 1;
}  // namespace

struct UiEvent::Listener {
    Key key;
    Function function;
    // The receiving object's id when it is an engine Object; 0 otherwise.
    std::uint64_t liveId = 0;
    bool removed = false;
};

struct UiEvent::State {
    std::vector<std::shared_ptr<Listener>> listeners;  // oldest first
};

UiEvent::UiEvent() : state_(std::make_shared<State>()) {}

UiEvent::~UiEvent() {
    // A running Invoke keeps the state; mark everything removed so it calls nothing more.
    RemoveAllListeners();
}

// On a duplicate the existing listener keeps its function and its place in the order.
bool UiEvent::Add(Key key, Function function, std::uint64_t liveId) {
    auto& listeners = state_->listeners;
    for (const auto& l : listeners) {
        if (l->key == key) {
            return false;
        }
    }
    auto listener = std::make_shared<Listener>();
    listener->key = std::move(key);
    listener->function = std::move(function);
    listener->liveId = liveId;
    listeners.push_back(std::move(listener));
    return true;
}

bool UiEvent::Remove(const Key& key) {
    auto& listeners = state_->listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if ((*it)->key == key) {
            (*it)->removed = true;
            // Keys are unique within the list, so one match is enough, and the iterator is invalid
            // after this.
            listeners.erase(it);
            return true;
        }
    }
    return false;
}

bool UiEvent::AddListener(const void* owner, std::string_view key, Function function) {
    if (!function) {
        throw std::invalid_argument("UiEvent::AddListener: empty function for key '" + std::string(key) +
                                    "'");
    }
    return Add(Key{owner, nullptr, std::string(key)}, std::move(function), 0);
}

bool UiEvent::RemoveListener(const void* owner, std::string_view key) {
    return Remove(Key{owner, nullptr, std::string(key)});
}

UiEvent::Handle UiEvent::AddListener(Function function) {
    if (!function) {
        throw std::invalid_argument("UiEvent::AddListener: empty function");
    }
    const Handle handle = g_nextHandle++;
    // The number is fresh, so no equal key can exist and the result needs no check.
    Add(Key{nullptr, &g_handleKind, std::to_string(handle)}, std::move(function), 0);
    return handle;
}

bool UiEvent::RemoveListener(Handle handle) {
    return Remove(Key{nullptr, &g_handleKind, std::to_string(handle)});
}

void UiEvent::RemoveAllListeners() {
    for (auto& l : state_->listeners) {
        l->removed = true;
    }
    state_->listeners.clear();
}

std::size_t UiEvent::ListenerCount() const {
    return state_->listeners.size();
}

void UiEvent::Invoke(const std::function<bool()>& keepGoing) {
    // From here on only locals are used, not members: a listener may destroy this event.
    const std::shared_ptr<State> state = state_;
    const std::vector<std::shared_ptr<Listener>> snapshot = state->listeners;
    for (const auto& listener : snapshot) {
        if (keepGoing && !keepGoing()) {
            return;
        }
        if (listener->removed) {
            continue;
        }
        // Looked up by id, so the receiver's pointer is not touched. An id of 0 skips the check:
        // such a listener must be removed before whatever it uses goes away.
        if (listener->liveId != 0 && Object::FindById(listener->liveId) == nullptr) {
            // Its object died without unsubscribing: calling it would touch freed memory.
            auto& list = state->listeners;
            // Changes the list, not the snapshot being walked; does nothing if the entry has
            // already left it.
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            listener->removed = true;
            continue;
        }
        try {
            listener->function();
        } catch (const std::exception& e) {
            Log::Error(std::string("UI listener failed: ") + e.what());
        } catch (...) {
            Log::Error("UI listener failed with a non-standard exception");
        }
    }
}

}  // namespace engine
