#pragma once
// The root of every engine-managed class: scene objects, components and assets. An object has a
// process-unique id (handed out in creation order), a name and a registered type. Designer fields are listed
// in Describe.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/TypeInfo.h"

namespace engine {

class Fields;

// Marks component classes for the registration template; see Component.
struct ComponentTag {};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    // Every object class lives in the object memory (ObjectMemory.h); the deleting destructor passes the
    // size of the most derived class. Over-aligned classes take the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept;

    // Lists the designer fields of this class, chaining to its base class first.
    virtual void Describe(Fields& fields);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t InstanceId() const { return id_; }

    // False once the object has been destroyed. Its memory is kept only until the end of that frame, so this
    // is for engine code walking the scene within a frame; anything that keeps an object longer holds a
    // WeakRef instead, which can be asked at any time.
    bool IsAlive() const { return alive_; }
    // This object's entry in the live-object table (reused after it dies; the id tells the owners apart).
    std::uint32_t LiveSlot() const { return slot_; }

    // The live object with this id, or null once it was destroyed.
    static Object* FindById(std::uint64_t id);
    // Objects made and not yet destroyed, in every scene and none (for leak checks).
    static std::size_t LiveCount();

  protected:
    // Called by the scene when the object dies; after this FindById no longer finds it.
    void MarkDead();

  private:
    friend class GameObject;
    friend class Scene;
    std::string name_;
    std::uint64_t id_;
    std::uint32_t slot_;
    bool alive_ = true;
};

namespace detail {
struct LiveEntry {
    std::uint64_t id = 0;  // 0 while the entry is free
    Object* object = nullptr;
};
// The live-object table (Object.cpp keeps it; these follow it as it grows). Read inline: a WeakRef is read
// every frame for every cell and unit.
extern LiveEntry* g_liveEntries;
extern std::uint32_t g_liveEntryCount;

// The object in live-object table entry `slot` if it is still the one with `id`, else null.
inline Object* LiveObjectAt(std::uint32_t slot, std::uint64_t id) {
    return slot < g_liveEntryCount && g_liveEntries[slot].id == id ? g_liveEntries[slot].object : nullptr;
}
}  // namespace detail

// A reference that survives the referenced object: Get() returns null once it was destroyed, at any later
// time, without ever reading the object's memory. Use it for every pointer kept past the frame to an object
// someone else may destroy. Two references are equal when they name the same object (by instance id).
// T may be incomplete where a WeakRef<T> is declared; it must be complete where one is made or read.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* object)  // NOLINT(google-explicit-constructor)
        : id_(object != nullptr ? object->InstanceId() : 0),
          slot_(object != nullptr ? object->LiveSlot() : 0) {}
    T* Get() const { return id_ == 0 ? nullptr : static_cast<T*>(detail::LiveObjectAt(slot_, id_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return id_ == (other != nullptr ? other->InstanceId() : 0); }
    // The id of the object referred to (0 for none), alive or not.
    std::uint64_t Id() const { return id_; }

  private:
    std::uint64_t id_ = 0;
    std::uint32_t slot_ = 0;
};

namespace detail {
template <class T>
TypeInfo MakeTypeInfo(const char* name, int executionOrder) {
    TypeInfo info;
    info.name = name;
    if constexpr (!std::is_same_v<T, Object>) {
        info.base = &T::Super::StaticType();
    }
    if constexpr (!std::is_abstract_v<T>) {
        info.create = &CreateInstance<T>;
    }
    info.executionOrder = executionOrder;
    if constexpr (std::is_base_of_v<ComponentTag, T>) {
        info.isComponent = true;
        info.hooks = T::template HooksOf<T>();
    }
    return info;
}
}  // namespace detail

}  // namespace engine
