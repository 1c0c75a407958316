#pragma once
// One entry in the preference store, for a record (or a setting) that is loaded once and saved many times. It
// adds to the save utility what a single call cannot know:
//   - an entry that cannot be read (or that its owner cannot use) is never destroyed: the first save that
//     would replace it copies its original text once to "<key>.unreadable" first (a number stored where the
//     record belongs is copied as that number's text), where it can be looked at or mended;
//   - a write the store refuses (a locked database, a full browser storage) never ends the game: it is
//     reported once, the stored entry stays as it was, and later saves try again. Only when the copy under
//     "<key>.unreadable" is written is the entry itself replaced;
//   - until a write goes through, the newest value is kept in memory for the rest of the program run: a
//     slot made anew (the next scene's) loads it instead of the older stored entry, and any save that goes
//     through writes the other entries still waiting too. This holds for the installed store
//     (Tools::Store); the memory is dropped when another store is installed, as when the program ends.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "engine/store/PreferenceStore.h"
#include "framework/SaveExtension.h"

namespace Vantor {

class SaveSlot {
  public:
    // What an entry holds: a record's Base64 text or a setting's number.
    using Value = std::variant<std::string, std::int32_t>;

    static constexpr std::string_view kUnreadableSuffix = ".unreadable";

    explicit SaveSlot(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    std::string UnreadableKey() const { return key_ + std::string(kUnreadableSuffix); }

    // As SaveExtension::Load (or the value the store has not taken yet); an entry that cannot be read is
    // remembered for the next save.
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
        return Write(store, Value(engine::Base64Encode(engine::ToBinary(value))));
    }

    // A setting kept as a 32-bit integer entry: the stored value (or the one the store has not taken yet),
    // and a write of it, reported and retried as a record's is. False when the store refused.
    std::int32_t LoadInt(std::int32_t fallback, const engine::IPreferenceStore& store);
    bool SaveInt(std::int32_t value, engine::IPreferenceStore& store);

    // Forgets every value the store has not taken (the program run they belong to is over).
    static void ForgetUnsaved();

    // The text of the entry that could not be used and has not been put aside yet.
    const std::optional<std::string>& Unreadable() const { return unreadable_; }
    // True after a refused write, until a write succeeds.
    bool Failing() const { return failing_; }

  private:
    // False when there is no entry, or its text is not Base64 (reported and remembered).
    bool ReadEntry(engine::IPreferenceStore& store, std::string& bytes);
    bool Write(engine::IPreferenceStore& store, const Value& value);
    // What the installed store has not taken yet under this key, with the slot's state when it was refused;
    // false when nothing waits.
    bool FindUnsaved(const engine::IPreferenceStore& store, Value& value);
    // The other keys' values still waiting, once this slot's write went through.
    static void RetryUnsaved(engine::IPreferenceStore& store);
    // Warns that the entry cannot be `failed` ("read", "used") and remembers its text for the next save.
    void PutAsideLater(engine::IPreferenceStore& store, std::string_view failed, std::string_view why);

    std::string key_;
    std::optional<std::string> unreadable_;
    bool failing_ = false;
};

}  // namespace Vantor
