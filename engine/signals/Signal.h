#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/signals/SignalBase.h"

namespace engine {

// A typed event with a list of listeners. Game signals derive from it and are fetched from the hub:
//   class AddGemSignal : public engine::Signal<int> {};
//   engine::Signals::Get<AddGemSignal>().AddListener(this, &MoneySystem::AddGem);
//
// Two kinds of listener:
// - a member function of an object; its identity is (object, member function). The object is taken
//   as the class that declares the method, so (derived, &Base::F) and (base pointer, &Base::F) are one
//   listener. A method named through different classes (&Base::F and an override &Derived::F) gives
//   two listeners, even when both end up in the same override.
// - any callable with an explicit identity (owner, key), for lambdas and free functions.
// Adding an equal listener again does nothing (the first registration and its order stay); removing
// takes an equal listener made anew. Listeners run in ascending order, newest first among equal
// orders. Dispatch is synchronous and may nest. A listener added during a dispatch waits for the next
// one; a listener removed before the dispatch reached it is not called, unless it is added again
// before the dispatch ends. Main thread only.
// A listener whose object (or keyed owner) is an engine::Object dies with it: once the object is
// destroyed the listener is never called, and is dropped with a warning, since its owner should have
// removed it. Any other object of a member listener must stay alive while it is registered.
template <class... Args>
class Signal : public SignalBase {
  public:
    using Function = std::function<void(Args...)>;

    Signal() = default;

    // Returns false when an equal listener was already registered. Throws std::invalid_argument for a
    // null object or method.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    bool AddListener(T* object, void (C::*method)(Args...), int order = 0) {
        if (object == nullptr || method == nullptr) {
            throw std::invalid_argument("Signal::AddListener: null object or method");
        }
        C* receiver = object;
        auto call = [receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); };
        return AddSlot(MemberKey(receiver, method), order, OwnerOf(object),
                       std::make_shared<const Function>(std::move(call)));
    }

    // Returns false when no equal listener was registered.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    bool RemoveListener(T* object, void (C::*method)(Args...)) {
        if (object == nullptr || method == nullptr) {
            return false;
        }
        C* receiver = object;
        return RemoveSlot(MemberKey(receiver, method));
    }

    // A callable whose identity is (owner, key); `owner` may be null for a free-standing listener.
    // Throws std::invalid_argument for an empty function.
    template <class O>
    bool AddListener(const O* owner, std::string_view key, Function function, int order = 0) {
        if (!function) {
            throw std::invalid_argument("Signal::AddListener: empty function for key '" + std::string(key) +
                                        "'");
        }
        return AddSlot(KeyedKey(owner, key), order, OwnerOf(owner),
                       std::make_shared<const Function>(std::move(function)));
    }
    bool AddListener(std::nullptr_t, std::string_view key, Function function, int order = 0) {
        return AddListener(static_cast<const void*>(nullptr), key, std::move(function), order);
    }

    template <class O>
    bool RemoveListener(const O* owner, std::string_view key) {
        return RemoveSlot(KeyedKey(owner, key));
    }
    bool RemoveListener(std::nullptr_t, std::string_view key) {
        return RemoveListener(static_cast<const void*>(nullptr), key);
    }

    void Dispatch(Args... args) {
        Walk walk(*this);
        while (std::shared_ptr<const void> target = Next(walk)) {
            // Each listener gets its own copy of the payload: one listener cannot change what the next sees.
            (*static_cast<const Function*>(target.get()))(args...);
        }
    }

  private:
    // One address per receiving class; it keeps member function pointers of unrelated classes apart
    // even where their bytes coincide (the same virtual slot, say).
    template <class C>
    struct ClassTag {
        static constexpr char value = 0;
    };

    // Member function pointers of virtual functions do not compare reliably with ==, so the identity
    // uses the pointer's bytes. Our ABIs (Itanium and its WebAssembly/ARM variant) give a pointer to
    // member function two fully used words and no padding, so equal methods have equal bytes.
    template <class C>
    static ListenerKey MemberKey(C* receiver, void (C::*method)(Args...)) {
        std::string bytes(sizeof(method), '\0');
        std::memcpy(bytes.data(), &method, sizeof(method));
        return ListenerKey{receiver, &ClassTag<C>::value, std::move(bytes)};
    }

    static ListenerKey KeyedKey(const void* owner, std::string_view key) {
        return ListenerKey{owner, nullptr, std::string(key)};
    }

    // The engine object behind a listener's owner, if any; a polymorphic interface pointer is cast
    // across to the object that implements it.
    template <class O>
    static ListenerOwner OwnerOf(const O* owner) {
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, O>) {
            object = owner;
        } else if constexpr (std::is_polymorphic_v<O>) {
            object = dynamic_cast<const Object*>(owner);
        }
        if (object == nullptr) {
            return {};
        }
        return ListenerOwner{object->InstanceId(), object->GetType().name};
    }
};

}  // namespace engine
