#pragma once
// Small scene and enumeration helpers.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace Vantor {

class CorvexExtensions {
  public:
    CorvexExtensions() = delete;

    // Stores the first active T of the active scene (hierarchy order) in `field`, or null.
    template <class T>
    static void FindOnScene(T*& field) {
        field = engine::Scene::Active()->FindObjectOfType<T>();
    }

    // `field` when set, otherwise the first active T of the active scene.
    template <class T>
    static T* FindOrUse(T* field) {
        return field != nullptr ? field : engine::Scene::Active()->FindObjectOfType<T>();
    }

    // The name of an enumeration value as declared with ENGINE_ENUM; a value without a name (or an
    // enumeration without names) gives its number. Other keys give their text.
    template <class E>
    static std::string GetName(const E& value) {
        if constexpr (std::is_enum_v<E>) {
            const auto raw = static_cast<std::int32_t>(value);
            if constexpr (requires { engine::EnumTraits<E>::Info(); }) {
                if (const char* name = engine::EnumTraits<E>::Info().NameOf(raw)) {
                    return name;
                }
            }
            return std::to_string(raw);
        } else if constexpr (std::is_arithmetic_v<E>) {
            return std::to_string(value);
        } else {
            return std::string(value);
        }
    }

    template <class E>
    static std::vector<std::string> GetNames(const std::vector<E>& values) {
        std::vector<std::string> names;
        names.reserve(values.size());
        for (const E& value : values) {
            names.push_back(GetName(value));
        }
        return names;
    }

    // A uniformly random float in [range.x, range.y], from the shared generator.
    static float FromMinMax(engine::Vec2 range);
};

}  // namespace Vantor
