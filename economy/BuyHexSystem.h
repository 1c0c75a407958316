#pragma once
// Buying cells with gems. Pressing the buy button (with at least GameConfig::hexCost gems and no attack drag
// in progress) picks up an image of a cell that follows the pointer over the board while the outlines of the
// eligible slots light up; releasing drops it on the nearest eligible slot within kDropDistance, which
// becomes a player cell for hexCost gems, or on nothing. A slot is eligible while it is free (purchased) and
// borders a player cell. The button is shown exactly while the player can afford a cell and no placement is
// in progress; placing also holds camera navigation and attack drags off (GameData::activeNavigate).
//
// The carried cell sits where the pointer's ray meets the board (so it stays under the finger whatever the
// camera's tilt), kCarryHeight above it. The drop uses the position of the last frame the pointer was held
// (the press itself places it). Among equally near slots the first met wins: player cells in board order,
// then their neighbours in order.
//
// Tutorial: a placement in step installHex advances the tutorial; then, in step waitingAttackChance, once
// more when the new cell borders a cell of the first opponent (`enemy`), however many it borders.
#include <cstdint>

#include "board/HexComponent.h"
#include "board/HexSystem.h"
#include "economy/HexButtonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/gfx/TextLabel.h"
#include "engine/scene_io/Prefab.h"
#include "framework/Event.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"

class BuyHexSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(BuyHexSystem, Vantor::GameSystem)

  public:
    // World units from the drop point within which a slot takes the cell.
    static constexpr float kDropDistance = 5.0f;
    // Height of the carried cell above the board.
    static constexpr float kCarryHeight = 0.1f;

    // The look of the carried cell.
    engine::Prefab* moveHex = nullptr;
    HexButtonComponent* hexButton = nullptr;
    // Shows GameConfig::hexCost on the button (optional), so the price on screen is the one charged.
    engine::TextLabel* hexCostText = nullptr;
    AddGemSignal* addGemSignal = nullptr;
    BuildNavMeshSignal* buildNavMeshSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;

    void OnInit() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Listener of AddGemSignal: shows the button while the gems suffice (unless a placement is in progress),
    // hides it otherwise. `count` is not used.
    void RefreshButtonState(std::int32_t count);
    // The buy button was pressed: starts a placement when the gems suffice and no attack drag runs.
    void HexButtonPointerDown();
    // Shows (or hides) the outline of every eligible slot.
    void SetNeutralHexState(bool state);
    // Buys the eligible slot nearest to the carried cell, if one lies within kDropDistance and the gems
    // suffice.
    void FindNearestPlaceAndInstallHex();

    // The carried cell (one copy of moveHex, shown only while placing); null before OnInit.
    engine::GameObject* CreatedHex() const { return createdHex_.Get(); }
    bool Placing() const;

    void Describe(engine::Fields& f) override;

  private:
    void Install(HexComponent* cell);
    // The world point under the pointer at the carrying height; false when the view gives none.
    bool PointerOnBoard(engine::Vec3& point) const;
    void ShowButton(bool shown);

    engine::WeakRef<engine::GameObject> createdHex_;
    engine::WeakRef<HexSystem> hexSystem_;
    engine::WeakRef<HexButtonComponent> hexButtonRef_;
    Vantor::SubscriptionId buttonSubscription_ = 0;
};
