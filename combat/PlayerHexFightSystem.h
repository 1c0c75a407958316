#pragma once
// The player's fight. A press on an own cell starts a drag one frame later; every cell the pointer then
// enters joins it (own cells as sources, each with a drag line that follows the pointer and runs one unit
// past it; at most one other cell, always last), and the cell entered last is the target. On release every
// own source sends all its units to the target: between own cells always, against another owner only while
// some player cell borders some cell of that owner. Every frame the player's units within the arrival
// distance of their target are resolved: one more for an own cell, one less for any other; a cell brought
// below one unit becomes the player's (haptic, effect, colour sweep from the attacker's side, new tower,
// end check, the player's production times).
//
// Locks: nothing at all before the tutorial's installHex step is done; arrivals from waitingAttackChance on;
// pressing and extending a drag from attack on and only until the level is decided (a drag already under
// way still ends normally, and units already sent keep arriving).
//
// The drag states: Idle (activeNavigate, no fightDragAndDrop) -> a press on an own cell -> Pending for one
// frame -> Dragging (fightDragAndDrop, no activeNavigate) if the cell is still the player's, nothing else
// holds the pointer (activeNavigate) and the pointer is still held -> release -> Idle, units sent.
#include <cstdint>
#include <vector>

#include "board/HexComponent.h"
#include "board/HexSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/scene_io/Prefab.h"
#include "framework/Event.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"

class HexClickListenerComponent;

class PlayerHexFightSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(PlayerHexFightSystem, Vantor::GameSystem)

  public:
    // World units from its start cell the pointer must be before a drag line shows.
    static constexpr float kLineShowDistance = 2.0f;
    // Height of the drag lines above the board.
    static constexpr float kLineHeight = 1.0f;

    // Scene content: the unit copied for every unit sent, the three-point line copied for every source of a
    // drag (its points are world positions; its object is kept at the end point, so children of the template
    // mark the end), and the parent of those lines.
    engine::Prefab* people = nullptr;
    engine::Prefab* line = nullptr;
    engine::Transform* lineParent = nullptr;

    // The current drag: its cells in the order they joined, and one line per own cell among them, in the
    // same order. Both empty between drags.
    std::vector<engine::WeakRef<engine::LineRenderer>> lines;
    std::vector<engine::WeakRef<HexComponent>> selectedHexs;
    // index of the cell the pointer entered last.
    std::int32_t lastIndex = 0;

    engine::WeakRef<HexSystem> hexSystem;
    CheckWinFailSignal* winFailCheckSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;

    void OnInit() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // A press on a cell: starts TimeToClick for an own cell while attacking is open.
    void OnHexMouseDown(HexComponent* hex);
    // One frame after the press: begins the drag on `hex` when it is still possible.
    void TimeToClick(HexComponent* hex);
    // The pointer entered a cell: extends the drag.
    void OnHexMouseEnter(HexComponent* hex);
    // A drag line starting at `hex`.
    void CreateNewLine(HexComponent* hex);
    // Whether some player cell borders some cell of `hex`'s owner.
    bool CheckPath(const HexComponent* hex) const;
    // Sends every unit of `startHex` to `endHex` and empties it.
    void CreateAndMovePeoples(HexComponent* startHex, HexComponent* endHex);

    void Describe(engine::Fields& f) override;

  private:
    void ResolveArrivals();
    void Arrive(PeopleComponent& unit, HexComponent& endHex);
    void UpdateLines();
    void FinishDrag();
    // The point of the board plane at kLineHeight under the pointer.
    static bool PointerOnBoard(engine::Vec3& point);

    struct CellSubscription {
        engine::WeakRef<HexClickListenerComponent> listener;
        Vantor::SubscriptionId down = 0;
        Vantor::SubscriptionId enter = 0;
    };
    std::vector<CellSubscription> subscriptions_;
};
