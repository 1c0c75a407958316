#include "framework/SaveSlot.h"

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"

namespace Vantor {

bool SaveSlot::ReadEntry(engine::IPreferenceStore& store, std::string& bytes) {
    unreadable_.reset();
    if (!store.HasKey(key_)) {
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
    unreadable_ = store.GetString(key_, "");
    engine::Log::Warning("the stored entry '" + key_ + "' cannot be " + std::string(failed) + " (" +
                         std::string(why) + "); the defaults are used, and its text is copied to '" +
                         UnreadableKey() + "' before the next save replaces it");
}

bool SaveSlot::Write(engine::IPreferenceStore& store, const std::string& text) {
    try {
        if (unreadable_) {
            // Only the text that was found is put aside: an entry written since by someone else is not ours.
            if (store.HasKey(key_) && store.GetString(key_, "") == *unreadable_) {
                store.SetString(UnreadableKey(), *unreadable_);
                engine::Log::Info("the unreadable entry '" + key_ + "' is kept under '" + UnreadableKey() +
                                  "'");
            }
            unreadable_.reset();
        }
        store.SetString(key_, text);
    } catch (const engine::StoreError& e) {
        if (!failing_) {
            engine::Log::Warning("cannot save '" + key_ + "' (" + e.what() +
                                 "); the stored entry stays as it was and the next save tries again");
        }
        failing_ = true;
        return false;
    }
    if (failing_) {
        engine::Log::Info("'" + key_ + "' is saved again");
        failing_ = false;
    }
    return true;
}

}  // namespace Vantor
