#pragma once
// Loads the player's record from the preference store under "saveKey" (a new record with the defaults when
// there is none, or when the stored one cannot be read), offers it for injection, and writes it whole on
// every save event of the bootstrap. Order 2. A stored record that cannot be read is copied to
// "saveKey.unreadable" before the first save replaces it; a save the store refuses is reported and never ends
// the game (see SaveSlot).
#include <memory>

#include "framework/Installer.h"
#include "framework/SaveSlot.h"
#include "model/PlayerData.h"

namespace Vantor {

class PlayerDataInstaller final : public Installer {
    ENGINE_OBJECT(PlayerDataInstaller, Installer)

  public:
    static constexpr const char* saveKey = "saveKey";

    // Authoring aids: shown in the designer's view; loading and saving never use them.
    bool isTesting = false;
    PlayerData testData;

    std::int32_t Order() const override { return 2; }
    void Process() override;

    // The record loaded at start-up (kept by the bootstrap); null before Process.
    PlayerData* data() const { return data_; }

    void Describe(engine::Fields& f) override;

  private:
    std::unique_ptr<PlayerData> Load();
    void Save();
    std::unique_ptr<PlayerData> HandlePlayerData() { return Load(); }

    PlayerData* data_ = nullptr;
    SaveSlot slot_{saveKey};
};

}  // namespace Vantor
