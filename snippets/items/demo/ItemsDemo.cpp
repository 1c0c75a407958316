/*
 * Connects an inventory to buttons, labels and icons. Start loads the inventory, registers the
 * click handlers and lets Show fill each label and subscribe it to its item. From then on a click
 * changes the inventory, and the item's OnValueChanged carries the new count to the label. Update
 * refreshes whether crafting can be pressed. OnDestroy removes the handlers, and saves only if
 * Start ran to its end.
 */
#include "snippets/items/demo/ItemsDemo.h"

#include <locale>
#include <sstream>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/TextLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "snippets/items/ItemConfig.h"
#include "snippets/items/ItemConfigs.h"

namespace Snippets::Items::Demo {

ENGINE_REGISTER(ItemsDemo)

namespace {

// Counts in the plain text form of a float: "3", "2.5".
std::string CountText(float count) {
    // The classic locale keeps the decimal separator a dot whatever the global locale is. Default
    // precision gives six significant digits, so 1234567 would read "1.23457e+06".
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << count;
    return "\xC3\x97 " + text.str();
}

}  // namespace

void ItemsDemo::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("getStoneButton", getStoneButton);
    f.Field("getWoodButton", getWoodButton);
    f.Field("craftPickaxeButton", craftPickaxeButton);
    f.Field("stone", stone);
    f.Field("wood", wood);
    f.Field("pick", pick);
    f.Field("requiredToGetPick", requiredToGetPick);
    f.Field("isInited", isInited, engine::kRuntime);
    f.Field("stoneCountText", stoneCountText);
    f.Field("woodCountText", woodCountText);
    f.Field("pickCountText", pickCountText);
    f.Field("stoneIcon", stoneIcon);
    f.Field("woodIcon", woodIcon);
    f.Field("pickIcon", pickIcon);
}

void ItemsDemo::Start() {
    // Must come before the Show calls: they subscribe to the items held here, and assigning the
    // inventory afterwards would destroy those items along with their subscriptions.
    inventory = store_.Load(ItemConfigs::LoadAll(resourcesPath));
    if (getStoneButton != nullptr) {
        getStoneButton->onClick.AddListener(this, &ItemsDemo::GetStone);
        // OnDestroy asks this weak reference, since the button may be destroyed before this
        // component and the plain pointer would then dangle.
        stoneButton_ = getStoneButton;
    }
    if (getWoodButton != nullptr) {
        getWoodButton->onClick.AddListener(this, &ItemsDemo::GetWood);
        woodButton_ = getWoodButton;
    }
    if (craftPickaxeButton != nullptr) {
        craftPickaxeButton->onClick.AddListener(this, &ItemsDemo::CraftPickaxe);
        craftButton_ = craftPickaxeButton;
    }
    Show(stone, stoneCountText, stoneIcon);
    Show(wood, woodCountText, woodIcon);
    Show(pick, pickCountText, pickIcon);
    isInited = true;
}

void ItemsDemo::Update() {
    if (!isInited) {
        return;
    }
    if (engine::Button* craft = craftButton_.Get()) {
        // Every kind in `requiredToGetPick` needs an item in the inventory, otherwise IsEnough
        // throws ItemError.
        craft->interactable = inventory.IsEnough(requiredToGetPick);
    }
}

void ItemsDemo::OnDestroy() {
    if (engine::Button* button = stoneButton_.Get()) {
        button->onClick.RemoveListener(this, &ItemsDemo::GetStone);
    }
    if (engine::Button* button = woodButton_.Get()) {
        button->onClick.RemoveListener(this, &ItemsDemo::GetWood);
    }
    if (engine::Button* button = craftButton_.Get()) {
        button->onClick.RemoveListener(this, &ItemsDemo::CraftPickaxe);
    }
    if (isInited) {
        for (const auto& item : inventory.itemsToSave) {
            // Show passed `this` as the subscriber, so one call per item removes the label
            // handlers.
            item->OnValueChanged.UnsubscribeAll(this);
        }
        store_.Save(inventory);
        isInited = false;
    }
}

void ItemsDemo::GetStone() {
    inventory.Add(stone);
}

void ItemsDemo::GetWood() {
    inventory.Add(wood);
}

void ItemsDemo::CraftPickaxe() {
    // The button is only pressable with enough in hand, but a press may come in before this frame's check.
    if (!inventory.IsEnough(requiredToGetPick)) {
        return;
    }
    // Without the check above, the list form would skip an uncovered entry, take the others, and
    // the pickaxe would still be added.
    inventory.Subtract(requiredToGetPick);
    inventory.Add(pick);
}

void ItemsDemo::Show(const Item& item, engine::TextLabel* label, engine::Image* icon) {
    Item* held = inventory[item.Id()];
    if (held == nullptr) {
        engine::Log::Warning(gameObject()->Path() + ": ItemsDemo: no item configuration '" + item.Id() +
                             "' under items/" + resourcesPath);
        return;
    }
    // A stored kind whose configuration is gone has an item but no Config; its count is shown and
    // the image keeps its sprite.
    if (icon != nullptr && held->Config() != nullptr) {
        icon->sprite = held->Config()->Icon();
    }
    if (label != nullptr) {
        // The handler captures a weak reference by value, so a change of count after the label is
        // destroyed does nothing.
        engine::WeakRef<engine::TextLabel> target = label;
        label->SetText(CountText(held->Count()));
        held->OnValueChanged.Subscribe(
            [target](float count) {
                if (engine::TextLabel* shown = target.Get()) {
                    shown->SetText(CountText(count));
                }
            },
            this);
    }
}

}  // namespace Snippets::Items::Demo
