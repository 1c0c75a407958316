#pragma once
// One description of a class's designer fields serves every consumer: scene loading, template copies, the
// field listing of the inspectors and injection. A class lists its fields once:
//
//   void HexComponent::Describe(engine::Fields& f) {
//       Component::Describe(f);
//       f.Field("maxPeopleCount", maxPeopleCount);
//       f.Field("hexType", hexType);                        // enum, by name
//       f.Field("neighboringHexs", neighboringHexs, engine::kRuntime);
//   }
//
// A consumer derives from Fields and implements one method per field kind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum FieldFlags : std::uint32_t {
    kNoFlags = 0,
    // Set by the game at run time: not read from files nor copied with a template, still listed and
    // injectable.
    kRuntime = 1u << 0,
    // Private to the declaring class: a subclass's injection does not see it.
    kPrivate = 1u << 1,
};

// Names and values of an enumeration, for loading enums by name.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, std::int32_t>> values;

    const char* NameOf(std::int32_t value) const;
    std::optional<std::int32_t> ValueOf(std::string_view name) const;
};

// Specialise with ENGINE_ENUM(Type, {"name", value}, ...) next to the enum.
template <class E>
struct EnumTraits;

// A reference field of any pointer type T*: type-erased access for the consumers.
struct ReferenceSlot {
    void* slot;
    const char* typeName;
    // The registered type when T derives from Object; null for interfaces.
    const TypeInfo* type;
    Object* (*get)(void* slot);
    // Stores `object` when it is accepted by the field's type (same class, a base class or an interface it
    // implements); returns false otherwise.
    bool (*set)(void* slot, Object* object);
    bool (*accepts)(Object* object);
};

class Fields;

struct ListAccess {
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    // Describes element i to `fields` as an unnamed field.
    virtual void Element(std::size_t index, Fields& fields) = 0;
};

struct RecordAccess {
    void* record;
    void (*describe)(void* record, Fields& fields);
    void Describe(Fields& fields) const { describe(record, fields); }
};

class Fields {
  public:
    virtual ~Fields() = default;

    template <class T>
    void Field(const char* name, T& value, std::uint32_t flags = kNoFlags);

    virtual void Bool(const char* name, bool& value, std::uint32_t flags) = 0;
    virtual void Int(const char* name, std::int32_t& value, std::uint32_t flags) = 0;
    virtual void Float(const char* name, float& value, std::uint32_t flags) = 0;
    virtual void String(const char* name, std::string& value, std::uint32_t flags) = 0;
    // Vec2/Vec3/Vec4/Color (n = 2..4) and Quat (n = 4, x y z w).
    virtual void Floats(const char* name, float* values, int count, std::uint32_t flags) = 0;
    virtual void Enum(const char* name, std::int32_t& value, const EnumInfo& info, std::uint32_t flags) = 0;
    virtual void Reference(const char* name, const ReferenceSlot& ref, std::uint32_t flags) = 0;
    virtual void List(const char* name, ListAccess& list, std::uint32_t flags) = 0;
    virtual void Record(const char* name, const RecordAccess& record, std::uint32_t flags) = 0;
};

// Elements of a list are described with this name.
inline constexpr const char* kElementName = "";

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept DescribedRecord = !std::is_base_of_v<Object, T> && requires(T & t, Fields& f) {
    t.Describe(f);
};

template <class T>
ReferenceSlot MakeReferenceSlot(T*& ptr) {
    ReferenceSlot s;
    s.slot = &ptr;
    s.typeName = typeid(T).name();
    if constexpr (std::is_base_of_v<Object, T>) {
        s.type = &T::StaticType();
        s.typeName = s.type->name.c_str();
    } else {
        s.type = nullptr;
    }
    s.get = [](void* slot) -> Object* {
        T* p = *static_cast<T**>(slot);
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<Object*>(p);
        }
    };
    s.set = [](void* slot, Object* object) -> bool {
        if (object == nullptr) {
            *static_cast<T**>(slot) = nullptr;
            return true;
        }
        T* cast = dynamic_cast<T*>(object);
        if (cast == nullptr) {
            return false;
        }
        *static_cast<T**>(slot) = cast;
        return true;
    };
    s.accepts = [](Object* object) { return object != nullptr && dynamic_cast<T*>(object) != nullptr; };
    return s;
}

template <class T>
struct IsWeakRef : std::false_type {};
template <class T>
struct IsWeakRef<WeakRef<T>> : std::true_type {};

// The same slot for a WeakRef<T> field: consumers read and write it as they would a T*.
template <class T>
ReferenceSlot MakeWeakReferenceSlot(WeakRef<T>& ref) {
    static_assert(std::is_base_of_v<Object, T>, "a WeakRef names an engine object");
    ReferenceSlot s;
    s.slot = &ref;
    s.type = &T::StaticType();
    s.typeName = s.type->name.c_str();
    s.get = [](void* slot) -> Object* { return static_cast<WeakRef<T>*>(slot)->Get(); };
    s.set = [](void* slot, Object* object) -> bool {
        if (object == nullptr) {
            *static_cast<WeakRef<T>*>(slot) = WeakRef<T>();
            return true;
        }
        T* cast = dynamic_cast<T*>(object);
        if (cast == nullptr) {
            return false;
        }
        *static_cast<WeakRef<T>*>(slot) = WeakRef<T>(cast);
        return true;
    };
    s.accepts = [](Object* object) { return object != nullptr && dynamic_cast<T*>(object) != nullptr; };
    return s;
}

template <class V>
struct VectorListAccess final : ListAccess {
    explicit VectorListAccess(V& v) : vec(v) {}
    V& vec;
    std::size_t Size() const override { return vec.size(); }
    void Resize(std::size_t size) override { vec.resize(size); }
    void Element(std::size_t index, Fields& fields) override { fields.Field(kElementName, vec[index]); }
};

}  // namespace detail

template <class T>
void Fields::Field(const char* name, T& value, std::uint32_t flags) {
    if constexpr (std::is_same_v<T, bool>) {
        Bool(name, value, flags);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        Int(name, value, flags);
    } else if constexpr (std::is_same_v<T, float>) {
        Float(name, value, flags);
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(name, value, flags);
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        Floats(name, &value[0], T::length(), flags);
    } else if constexpr (std::is_same_v<T, Quat>) {
        Floats(name, &value.x, 4, flags);
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::int32_t>(value);
        Enum(name, raw, EnumTraits<T>::Info(), flags);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_pointer_v<T>) {
        Reference(name, detail::MakeReferenceSlot(value), flags);
    } else if constexpr (detail::IsWeakRef<T>::value) {
        Reference(name, detail::MakeWeakReferenceSlot(value), flags);
    } else if constexpr (detail::IsVector<T>::value) {
        static_assert(!std::is_same_v<typename T::value_type, bool>,
                      "use std::vector<std::int32_t> for flags");
        detail::VectorListAccess<T> access(value);
        List(name, access, flags);
    } else if constexpr (detail::DescribedRecord<T>) {
        RecordAccess access{&value, [](void* r, Fields& f) { static_cast<T*>(r)->Describe(f); }};
        Record(name, access, flags);
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type");
    }
}

}  // namespace engine

// ENGINE_ENUM(EHexType, {"inactive", 0}, {"purchased", 1}, ...) at namespace scope, after the enum.
#define ENGINE_ENUM(EnumType, ...)                                          \
    template <>                                                             \
    struct engine::EnumTraits<EnumType> {                                   \
        static const ::engine::EnumInfo& Info() {                           \
            static const ::engine::EnumInfo info{#EnumType, {__VA_ARGS__}}; \
            return info;                                                    \
        }                                                                   \
    };
