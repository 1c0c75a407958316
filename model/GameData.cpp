/*
 * Describes the flags and the gem count of an attempt, after the base object's fields, each marked
 * as a run-time value.
 */
#include "model/GameData.h"

#include "engine/core/Fields.h"

ENGINE_REGISTER(GameData)

void GameData::Describe(engine::Fields& f) {
    Object::Describe(f);
    f.Field("gameStart", gameStart, engine::kRuntime);
    f.Field("activeNavigate", activeNavigate, engine::kRuntime);
    f.Field("fightDragAndDrop", fightDragAndDrop, engine::kRuntime);
    f.Field("winFail", winFail, engine::kRuntime);
    f.Field("gemCount", gemCount, engine::kRuntime);
}
