#pragma once
// An inventory of items, one per kind, indexable by the kind's id. `itemsToSave` holds the items in creation
// order and is what is stored (each item's id and count); `items` looks the same items up by id and is
// rebuilt by Init, which also gives the stored items their kinds back.
//
// Failures (ItemError, naming the id; the inventory is left as it was):
//   - Add, Subtract and IsEnough with an item of a kind the inventory does not hold. The list forms check
//     every item first, so a list with one unknown kind changes nothing.
//   - Init when two stored items have one id.
// Item kinds missing from the configurations keep their stored item, without a kind (see Item).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include "snippets/items/Item.h"

namespace Snippets::Items {

class ItemConfig;

class ItemsInventory {
  public:
    ItemsInventory() = default;
    ItemsInventory(ItemsInventory&&) noexcept = default;
    ItemsInventory& operator=(ItemsInventory&&) noexcept = default;
    ItemsInventory(const ItemsInventory&) = delete;
    ItemsInventory& operator=(const ItemsInventory&) = delete;

    // Owned here so that `items` (and anyone subscribed to an item) keeps pointing at the same item.
    std::vector<std::unique_ptr<Item>> itemsToSave;
    std::map<std::string, Item*, std::less<>> items;

    // Rebuilds `items` from `itemsToSave`, then CreateOrInitItem for every configuration in order. Running it
    // again with the same configurations creates nothing new. A null configuration is an ItemError.
    void Init(const std::vector<ItemConfig*>& configs);
    // Gives the held item of the kind its configuration, or appends a new item of the kind with count 0.
    void CreateOrInitItem(ItemConfig* config);

    // The held item of that id; null when there is none.
    Item* operator[](std::string_view id) const;

    void Add(const Item& item);
    void Add(const std::vector<Item>& list);
    void Subtract(const Item& item);
    // Each item on its own: one that is not covered is skipped, the others are still subtracted.
    void Subtract(const std::vector<Item>& list);
    bool IsEnough(const Item& item) const;
    // Stops at the first item that is not covered.
    bool IsEnough(const std::vector<Item>& list) const;
    // Checks every item; `missingItems` gets, in order, every requested item that is not covered.
    bool IsEnough(const std::vector<Item>& list, std::vector<Item>& missingItems) const;

    template <class Archive>
    void save(Archive& archive, std::uint32_t /*version*/) const {
        std::vector<Item> stored;
        stored.reserve(itemsToSave.size());
        for (const auto& item : itemsToSave) {
            stored.push_back(*item);
        }
        archive(stored);
    }
    template <class Archive>
    void load(Archive& archive, std::uint32_t /*version*/) {
        std::vector<Item> stored;
        archive(stored);
        itemsToSave.clear();
        items.clear();
        for (Item& item : stored) {
            itemsToSave.push_back(std::make_unique<Item>(std::move(item)));
        }
    }

  private:
    Item& Held(const Item& item, const char* operation) const;
    void RequireAllHeld(const std::vector<Item>& list, const char* operation) const;
};

}  // namespace Snippets::Items

CEREAL_CLASS_VERSION(Snippets::Items::ItemsInventory, 1)
CEREAL_CLASS_VERSION(Snippets::Items::Item, 1)
