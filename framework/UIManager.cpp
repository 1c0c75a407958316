/*
 * Gathers the scene's screens into one static registry and drives them from the bootstrap's state
 * events. Start fills the registry, then offers the derived screens for injection, subscribes them
 * and closes everything. The static functions work on that registry alone and need no manager
 * instance. References are weak, so a screen destroyed later drops out of the lists and lookups by
 * itself.
 */
#include "framework/UIManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/BootstrapAccess.h"
#include "framework/ConfigurationError.h"

namespace Vantor {

ENGINE_REGISTER(UIManager)

namespace {

struct Registry {
    std::uint64_t ownerId = 0;
    std::vector<engine::WeakRef<UIScreen>> screens;
    std::vector<std::pair<const engine::TypeInfo*, engine::WeakRef<UIScreen>>> byType;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::vector<UIScreen*> UIManager::uiScreens() {
    std::vector<UIScreen*> out;
    for (const auto& ref : TheRegistry().screens) {
        if (UIScreen* screen = ref.Get()) {
            out.push_back(screen);
        }
    }
    return out;
}

std::vector<std::pair<const engine::TypeInfo*, UIScreen*>> UIManager::uiScreensByType() {
    std::vector<std::pair<const engine::TypeInfo*, UIScreen*>> out;
    for (const auto& [type, ref] : TheRegistry().byType) {
        if (UIScreen* screen = ref.Get()) {
            out.emplace_back(type, screen);
        }
    }
    return out;
}

// Compares type addresses, so a base class does not find a screen derived from it. Null also when
// the registered screen has been destroyed, which makes GetUIScreen throw in that case too.
UIScreen* UIManager::Find(const engine::TypeInfo& type) {
    for (const auto& [t, ref] : TheRegistry().byType) {
        if (t == &type) {
            return ref.Get();
        }
    }
    return nullptr;
}

void UIManager::OpenScreen(const engine::TypeInfo& type) {
    if (UIScreen* screen = Find(type)) {
        screen->Open();
    }
}

void UIManager::CloseScreen(const engine::TypeInfo& type) {
    if (UIScreen* screen = Find(type)) {
        screen->Close();
    }
}

UIScreen* UIManager::GetUIScreen(const engine::TypeInfo& type) {
    if (UIScreen* screen = Find(type)) {
        return screen;
    }
    throw std::out_of_range("GetUIScreen: no screen of class '" + type.name + "' is registered");
}

void UIManager::CloseAllScreens() {
    for (UIScreen* screen : uiScreens()) {
        screen->Close();
    }
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
    for (UIScreen* screen : uiScreens()) {
        screen->TryOpenWithState(id);
    }
}

void UIManager::Start() {
    // Comes first so that a scene without a Bootstrap throws before the registry is touched.
    Bootstrap& bootstrap = BootstrapAccess::Require("UIManager");
    Registry& registry = TheRegistry();
    // Drops whatever an earlier scene's manager left, as the registry is static and outlives
    // scenes.
    registry = Registry{};
    registry.ownerId = InstanceId();

    const std::vector<UIScreen*> found = GetScene()->FindObjectsOfType<UIScreen>();
    for (UIScreen* screen : found) {
        registry.screens.emplace_back(screen);
    }
    std::vector<std::pair<const engine::TypeInfo*, UIScreen*>> byType;
    for (UIScreen* screen : found) {
        const engine::TypeInfo* type = &screen->GetType();
        // Plain UIScreen objects may occur many times, so they have no unique class key. They stay
        // in the full list and still open and close with states.
        if (type == &UIScreen::StaticType()) {
            continue;
        }
        for (const auto& [t, other] : byType) {
            if (t == type) {
                throw ConfigurationError("UIManager: two active screens of class '" + type->name + "', on '" +
                                         other->gameObject()->Path() + "' and '" +
                                         screen->gameObject()->Path() + "'");
            }
        }
        // Collected locally first: a duplicate throws before any class is registered, offered for
        // injection or subscribed.
        byType.emplace_back(type, screen);
    }
    for (const auto& [type, screen] : byType) {
        registry.byType.emplace_back(type, screen);
    }

    // Runs after every class is registered, so a Subscribe override can already look up the other
    // screens.
    for (const auto& [type, screen] : byType) {
        BootstrapAccess::ItemsToInject(bootstrap).push_back(screen);
        screen->Subscribe();
    }
    // The handlers capture nothing and go through the static registry, so they act on the screens
    // alive when the event fires.
    BootstrapAccess::StateEnterEvent(bootstrap).Subscribe([](GameStateID id) { TryOpenScreenWithState(id); },
                                                          this);
    BootstrapAccess::StateExitEvent(bootstrap).Subscribe([](GameStateID) { CloseAllScreens(); }, this);
    CloseAllScreens();
}

// Clears only its own registry. If manager 7 is destroyed after manager 9 has started, ownerId is
// 9 and the new entries stay.
void UIManager::OnDestroy() {
    if (TheRegistry().ownerId == InstanceId()) {
        TheRegistry() = Registry{};
    }
}

}  // namespace Vantor
