/*
 * Keeps two views of the same items in step: the owning list and a map from id to plain pointers
 * at those items. Loading from an archive fills the list but leaves the map empty, so Init must
 * follow before look-ups find anything. Changes go through Held, which turns the id of a passed
 * item into the stored item or throws.
 */
#include "snippets/items/ItemsInventory.h"

#include <utility>

#include "snippets/items/ItemConfig.h"
#include "snippets/items/ItemError.h"

namespace Snippets::Items {

void ItemsInventory::Init(const std::vector<ItemConfig*>& configs) {
    // Checked before anything is touched, so a null entry leaves the map and the stored items as
    // they were.
    for (const ItemConfig* config : configs) {
        if (config == nullptr) {
            throw ItemError("Init: the list of item configurations holds an empty entry");
        }
    }
    // Built aside and moved in only when complete: a duplicate id throws while `items` still has
    // its former entries.
    std::map<std::string, Item*, std::less<>> byId;
    for (const auto& item : itemsToSave) {
        if (!byId.emplace(item->Id(), item.get()).second) {
            throw ItemError("Init: the inventory holds two items with the id '" + item->Id() + "'");
        }
    }
    items = std::move(byId);
    for (ItemConfig* config : configs) {
        CreateOrInitItem(config);
    }
}

void ItemsInventory::CreateOrInitItem(ItemConfig* config) {
    if (config == nullptr) {
        throw ItemError("CreateOrInitItem: no item configuration given");
    }
    const std::string id = config->Id();
    // The id ignores folders, so "items/A/Stone" and "items/B/Stone" meet in one item, which is
    // given the later configuration.
    if (const auto it = items.find(id); it != items.end()) {
        it->second->SetConfig(config);
        return;
    }
    // The map points at the heap object and not at the vector's slot, so the pointer stays valid
    // when the vector grows.
    itemsToSave.push_back(std::make_unique<Item>(config, 0.0f));
    items.emplace(id, itemsToSave.back().get());
}

Item* ItemsInventory::operator[](std::string_view id) const {
    const auto it = items.find(id);
    return it == items.end() ? nullptr : it->second;
}

// Const covers the map, not the items it points to, which is why a const method can hand out an
// item that Add and Subtract change.
Item& ItemsInventory::Held(const Item& item, const char* operation) const {
    Item* held = (*this)[item.Id()];
    if (held == nullptr) {
        throw ItemError(std::string(operation) + ": the inventory holds no item with the id '" + item.Id() +
                        "'");
    }
    return *held;
}

void ItemsInventory::RequireAllHeld(const std::vector<Item>& list, const char* operation) const {
    // Kinds are needed to act (see Item), so they are checked here as well.
    for (const Item& item : list) {
        Held(item, operation).IsTheSameItemType(item);
    }
}

void ItemsInventory::Add(const Item& item) {
    Held(item, "Add").Add(item);
}

void ItemsInventory::Add(const std::vector<Item>& list) {
    RequireAllHeld(list, "Add");
    for (const Item& item : list) {
        Add(item);
    }
}

void ItemsInventory::Subtract(const Item& item) {
    Held(item, "Subtract").Subtract(item);
}

void ItemsInventory::Subtract(const std::vector<Item>& list) {
    RequireAllHeld(list, "Subtract");
    for (const Item& item : list) {
        Subtract(item);
    }
}

bool ItemsInventory::IsEnough(const Item& item) const {
    return Held(item, "IsEnough").CompareCount(item);
}

// Entries are compared one by one with the held item; two entries of one kind are not added up. An
// empty list counts as enough.
bool ItemsInventory::IsEnough(const std::vector<Item>& list) const {
    RequireAllHeld(list, "IsEnough");
    for (const Item& item : list) {
        if (!IsEnough(item)) {
            return false;
        }
    }
    return true;
}

// `missingItems` must be another vector than `list`, because it is cleared before `list` is
// walked. It receives copies of the requested items, with the requested count and not the
// shortfall.
bool ItemsInventory::IsEnough(const std::vector<Item>& list, std::vector<Item>& missingItems) const {
    RequireAllHeld(list, "IsEnough");
    missingItems.clear();
    for (const Item& item : list) {
        if (!IsEnough(item)) {
            missingItems.push_back(item);
        }
    }
    return missingItems.empty();
}

}  // namespace Snippets::Items
