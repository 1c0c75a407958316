#pragma once
// The player's progress. Loaded from the preference store at every load of the game scene and written whole
// on every save event; a player with no stored record starts from these defaults.
//
// Stored form: cereal's portable binary archive with a class version (see serialize). A later release adds a
// field by appending it under a higher version, so progress stored by this one still loads.
#include <cereal/cereal.hpp>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "model/ETutorState.h"

class PlayerData final : public engine::Object {
    ENGINE_OBJECT(PlayerData, engine::Object)

  public:
    PlayerData() = default;
    // Copies the progress fields; the copy is an object of its own (its own instance id).
    PlayerData(const PlayerData& other);
    PlayerData& operator=(const PlayerData& other);

    // Vibration feedback is on.
    bool hapticState = true;
    ETutorState tutorState = ETutorState::installHex;
    // The first launch has not been reported to analytics yet.
    bool firstStart = true;
    // The lasting currency; changed only through RefreshMoneySignal.
    float money = 0.0f;
    // Position of the next level in the loader's list of level templates.
    std::int32_t level = 0;
    // The level number shown to the player and used in analytics names.
    std::int32_t levelUI = 1;
    // Reached levels of the three upgrade tracks: indices into GameConfig's tables.
    std::int32_t startUnitsLevel = 0;
    std::int32_t unitsGenerationSpeedLevel = 0;
    std::int32_t gemsGenerationSpeedLevel = 0;

    // Field by field (object identity aside).
    bool operator==(const PlayerData& other) const;

    void Describe(engine::Fields& f) override;

    // Version 1 is the first stored layout. Reading refuses values no save of ours can hold (an unknown
    // tutorial step, a negative index, money that is not a number), so a damaged entry falls back to the
    // defaults instead of reaching the game rules.
    template <class Archive>
    void serialize(Archive& archive, std::uint32_t version);
};

CEREAL_CLASS_VERSION(PlayerData, 1)

template <class Archive>
void PlayerData::serialize(Archive& archive, std::uint32_t /*version*/) {
    auto tutor = static_cast<std::int32_t>(tutorState);
    archive(hapticState, tutor, firstStart, money, level, levelUI, startUnitsLevel, unitsGenerationSpeedLevel,
            gemsGenerationSpeedLevel);
    if constexpr (Archive::is_loading::value) {
        if (tutor < static_cast<std::int32_t>(ETutorState::installHex) ||
            tutor > static_cast<std::int32_t>(ETutorState::endTutorial)) {
            throw cereal::Exception("PlayerData: unknown tutorial step " + std::to_string(tutor));
        }
        if (level < 0 || startUnitsLevel < 0 || unitsGenerationSpeedLevel < 0 ||
            gemsGenerationSpeedLevel < 0) {
            throw cereal::Exception("PlayerData: negative level index");
        }
        if (!std::isfinite(money)) {
            throw cereal::Exception("PlayerData: money is not a finite number");
        }
        tutorState = static_cast<ETutorState>(tutor);
    }
}
