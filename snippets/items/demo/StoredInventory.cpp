#include "snippets/items/demo/StoredInventory.h"

#include "engine/core/Log.h"
#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "framework/SaveExtension.h"
#include "framework/Store.h"
#include "snippets/items/ItemError.h"

namespace Snippets::Items::Demo {

namespace {

// The same reading as the save utility's, without its report.
bool Readable(const std::string& text) {
    const std::optional<std::string> bytes = engine::Base64Decode(text);
    ItemsInventory probe;
    return bytes && engine::FromBinary(*bytes, probe);
}

}  // namespace

ItemsInventory StoredInventory::Load(const std::vector<ItemConfig*>& configs) {
    engine::IPreferenceStore& store = Vantor::Tools::Store::Current();
    unusable_.reset();
    const bool present = store.HasKey(key_);
    // Reports an unreadable entry itself.
    ItemsInventory inventory = Vantor::SaveExtension::Load(key_, ItemsInventory{}, store);
    if (present) {
        std::string text = store.GetString(key_, "");
        if (!Readable(text)) {
            unusable_ = std::move(text);
        }
    }
    try {
        inventory.Init(configs);
    } catch (const ItemError& e) {
        engine::Log::Warning("the stored inventory '" + key_ + "' cannot be used (" + e.what() +
                             "); an empty one is used and the stored entry is kept under '" +
                             UnreadableKey() + "' at the next save");
        unusable_ = store.GetString(key_, "");
        inventory = ItemsInventory{};
        inventory.Init(configs);
    }
    return inventory;
}

void StoredInventory::Save(const ItemsInventory& inventory) {
    engine::IPreferenceStore& store = Vantor::Tools::Store::Current();
    if (unusable_ && store.GetString(key_, "") == *unusable_) {
        store.SetString(UnreadableKey(), *unusable_);
        engine::Log::Info("the unusable stored inventory '" + key_ + "' is kept under '" + UnreadableKey() +
                          "'");
    }
    unusable_.reset();
    Vantor::SaveExtension::Save(inventory, key_, store);
}

}  // namespace Snippets::Items::Demo
