/*
 * Loads the configurations in OnInit and drops the returned list; a ContentError from a bad folder
 * passes on to the caller.
 */
#include "snippets/items/ItemLoadingSystem.h"

#include "engine/core/Fields.h"
#include "snippets/items/ItemConfigs.h"

namespace Snippets::Items {

VANTOR_REGISTER_SYSTEM(ItemLoadingSystem)

void ItemLoadingSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("loadingPath", loadingPath);
}

void ItemLoadingSystem::OnInit() {
    ItemConfigs::LoadAll(loadingPath);
}

}  // namespace Snippets::Items
