#pragma once
// Access to members by name, built on the field descriptions and the type registry (C++ keeps no other
// run-time member information). Fields are the described ones of the object's class and its bases; there are
// no static fields, properties or methods to reach by name.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace Vantor {

class ReflectionExtensions {
  public:
    ReflectionExtensions() = delete;

    // Whether the object's class or one of its bases describes a field `name`.
    static bool HasField(engine::Object& object, std::string_view name);

    // The value of the described field `name` (bool, int, float, string, vectors, enums, references as T*).
    // std::invalid_argument when there is no such field or it holds another type.
    template <class T>
    static T FetchField(engine::Object& object, std::string_view name);

    // A new instance of a registered class; std::invalid_argument for an unknown or abstract one.
    static std::unique_ptr<engine::Object> CreateInstance(std::string_view typeName);
    static std::unique_ptr<engine::Object> CreateInstance(const engine::TypeInfo& type);

  private:
    template <class T>
    class Fetcher;
    [[noreturn]] static void Fail(engine::Object& object, std::string_view name, bool found);
};

template <class T>
class ReflectionExtensions::Fetcher final : public engine::Fields {
  public:
    explicit Fetcher(std::string_view name) : name_(name) {}
    T value{};
    bool found = false;
    bool matched = false;

    void Bool(const char* n, bool& v, std::uint32_t) override { Take(n, v); }
    void Int(const char* n, std::int32_t& v, std::uint32_t) override { Take(n, v); }
    void Float(const char* n, float& v, std::uint32_t) override { Take(n, v); }
    void String(const char* n, std::string& v, std::uint32_t) override { Take(n, v); }
    void Floats(const char* n, float* v, int count, std::uint32_t) override {
        if (!Hit(n)) {
            return;
        }
        if constexpr (std::is_same_v<T, engine::Vec2> || std::is_same_v<T, engine::Vec3> ||
                      std::is_same_v<T, engine::Vec4>) {
            if (count == T::length()) {
                for (int i = 0; i < count; ++i) {
                    value[i] = v[i];
                }
                matched = true;
            }
        } else if constexpr (std::is_same_v<T, engine::Quat>) {
            if (count == 4) {
                value = engine::Quat(v[3], v[0], v[1], v[2]);
                matched = true;
            }
        }
    }
    void Enum(const char* n, std::int32_t& v, const engine::EnumInfo& info, std::uint32_t) override {
        if (!Hit(n)) {
            return;
        }
        if constexpr (std::is_enum_v<T>) {
            if (info.typeName == engine::EnumTraits<T>::Info().typeName) {
                value = static_cast<T>(v);
                matched = true;
            }
        }
    }
    void Reference(const char* n, const engine::ReferenceSlot& ref, std::uint32_t) override {
        if (!Hit(n)) {
            return;
        }
        if constexpr (std::is_pointer_v<T>) {
            engine::Object* target = ref.get(ref.slot);
            value = target == nullptr ? nullptr : dynamic_cast<T>(target);
            matched = target == nullptr || value != nullptr;
        }
    }
    void List(const char* n, engine::ListAccess&, std::uint32_t) override { Hit(n); }
    void Record(const char* n, const engine::RecordAccess&, std::uint32_t) override { Hit(n); }

  private:
    bool Hit(const char* n) {
        if (found || name_ != n) {
            return false;
        }
        found = true;
        return true;
    }
    template <class V>
    void Take(const char* n, V& v) {
        if (Hit(n)) {
            if constexpr (std::is_same_v<T, V>) {
                value = v;
                matched = true;
            }
        }
    }
    std::string_view name_;
};

template <class T>
T ReflectionExtensions::FetchField(engine::Object& object, std::string_view name) {
    Fetcher<T> fetcher(name);
    object.Describe(fetcher);
    if (!fetcher.found || !fetcher.matched) {
        Fail(object, name, fetcher.found);
    }
    return fetcher.value;
}

}  // namespace Vantor
