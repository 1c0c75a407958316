/*
 * Derives a kind's id from its asset name and names the fields the engine handles for it.
 */
#include "snippets/items/ItemConfig.h"

#include "engine/core/Fields.h"
#include "engine/core/TypeInfo.h"
#include "engine/scene_io/Prefab.h"

namespace Snippets::Items {

ENGINE_REGISTER(ItemConfig)

std::string ItemConfig::Id() const {
    const std::string& name = Name();
    const std::size_t slash = name.find_last_of('/');
    // With no slash in it, the whole name is the id: "Stone" stays "Stone".
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void ItemConfig::Describe(engine::Fields& f) {
    Object::Describe(f);
    f.Field("icon", icon);
    f.Field("prefab", prefab);
    f.Field("hasMaxValue", hasMaxValue);
    f.Field("maxValue", maxValue);
}

}  // namespace Snippets::Items
