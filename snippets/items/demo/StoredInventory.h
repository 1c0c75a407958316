#pragma once
// The demonstration's inventory in the preference store, through the framework's save slot. A stored entry
// that cannot be used (not Base64, not a whole inventory, or two items with one id) is reported with one
// warning and an empty inventory is used instead. The entry itself is not lost: the next save first copies it
// under "<key>.unreadable", where it can be looked at or mended. A save the store refuses is reported and the
// demonstration runs on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SaveSlot.h"
#include "snippets/items/ItemsInventory.h"

namespace Snippets::Items::Demo {

class StoredInventory {
  public:
    explicit StoredInventory(std::string key) : slot_(std::move(key)) {}

    const std::string& Key() const { return slot_.Key(); }
    std::string UnreadableKey() const { return slot_.UnreadableKey(); }

    // The stored inventory (empty when there is none or it cannot be used), Init-ed with `configs`.
    ItemsInventory Load(const std::vector<ItemConfig*>& configs);
    // Writes the inventory whole under the key; an unusable entry found by Load is copied aside first.
    void Save(const ItemsInventory& inventory);

    // The text of the entry Load could not use and Save has not put aside yet.
    const std::optional<std::string>& Unusable() const { return slot_.Unreadable(); }

  private:
    Vantor::SaveSlot slot_;
};

}  // namespace Snippets::Items::Demo
