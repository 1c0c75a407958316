#pragma once
// The computer opponents: one per LevelSettings entry of the level, with no plan and no memory beyond four
// timers. Whenever a timer runs out the opponent rolls that action's chance (a whole number r from 0 to 99;
// the action goes ahead unless the chance is below r) and carries it out on the board as it stands:
//   TryToBuyHex   take the first free slot next to one of its cells (free of charge)
//   RandomAttack  a random own cell sends everything to a random target next to its cells
//   WinAttack     its strongest cell sends everything to the last target it outnumbers (else the first)
//   SendAlias     up to three cells with 5 or more units send everything to its weakest other cell
// Every frame the units of all opponents within the arrival distance of their target are resolved: one more
// for a cell of the unit's side, one less for any other; a cell brought below one unit changes to the unit's
// side (colour sweep from the unit's start cell, effect, new tower, end check, new production times).
//
// The opponents act only after gameStart, until the level is decided, and in the tutorial only in the steps
// waitingLevel_3 and endTutorial; in the other steps their units are not resolved either. Order in a frame:
// the timers of every opponent (in entry order, each in the order above), then the arrivals.
#include <cstdint>
#include <vector>

#include "board/HexComponent.h"
#include "board/HexSystem.h"
#include "engine/core/Object.h"
#include "engine/scene_io/Prefab.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"
#include "model/LevelSettings.h"

class EnemyHexFightSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(EnemyHexFightSystem, Vantor::GameSystem)

  public:
    // Units a cell needs to give some to the weakest cell, and how many cells give at most.
    static constexpr std::int32_t kDonorUnits = 5;
    static constexpr std::size_t kMaxDonors = 3;

    // Scene content: the unit copied for every opponent unit.
    engine::Prefab* people = nullptr;
    CheckWinFailSignal* winFailCheckSignal = nullptr;
    engine::WeakRef<HexSystem> hexSystem;

    void OnInit() override;
    void OnUpdate() override;

    // The four actions of the opponent that `levelSettings` describes (each rolls its chance first).
    void TryToBuyHex(const LevelSettings& levelSettings);
    void RandomAttack(const LevelSettings& levelSettings);
    void WinAttack(const LevelSettings& levelSettings);
    void SendAlias(const LevelSettings& levelSettings);
    // Sends every unit of `startHex`, as units of its owner, to `endHex` and empties it.
    void CreateAndMovePeoples(HexComponent* startHex, HexComponent* endHex);

    // Whether a roll lets an action with `chance` (percent) go ahead: one draw from 0 to 99.
    static bool Roll(float chance);

    void Describe(engine::Fields& f) override;

  private:
    // The opponent's own cells in board order, and for each of them at most one target: its first neighbour
    // that is on the board (active), not the opponent's own and not already a target.
    void Gather(EHexType opponent, std::vector<HexComponent*>& own,
                std::vector<HexComponent*>& targets) const;
    void ResolveArrivals();
    void Arrive(PeopleComponent& unit, HexComponent& endHex);
    engine::Color OwnerColor(EHexType owner) const;
};
