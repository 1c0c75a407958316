#pragma once
// Run-time type descriptions. Every component or asset class registers once, with ENGINE_OBJECT in its class
// body and ENGINE_REGISTER (or ENGINE_REGISTER_ORDER) in its .cpp. The registry serves scene loading (create
// by name), template copies, the data inspectors and injection.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

// Which lifecycle hooks a component class (or an intermediate base) overrides. Recorded once at registration
// so the frame loop never calls a hook a class leaves empty.
enum HookBits : std::uint32_t {
    kHookAwake = 1u << 0,
    kHookStart = 1u << 1,
    kHookUpdate = 1u << 2,
    kHookLateUpdate = 1u << 3,
    kHookFixedUpdate = 1u << 4,
    kHookOnDestroy = 1u << 5,
    kHookOnApplicationQuit = 1u << 6,
    kHookOnMouseDown = 1u << 7,
    kHookOnMouseEnter = 1u << 8,
    // The engine-internal pair: a class without them is not called as it joins or leaves the scene.
    kHookOnAttach = 1u << 9,
    kHookOnDetach = 1u << 10,
    // Not a hook: marks the classes the UI layout reads (RectTransform, Canvas), so the scene's version of
    // this bit moves whenever one is added, removed or moved with its object, and the layout can tell that
    // the thousands of other objects coming and going left it alone.
    kHookUiLayout = 1u << 11,
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    // Empty for abstract classes.
    std::function<std::unique_ptr<Object>()> create;
    // Frame-loop execution order of a component class: lower runs earlier; ordinary components have 0.
    int executionOrder = 0;
    std::uint32_t hooks = 0;
    bool isComponent = false;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t != nullptr; t = t->base) {
            if (t == &other) {
                return true;
            }
        }
        return false;
    }
};

class TypeRegistry {
  public:
    static void Register(const TypeInfo& info);
    static const TypeInfo* Find(std::string_view name);
    // Every registered type, sorted by name.
    static std::vector<const TypeInfo*> All();
};

namespace detail {
template <class T>
std::unique_ptr<Object> CreateInstance() {
    return std::make_unique<T>();
}
}  // namespace detail

}  // namespace engine

// In the class body: `ENGINE_OBJECT(HexComponent, engine::Component)`.
#define ENGINE_OBJECT(Class, Base)                       \
  public:                                                \
    using Super = Base;                                  \
    static const ::engine::TypeInfo& StaticType();       \
    const ::engine::TypeInfo& GetType() const override { \
        return Class::StaticType();                      \
    }                                                    \
                                                         \
  private:

// In the .cpp: `ENGINE_REGISTER(HexComponent)` or `ENGINE_REGISTER_ORDER(Bootstrap, 500)`.
#define ENGINE_REGISTER_ORDER(Class, order)                                                          \
    const ::engine::TypeInfo& Class::StaticType() {                                                  \
        static const ::engine::TypeInfo info = ::engine::detail::MakeTypeInfo<Class>(#Class, order); \
        return info;                                                                                 \
    }                                                                                                \
    namespace {                                                                                      \
    [[maybe_unused]] const bool kRegistered_##Class = [] {                                           \
        ::engine::TypeRegistry::Register(Class::StaticType());                                       \
        return true;                                                                                 \
    }();                                                                                             \
    }

#define ENGINE_REGISTER(Class) ENGINE_REGISTER_ORDER(Class, 0)
