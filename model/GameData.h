#pragma once
// The state of one attempt at a level: created new by the bootstrap every time the game scene starts and
// never saved, so every attempt starts from these defaults.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

// Board components; the board module defines them. The model only names them (no include, no link).
class LevelComponent;
class HexComponent;
class PeopleComponent;

class GameData final : public engine::Object {
    ENGINE_OBJECT(GameData, engine::Object)

  public:
    GameData() = default;

    // The level placed for this attempt.
    engine::WeakRef<LevelComponent> level;
    // Every cell of the level; a cell's index is its position here. Filled once, never reordered. The
    // entries are weak because the record outlives the frame: walk them with engine::Live, or read one by
    // index with Get(), which is null for a cell that has gone.
    std::vector<engine::WeakRef<HexComponent>> hexs;
    // Units on their way to a cell, per side; a unit destroyed on arrival reads as null until its side's
    // fight system drops the entry.
    std::vector<engine::WeakRef<PeopleComponent>> playerPeoples;
    std::vector<engine::WeakRef<PeopleComponent>> enemyPeoples;
    // Play has begun (the camera reached the play position).
    bool gameStart = false;
    // Nothing is being dragged: the camera may move and an attack drag may begin.
    bool activeNavigate = true;
    // An attack drag is in progress.
    bool fightDragAndDrop = false;
    // The level has been decided.
    bool winFail = false;
    // Gems in hand; changed only through AddGemSignal.
    std::int32_t gemCount = 60;
    // Owners are drawn in GameConfig::colorBlindHexSettings; read from the player's settings (OwnerPalette)
    // when the level loads.
    bool colorBlindPalette = false;

    // The value fields (the board references are the board's to show).
    void Describe(engine::Fields& f) override;
};
