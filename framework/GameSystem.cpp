/*
 * Registers the base system class and describes its three injected pointers as runtime fields,
 * after the component's own.
 */
#include "framework/GameSystem.h"

#include "engine/core/Fields.h"

namespace Vantor {

VANTOR_REGISTER_SYSTEM(GameSystem)

void GameSystem::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("player", player, engine::kRuntime);
    f.Field("config", config, engine::kRuntime);
    f.Field("game", game, engine::kRuntime);
}

}  // namespace Vantor
