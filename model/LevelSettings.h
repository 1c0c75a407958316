#pragma once
// The tuning of one computer opponent in one level, kept in the level template's list. Intervals are seconds
// of game time, chances percent tested against a whole number drawn from 0 to 99 (at most the chance acts).
// The four timers are run-time values: they are neither read from files nor copied with the template, so
// every placed level starts them at 0.
#include <cstdint>

#include "engine/core/Fields.h"
#include "model/EHexType.h"

struct LevelSettings {
    EHexType enemy = EHexType::inactive;  // enemy, enemy_1 or enemy_2
    std::int32_t startPeopleCount = 0;
    float timeToGeneratePeople = 2.0f;
    float timeToBuyCell = 5.0f;
    float buyChance = 100.0f;
    float currentTime = 0.0f;
    float timeToRandomAttack = 5.0f;
    float randomAttackChance = 100.0f;
    float currentTimeToRandomAttack = 0.0f;
    float timeToWinAttack = 5.0f;
    float winAttackChance = 100.0f;
    float currentTimeToWinAttack = 0.0f;
    float timeToSendAlias = 5.0f;
    float sendToAliasChance = 100.0f;
    float currentTimeToSendAlias = 0.0f;

    void Describe(engine::Fields& f);
};
