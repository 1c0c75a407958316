/*
 * Copies, compares and describes the player's progress one field at a time. A new field therefore
 * has to be added to the assignment, the comparison and Describe here, and to serialize in the
 * header.
 */
#include "model/PlayerData.h"

#include "engine/core/Fields.h"

ENGINE_REGISTER(PlayerData)

PlayerData::PlayerData(const PlayerData& other) : engine::Object() {
    *this = other;
}

// The base object is not assigned, so the target keeps its own identity; the copy constructor
// relies on this too.
PlayerData& PlayerData::operator=(const PlayerData& other) {
    hapticState = other.hapticState;
    tutorState = other.tutorState;
    firstStart = other.firstStart;
    money = other.money;
    level = other.level;
    levelUI = other.levelUI;
    startUnitsLevel = other.startUnitsLevel;
    unitsGenerationSpeedLevel = other.unitsGenerationSpeedLevel;
    gemsGenerationSpeedLevel = other.gemsGenerationSpeedLevel;
    return *this;
}

// Money is compared exactly, with no tolerance. A NaN would make a record unequal to itself, but
// loading refuses one.
bool PlayerData::operator==(const PlayerData& other) const {
    return hapticState == other.hapticState && tutorState == other.tutorState &&
           firstStart == other.firstStart && money == other.money && level == other.level &&
           levelUI == other.levelUI && startUnitsLevel == other.startUnitsLevel &&
           unitsGenerationSpeedLevel == other.unitsGenerationSpeedLevel &&
           gemsGenerationSpeedLevel == other.gemsGenerationSpeedLevel;
}

void PlayerData::Describe(engine::Fields& f) {
    Object::Describe(f);
    f.Field("hapticState", hapticState);
    f.Field("tutorState", tutorState);
    f.Field("firstStart", firstStart);
    f.Field("money", money);
    f.Field("level", level);
    f.Field("levelUI", levelUI);
    f.Field("startUnitsLevel", startUnitsLevel);
    f.Field("unitsGenerationSpeedLevel", unitsGenerationSpeedLevel);
    f.Field("gemsGenerationSpeedLevel", gemsGenerationSpeedLevel);
}
