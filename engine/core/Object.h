#pragma once
// The root of every engine-managed class: scene objects, components and assets. An object has a
// process-unique id (handed out in creation order), a name and a registered type. Designer fields are listed
// in Describe.
#include <cstdint>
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

    // Lists the designer fields of this class, chaining to its base class first.
    virtual void Describe(Fields& fields);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t InstanceId() const { return id_; }

    // False once the object has been destroyed (its memory may still be alive until the end of the frame).
    bool IsAlive() const { return alive_; }

    // The live object with this id, or null once it was destroyed.
    static Object* FindById(std::uint64_t id);

  protected:
    // Called by the scene when the object dies; after this FindById no longer finds it.
    void MarkDead();

  private:
    friend class GameObject;
    friend class Scene;
    std::string name_;
    std::uint64_t id_;
    bool alive_ = true;
};

// A reference that survives the referenced object: Get() returns null once it was destroyed.
// Use it for any pointer kept across frames to an object someone else may destroy.
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* object) : id_(object ? object->InstanceId() : 0) {}  // NOLINT(google-explicit-constructor)
    T* Get() const { return id_ == 0 ? nullptr : static_cast<T*>(Object::FindById(id_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return id_ == other.id_; }

  private:
    std::uint64_t id_ = 0;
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
