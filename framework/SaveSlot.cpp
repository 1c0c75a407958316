/*
 * Reads and writes one keyed entry of a preference store and copes with writes the store refuses.
 * A value refused by the installed store goes to a list shared by the slots, and loads look there
 * first, so they see the newest value and not the older stored one. The next write that succeeds
 * on the installed store retries the list. Text that could not be read is remembered at load time
 * and copied aside by Write before the entry is replaced.
 */
#include "framework/SaveSlot.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"
#include "framework/Store.h"

namespace Vantor {

namespace {

// Values the installed store refused, newest per key, in the order they were first refused. A handful at
// most.
struct Unsaved {
    std::string key;
    SaveSlot::Value value;
    // Text still to be put aside, carried along so that another slot for the same key can finish
    // the job.
    std::optional<std::string> unreadable;
};

std::vector<Unsaved>& UnsavedEntries() {
    static std::vector<Unsaved> entries;
    return entries;
}

// The pointer leads into the vector, so it is invalid once an entry is added or erased.
Unsaved* UnsavedFor(const std::string& key) {
    for (Unsaved& entry : UnsavedEntries()) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

// Compared by address. A slot used with another store neither adds to the unsaved list nor reads
// from it.
bool Installed(const engine::IPreferenceStore& store) {
    return Tools::Store::Get() == &store;
}

// A string entry reads back the same whatever the fallback; anything else under the key is a number.
bool HoldsText(const engine::IPreferenceStore& store, const std::string& key) {
    // Text "xyz" gives "xyz" twice, while a number gives "a" and then "b". A missing key would
    // look like a number too, so callers check HasKey first.
    return store.GetString(key, "a") == store.GetString(key, "b");
}

// What the entry holds as it would be shown: its text, or its number written out; nothing when there is none.
std::optional<std::string> OriginalText(const engine::IPreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    if (HoldsText(store, key)) {
        return store.GetString(key, "");
    }
    return std::to_string(store.GetInt(key, 0));
}

// Set while RetryUnsaved runs: its writes end in RetryUnsaved again, and this flag stops the
// recursion.
bool g_retrying = false;

}  // namespace

void SaveSlot::ForgetUnsaved() {
    UnsavedEntries().clear();
}

// A hit also takes over the put-aside text and the failing state, so this slot goes on where the
// refused write stopped. A miss changes neither.
bool SaveSlot::FindUnsaved(const engine::IPreferenceStore& store, Value& value) {
    const Unsaved* entry = Installed(store) ? UnsavedFor(key_) : nullptr;
    if (entry == nullptr) {
        return false;
    }
    value = entry->value;
    unreadable_ = entry->unreadable;
    failing_ = true;
    return true;
}

bool SaveSlot::ReadEntry(engine::IPreferenceStore& store, std::string& bytes) {
    unreadable_.reset();
    Value waiting;
    // A waiting value that is a number, or does not decode, is passed over and the store is read
    // instead.
    if (FindUnsaved(store, waiting) && std::holds_alternative<std::string>(waiting)) {
        if (std::optional<std::string> decoded = engine::Base64Decode(std::get<std::string>(waiting))) {
            bytes = std::move(*decoded);
            return true;
        }
    }
    if (!store.HasKey(key_)) {
        return false;
    }
    if (!HoldsText(store, key_)) {
        PutAsideLater(store, "read", "it holds a number, not a record's text");
        return false;
    }
    std::optional<std::string> decoded = engine::Base64Decode(store.GetString(key_, ""));
    if (!decoded) {
        PutAsideLater(store, "read", "it is not Base64 text");
        return false;
    }
    bytes = std::move(*decoded);
    return true;
}

void SaveSlot::Reject(engine::IPreferenceStore& store, std::string_view why) {
    PutAsideLater(store, "used", why);
}

void SaveSlot::PutAsideLater(engine::IPreferenceStore& store, std::string_view failed, std::string_view why) {
    // A missing entry is remembered as empty text. Write then compares it with nullopt, which
    // never equals an empty string, and so copies nothing.
    unreadable_ = OriginalText(store, key_).value_or("");
    engine::Log::Warning("the stored entry '" + key_ + "' cannot be " + std::string(failed) + " (" +
                         std::string(why) + "); the defaults are used, and its text is copied to '" +
                         UnreadableKey() + "' before the next save replaces it");
}

std::int32_t SaveSlot::LoadInt(std::int32_t fallback, const engine::IPreferenceStore& store) {
    Value waiting;
    if (FindUnsaved(store, waiting) && std::holds_alternative<std::int32_t>(waiting)) {
        return std::get<std::int32_t>(waiting);
    }
    return store.GetInt(key_, fallback);
}

bool SaveSlot::SaveInt(std::int32_t value, engine::IPreferenceStore& store) {
    return Write(store, Value(value));
}

bool SaveSlot::Write(engine::IPreferenceStore& store, const Value& value) {
    const bool installed = Installed(store);
    try {
        // The copy comes before the overwrite: if the store refuses it, the exception skips the
        // overwrite and unreadable_ stays set for the next try. Once the copy is made it is
        // cleared, so a refusal of the value itself does not cause a second copy.
        if (unreadable_) {
            // Only the text that was found is put aside: an entry written since by someone else is not ours.
            if (OriginalText(store, key_) == unreadable_) {
                store.SetString(UnreadableKey(), *unreadable_);
                engine::Log::Info("the unreadable entry '" + key_ + "' is kept under '" + UnreadableKey() +
                                  "'");
            }
            unreadable_.reset();
        }
        if (const auto* text = std::get_if<std::string>(&value)) {
            store.SetString(key_, *text);
        } else {
            store.SetInt(key_, std::get<std::int32_t>(value));
        }
    } catch (const engine::StoreError& e) {
        Unsaved* waiting = installed ? UnsavedFor(key_) : nullptr;
        // Only the first refusal in a row warns; a waiting entry means the key's trouble was
        // already met, perhaps by another slot.
        if (!failing_ && waiting == nullptr) {
            engine::Log::Warning("cannot save '" + key_ + "' (" + e.what() +
                                 "); the stored entry stays as it was and the next save tries again");
        }
        failing_ = true;
        if (installed) {
            if (waiting == nullptr) {
                UnsavedEntries().push_back(Unsaved{key_, value, unreadable_});
            } else {
                waiting->value = value;
                waiting->unreadable = unreadable_;
            }
        }
        return false;
    }
    // failing_ covers refusals this slot knows of, the list those met by another slot with the
    // same key.
    const bool waited = installed && UnsavedFor(key_) != nullptr;
    if (failing_ || waited) {
        engine::Log::Info("'" + key_ + "' is saved again");
        failing_ = false;
    }
    if (waited) {
        std::vector<Unsaved>& entries = UnsavedEntries();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->key == key_) {
                entries.erase(it);
                break;
            }
        }
    }
    // This write went through, so the store may now accept the other waiting values as well. The
    // slot's own entry is already off the list by this point.
    if (installed) {
        RetryUnsaved(store);
    }
    return true;
}

void SaveSlot::RetryUnsaved(engine::IPreferenceStore& store) {
    if (g_retrying || UnsavedEntries().empty()) {
        return;
    }
    g_retrying = true;
    // A copy: each write takes its entry off the list, or puts it back when refused.
    const std::vector<Unsaved> waiting = UnsavedEntries();
    for (const Unsaved& entry : waiting) {
        SaveSlot slot(entry.key);
        slot.unreadable_ = entry.unreadable;
        // Marks the temporary slot as already failing, so another refusal is not warned about
        // again and a success is logged as a recovery.
        slot.failing_ = true;
        if (!slot.Write(store, entry.value)) {
            break;  // refusing again: the next save tries once more
        }
    }
    g_retrying = false;
}

}  // namespace Vantor
