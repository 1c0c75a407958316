/*
 * Passes one opponent's tuning to the field visitor in declaration order, which keeps each timer
 * beside the interval and chance of its own action. A new timer needs the engine::kRuntime mark
 * like the other four, or it would be treated as tuning.
 */
#include "model/LevelSettings.h"

void LevelSettings::Describe(engine::Fields& f) {
    f.Field("enemy", enemy);
    f.Field("startPeopleCount", startPeopleCount);
    f.Field("timeToGeneratePeople", timeToGeneratePeople);
    f.Field("timeToBuyCell", timeToBuyCell);
    f.Field("buyChance", buyChance);
    f.Field("currentTime", currentTime, engine::kRuntime);
    f.Field("timeToRandomAttack", timeToRandomAttack);
    f.Field("randomAttackChance", randomAttackChance);
    f.Field("currentTimeToRandomAttack", currentTimeToRandomAttack, engine::kRuntime);
    f.Field("timeToWinAttack", timeToWinAttack);
    f.Field("winAttackChance", winAttackChance);
    f.Field("currentTimeToWinAttack", currentTimeToWinAttack, engine::kRuntime);
    f.Field("timeToSendAlias", timeToSendAlias);
    f.Field("sendToAliasChance", sendToAliasChance);
    f.Field("currentTimeToSendAlias", currentTimeToSendAlias, engine::kRuntime);
}
