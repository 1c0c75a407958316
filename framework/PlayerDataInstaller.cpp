/*
 * Brings the player's record into the running game: it is loaded through the save slot, handed to
 * the bootstrap to keep, listed for injection and written back on save events. Loading and saving
 * share one slot, so what the load learned about an unreadable entry is known to the save.
 */
#include "framework/PlayerDataInstaller.h"

#include "engine/core/Fields.h"
#include "framework/BootstrapAccess.h"
#include "framework/Store.h"

namespace Vantor {

ENGINE_REGISTER(PlayerDataInstaller)

void PlayerDataInstaller::Describe(engine::Fields& f) {
    Installer::Describe(f);
    f.Field("isTesting", isTesting);
    f.Record("testData",
             engine::RecordAccess{&testData,
                                  [](void* record, engine::Fields& fields) {
                                      static_cast<PlayerData*>(record)->Describe(fields);
                                  }},
             engine::kNoFlags);
}

void PlayerDataInstaller::Process() {
    Bootstrap& bootstrap = BootstrapAccess::Require("PlayerDataInstaller");
    std::unique_ptr<PlayerData> loaded = HandlePlayerData();
    // Taken before the move, which leaves loaded null. Save dereferences this pointer later.
    data_ = loaded.get();
    BootstrapAccess::Keep(bootstrap, std::move(loaded));
    BootstrapAccess::ItemsToInject(bootstrap).push_back(data_);
    BootstrapAccess::SaveEvent(bootstrap).Subscribe([this] { Save(); }, this);
}

std::unique_ptr<PlayerData> PlayerDataInstaller::Load() {
    return slot_.Load(std::make_unique<PlayerData>(), Tools::Store::Current());
}

void PlayerDataInstaller::Save() {
    slot_.Save(*data_, Tools::Store::Current());
}

}  // namespace Vantor
