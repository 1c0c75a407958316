/*
 * Lists the level's fields by name and derives a fresh set of opponent settings from the cells
 * beneath the level.
 */
#include "board/LevelComponent.h"

#include <algorithm>

#include "board/HexComponent.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(LevelComponent)

void LevelComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("instalHexTutor", instalHexTutor);
    f.Field("startAttackHextTutor", startAttackHextTutor);
    f.Field("attackHexTutor", attackHexTutor);
    f.Field("levelSettings", levelSettings);
    f.Field("reward", reward);
}

void LevelComponent::InitLevel() {
    levelSettings.clear();
    std::vector<EHexType> met;
    for (const HexComponent* hex : gameObject()->GetComponentsInChildren<HexComponent>()) {
        // Relies on the enum order, with the non-opponent types below enemy. Cells owned by
        // enemy_1, player, enemy and enemy_1 in turn give two entries, enemy_1 and then enemy.
        if (static_cast<std::int32_t>(hex->hexType) < static_cast<std::int32_t>(EHexType::enemy) ||
            std::find(met.begin(), met.end(), hex->hexType) != met.end()) {
            continue;
        }
        met.push_back(hex->hexType);
        LevelSettings settings;
        settings.enemy = hex->hexType;
        levelSettings.push_back(settings);
    }
}
