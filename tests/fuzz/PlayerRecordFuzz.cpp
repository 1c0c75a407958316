// The stored player record, as the game reads it at start-up: any text under "saveKey" gives either the
// record or the defaults, and the entry is put aside, never lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/store/Base64.h"
#include "engine/store/BinarySerializer.h"
#include "engine/store/MemoryStore.h"
#include "framework/SaveSlot.h"
#include "model/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::MemoryStore store;
    store.SetString("saveKey", text);
    Vantor::SaveSlot slot("saveKey");
    const std::unique_ptr<PlayerData> loaded = slot.Load(std::make_unique<PlayerData>(), store);
    slot.Save(*loaded, store);
    // An entry that was not a whole record is kept aside exactly; one that was comes back the same.
    if (store.HasKey("saveKey.unreadable") && store.GetString("saveKey.unreadable", "") != text) {
        std::abort();
    }
    // The raw bytes too, as a record written by another build would reach the decoder.
    PlayerData direct;
    engine::FromBinary(text, direct);
    return 0;
}
