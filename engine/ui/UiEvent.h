#pragma once
// The listener list of a UI event (a button's click or pointer-down). Listeners run oldest first, like
// subscriptions to a widget usually do. Three kinds of listener, each with an identity so it can be removed:
//   - a member function of an object: identity (object, member function), named through the class that
//     declares it, as on the signal hub. When the object derives from engine::Object and has been destroyed,
//     the listener is dropped instead of called.
//   - any callable with an explicit identity (owner, key), for lambdas.
//   - any callable, identified by the handle AddListener returns.
// Adding an equal listener again does nothing. During Invoke, a listener added waits for the next Invoke and
// one removed before its turn is not called. A listener that throws is reported through the log and the
// others still run. Main thread only.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class UiEvent {
  public:
    using Function = std::function<void()>;
    using Handle = std::uint64_t;

    UiEvent();
    ~UiEvent();
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    // Returns false when an equal listener was already registered. Throws std::invalid_argument for a null
    // object or method.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    bool AddListener(T* object, void (C::*method)()) {
        if (object == nullptr || method == nullptr) {
            throw std::invalid_argument("UiEvent::AddListener: null object or method");
        }
        C* receiver = object;
        std::uint64_t liveId = 0;
        if constexpr (std::is_base_of_v<Object, T>) {
            liveId = object->InstanceId();
        }
        return Add(
            MemberKey(receiver, method), [receiver, method] { (receiver->*method)(); }, liveId);
    }

    // Returns false when no equal listener was registered.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    bool RemoveListener(T* object, void (C::*method)()) {
        if (object == nullptr || method == nullptr) {
            return false;
        }
        C* receiver = object;
        return Remove(MemberKey(receiver, method));
    }

    // `owner` may be null. Throws std::invalid_argument for an empty function.
    bool AddListener(const void* owner, std::string_view key, Function function);
    bool RemoveListener(const void* owner, std::string_view key);

    // Throws std::invalid_argument for an empty function. Handles are unique for the whole run.
    Handle AddListener(Function function);
    bool RemoveListener(Handle handle);

    void RemoveAllListeners();
    std::size_t ListenerCount() const;

    // Runs the listeners registered when the call begins. `keepGoing`, when given, is asked before each
    // listener and ends the call when it returns false (the event system stops once the button is gone).
    void Invoke(const std::function<bool()>& keepGoing = {});

  private:
    struct Key {
        const void* owner = nullptr;
        const void* kind = nullptr;
        std::string id;
        bool operator==(const Key&) const = default;
    };
    struct Listener;
    struct State;

    template <class C>
    struct ClassTag {
        static constexpr char value = 0;
    };

    // Member function pointers of virtual functions do not compare reliably with ==, so identity uses the
    // pointer's bytes (two fully used words on our ABIs, no padding).
    template <class C>
    static Key MemberKey(C* receiver, void (C::*method)()) {
        std::string bytes(sizeof(method), '\0');
        std::memcpy(bytes.data(), &method, sizeof(method));
        return Key{receiver, &ClassTag<C>::value, std::move(bytes)};
    }

    bool Add(Key key, Function function, std::uint64_t liveId);
    bool Remove(const Key& key);

    // Shared with a running Invoke, so a listener may destroy the event's owner.
    std::shared_ptr<State> state_;
};

}  // namespace engine
