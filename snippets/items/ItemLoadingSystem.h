#pragma once
// Preloads the item configurations under `loadingPath` (see ItemConfigs) when its game state starts, so later
// look-ups find them in the asset database. It keeps no reference to them.
#include <string>

#include "framework/GameSystem.h"

namespace Snippets::Items {

class ItemLoadingSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(ItemLoadingSystem, Vantor::GameSystem)

  public:
    // Folder of item configurations below content/items/.
    std::string loadingPath;

    void OnInit() override;

    void Describe(engine::Fields& f) override;
};

}  // namespace Snippets::Items
