#pragma once
// Brings the board to life. When its game state starts it numbers the cells, gives each the look of its
// owner and sets the starting units and production times of every owned cell. Every frame of play (after
// gameStart, until winFail, and in the tutorial only in the steps waitingLevel_3 and endTutorial) each active
// cell runs two timers: the gem timer yields a gem for a player cell, the unit timer moves the count one step
// towards the cap (up below it, down above it). A timer restarts from 0 when it reaches its interval, so the
// time a frame overshoots is dropped. At most one gem and one unit change per cell and frame.
//
// Where production values come from: a player cell takes them from the upgrade tracks of GameConfig at the
// player's levels (units truncated toward zero); an opponent's cell from the level's LevelSettings entry for
// that opponent; free slots and inactive cells keep the scene's values.
#include "board/HexComponent.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"

class HexSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(HexSystem, Vantor::GameSystem)

  public:
    // Taken from the signal hub in OnInit.
    AddGemSignal* addGemSignal = nullptr;
    OnUpgradePlayerSignal* onUpgradePlayerSignal = nullptr;

    // Listens for upgrades (SetHexsData), then numbers the cells and initialises each.
    void OnInit() override;
    // Production, every frame.
    void OnUpdate() override;
    void OnDestroy() override;

    // The owner's look: inactive cells are hidden; free slots and opponents get GameConfig::normalMaterial;
    // owned cells get their owner's colour and a tower. Then the label, the model and SetHexsData.
    void InitHex(HexComponent* hex);
    // The count label: the count while the cell is active, nothing otherwise.
    void RefreshText(HexComponent* hex);
    // Starting units and production times of every player and opponent cell (timers are left alone).
    // Also the listener of OnUpgradePlayerSignal.
    void SetHexsData();
    // Production times for the cell's new owner after it changed hands; count and timers stay.
    void RefreshHexData(HexComponent* hex);

  private:
    // The part of InitHex that depends on the owner: visibility, material, colours, active, hexInstalled.
    void ApplyOwnerLook(HexComponent* hex);
    // Values of the player's upgrade tracks at the player's levels (0 for a track without that level).
    std::int32_t PlayerStartUnits() const;
    float PlayerUnitInterval() const;
    float PlayerGemInterval() const;
    engine::Color OwnerColor(EHexType type) const;
};
