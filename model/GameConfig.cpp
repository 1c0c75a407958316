#include "model/GameConfig.h"

#include "engine/core/Fields.h"

ENGINE_REGISTER(GameConfig)

void GameConfig::Describe(engine::Fields& f) {
    Object::Describe(f);
    f.Field("startUnitsUpgrades", startUnitsUpgrades);
    f.Field("unitGenerationSpeedUpgrades", unitGenerationSpeedUpgrades);
    f.Field("gemGenerationSpeedUpgrades", gemGenerationSpeedUpgrades);
    f.Field("hexCost", hexCost);
    f.Field("hexSettings", hexSettings);
    f.Field("normalMaterial", normalMaterial);
    f.Field("gameCameraPos", gameCameraPos);
}
