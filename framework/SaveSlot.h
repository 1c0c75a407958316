#pragma once
// One record's entry in the preference store, for a record that is loaded once and saved many times. It adds
// to the save utility what a single call cannot know:
//   - an entry that cannot be read (or that its owner cannot use) is never destroyed: the first save that
//   would
//     replace it copies its text once to "<key>.unreadable" first, where it can be looked at or mended;
//   - a write the store refuses (a locked database, a full browser storage) never ends the game: it is
//     reported once, the stored entry stays as it was, and the next save tries again. Only when the copy
//     under
//     "<key>.unreadable" is written is the entry itself replaced.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "engine/store/PreferenceStore.h"
#include "framework/SaveExtension.h"

namespace Vantor {

class SaveSlot {
  public:
    static constexpr std::string_view kUnreadableSuffix = ".unreadable";

    explicit SaveSlot(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    std::string UnreadableKey() const { return key_ + std::string(kUnreadableSuffix); }

    // As SaveExtension::Load; an entry that cannot be read is remembered for the next save.
    template <class T>
    std::unique_ptr<T> Load(std::unique_ptr<T> defaultValue, engine::IPreferenceStore& store) {
        std::string bytes;
        if (!ReadEntry(store, bytes)) {
            return defaultValue;
        }
        auto loaded = std::make_unique<T>();
        if (!engine::FromBinary(bytes, *loaded)) {
            PutAsideLater(store, "read", "it does not hold a whole record");
            return defaultValue;
        }
        return loaded;
    }
    template <class T>
    T Load(T defaultValue, engine::IPreferenceStore& store) {
        std::string bytes;
        if (!ReadEntry(store, bytes)) {
            return defaultValue;
        }
        T loaded{};
        if (!engine::FromBinary(bytes, loaded)) {
            PutAsideLater(store, "read", "it does not hold a whole record");
            return defaultValue;
        }
        return loaded;
    }

    // The entry was read but its owner cannot use what it holds (`why` says what is wrong): one warning, and
    // the entry is put aside before the next save replaces it.
    void Reject(engine::IPreferenceStore& store, std::string_view why);

    // Writes the record whole under the key. False when the store refused (reported, see above).
    template <class T>
    bool Save(const T& value, engine::IPreferenceStore& store) {
        return Write(store, engine::Base64Encode(engine::ToBinary(value)));
    }

    // The text of the entry that could not be used and has not been put aside yet.
    const std::optional<std::string>& Unreadable() const { return unreadable_; }
    // True after a refused write, until a write succeeds.
    bool Failing() const { return failing_; }

  private:
    // False when there is no entry, or its text is not Base64 (reported and remembered).
    bool ReadEntry(engine::IPreferenceStore& store, std::string& bytes);
    bool Write(engine::IPreferenceStore& store, const std::string& text);
    // Warns that the entry cannot be `failed` ("read", "used") and remembers its text for the next save.
    void PutAsideLater(engine::IPreferenceStore& store, std::string_view failed, std::string_view why);

    std::string key_;
    std::optional<std::string> unreadable_;
    bool failing_ = false;
};

}  // namespace Vantor
