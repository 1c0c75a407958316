#pragma once
// One kind of item: a designer-made asset (content/items/...). The asset's file name is the kind's identity
// (Id), so renaming the file makes it another kind for every stored inventory.
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Prefab;
}

namespace Snippets::Items {

class ItemConfig final : public engine::Object {
    ENGINE_OBJECT(ItemConfig, engine::Object)

  public:
    // The kind's picture: a sprite content path ("sprites/items/stone").
    std::string icon;
    // What stands for the kind in the world; may be null.
    engine::Prefab* prefab = nullptr;
    bool hasMaxValue = false;
    // The cap of a count, when hasMaxValue.
    float maxValue = 0.0f;

    // The last segment of the asset's name ("items/ItemsDemo/Stone" is "Stone"); empty without a name.
    std::string Id() const;
    const std::string& Icon() const { return icon; }
    engine::Prefab* Prefab() const { return prefab; }
    bool HasMaxValue() const { return hasMaxValue; }
    float MaxValue() const { return maxValue; }

    void Describe(engine::Fields& f) override;
};

}  // namespace Snippets::Items
