/*
 * Gives the shared player and game records a visible place in the scene. When DatasDrawer starts,
 * it searches the bootstrap's injectable items for each record, creates a child object under
 * itself and hands the record's pointer to the drawer added there. The player comes first, so a
 * missing game record throws after the player child already exists.
 */
#include "framework/DataDrawer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/BootstrapAccess.h"
#include "framework/ConfigurationError.h"

namespace Vantor::Tools {

ENGINE_REGISTER(GameDataDrawer)
ENGINE_REGISTER(PlayerDataDrawer)
ENGINE_REGISTER_ORDER(DatasDrawer, 600)

namespace {

template <class T>
T* FirstOfExactly(const std::vector<engine::Object*>& items) {
    for (engine::Object* item : items) {
        // Compares type descriptors by address, so an item of a class derived from T is passed
        // over.
        if (item != nullptr && &item->GetType() == &T::StaticType()) {
            return static_cast<T*>(item);
        }
    }
    throw ConfigurationError("DatasDrawer: the bootstrap has no " + T::StaticType().name + " to show");
}

}  // namespace

void DatasDrawer::Start() {
    Bootstrap& bootstrap = BootstrapAccess::Require("DatasDrawer");
    const std::vector<engine::Object*>& items = BootstrapAccess::ItemsToInject(bootstrap);

    auto* playerData = FirstOfExactly<PlayerData>(items);
    engine::GameObject* player = GetScene()->CreateGameObject("PlayerData", transform());
    player->AddComponent<PlayerDataDrawer>()->SetData(playerData);

    auto* gameData = FirstOfExactly<GameData>(items);
    engine::GameObject* game = GetScene()->CreateGameObject("GameData", transform());
    game->AddComponent<GameDataDrawer>()->SetData(gameData);
}

}  // namespace Vantor::Tools
