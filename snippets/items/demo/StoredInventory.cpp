/*
 * Passes the inventory through one save slot, using the store that is current at each call.
 */
#include "snippets/items/demo/StoredInventory.h"

#include "framework/Store.h"
#include "snippets/items/ItemError.h"

namespace Snippets::Items::Demo {

ItemsInventory StoredInventory::Load(const std::vector<ItemConfig*>& configs) {
    engine::IPreferenceStore& store = Vantor::Tools::Store::Current();
    ItemsInventory inventory = slot_.Load(ItemsInventory{}, store);
    try {
        inventory.Init(configs);
    } catch (const ItemError& e) {
        slot_.Reject(store, e.what());
        inventory = ItemsInventory{};
        // With no stored items there can be no duplicate id, and each configured kind starts with
        // count 0.
        inventory.Init(configs);
    }
    return inventory;
}

void StoredInventory::Save(const ItemsInventory& inventory) {
    slot_.Save(inventory, Vantor::Tools::Store::Current());
}

}  // namespace Snippets::Items::Demo
