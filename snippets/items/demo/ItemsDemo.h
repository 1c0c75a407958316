#pragma once
// Demonstration of the inventory: two buttons collect stone and wood, a third crafts a pickaxe from what
// `requiredToGetPick` asks for and is pressable only while the inventory holds enough. The inventory is read
// from the preference store under "items.demo" before the first frame, with the item configurations under
// content/items/ItemsDemo/, and written back whole when the component goes away (see StoredInventory for a
// stored entry that cannot be used).
//
// Besides the buttons, the demonstration shows each kind's count in a label and its icon in an image; both
// are optional.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "snippets/items/Item.h"
#include "snippets/items/ItemsInventory.h"
#include "snippets/items/demo/StoredInventory.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace Snippets::Items::Demo {

class ItemsDemo final : public engine::Component {
    ENGINE_OBJECT(ItemsDemo, engine::Component)

  public:
    static constexpr const char* saveKey = "items.demo";
    static constexpr const char* resourcesPath = "ItemsDemo";

    ItemsInventory inventory;
    engine::Button* getStoneButton = nullptr;
    engine::Button* getWoodButton = nullptr;
    engine::Button* craftPickaxeButton = nullptr;
    // What one press gives: kind and amount.
    Item stone;
    Item wood;
    Item pick;
    std::vector<Item> requiredToGetPick;
    bool isInited = false;

    engine::TextLabel* stoneCountText = nullptr;
    engine::TextLabel* woodCountText = nullptr;
    engine::TextLabel* pickCountText = nullptr;
    engine::Image* stoneIcon = nullptr;
    engine::Image* woodIcon = nullptr;
    engine::Image* pickIcon = nullptr;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void GetStone();
    void GetWood();
    void CraftPickaxe();
    // Shows `item`'s held count in `label` now and after every change; its icon in `icon`.
    void Show(const Item& item, engine::TextLabel* label, engine::Image* icon);

    StoredInventory store_{saveKey};
    engine::WeakRef<engine::Button> stoneButton_;
    engine::WeakRef<engine::Button> woodButton_;
    engine::WeakRef<engine::Button> craftButton_;
};

}  // namespace Snippets::Items::Demo
