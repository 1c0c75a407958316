#pragma once
// Stores any record under a string key as the Base64 text (standard alphabet, padded, one line) of its binary
// form (cereal's portable binary archive, with the record's class version). The store is the installed one
// (Tools::Store) unless one is passed. Nothing here asks the store to flush.
//
// Loading trusts nothing it reads: an entry that is not Base64, or does not hold a whole record of the type,
// is reported once per load with a warning and the default is used; the entry stays as it is until the next
// save replaces it. Loading never writes. A record loaded once and saved many times belongs in a SaveSlot,
// which keeps such an entry aside and survives writes the store refuses.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "engine/store/PreferenceStore.h"
#include "framework/Store.h"

namespace Vantor {

class SaveExtension {
  public:
    SaveExtension() = delete;

    template <class T>
    static void Save(const T& value, std::string_view key, engine::IPreferenceStore& store) {
        store.SetString(key, engine::Base64Encode(engine::ToBinary(value)));
    }
    template <class T>
    static void Save(const T& value, std::string_view key) {
        Save(value, key, Tools::Store::Current());
    }

    // For records that are engine objects (not copyable as a whole): with no entry under `key` the very
    // default object passed in comes back; otherwise a new record read from the entry (or the default, if the
    // entry cannot be read).
    template <class T>
    static std::unique_ptr<T> Load(std::string_view key, std::unique_ptr<T> defaultValue,
                                   engine::IPreferenceStore& store) {
        std::string bytes;
        if (!ReadEntry(store, key, bytes)) {
            return defaultValue;
        }
        auto loaded = std::make_unique<T>();
        if (!engine::FromBinary(bytes, *loaded)) {
            ReportUnreadable(key, "it does not hold a whole record");
            return defaultValue;
        }
        return loaded;
    }
    template <class T>
    static std::unique_ptr<T> Load(std::string_view key, std::unique_ptr<T> defaultValue) {
        return Load(key, std::move(defaultValue), Tools::Store::Current());
    }

    // For plain value records.
    template <class T>
    static T Load(std::string_view key, T defaultValue, engine::IPreferenceStore& store) {
        std::string bytes;
        if (!ReadEntry(store, key, bytes)) {
            return defaultValue;
        }
        T loaded{};
        if (!engine::FromBinary(bytes, loaded)) {
            ReportUnreadable(key, "it does not hold a whole record");
            return defaultValue;
        }
        return loaded;
    }
    template <class T>
    static T Load(std::string_view key, T defaultValue) {
        return Load(key, std::move(defaultValue), Tools::Store::Current());
    }

  private:
    // False when there is no entry, or its text is not Base64 (reported); otherwise the decoded bytes.
    static bool ReadEntry(engine::IPreferenceStore& store, std::string_view key, std::string& bytes);
    static void ReportUnreadable(std::string_view key, std::string_view why);
};

}  // namespace Vantor
