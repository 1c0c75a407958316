#pragma once
// One hexagonal cell of the board. It holds the cell's owner, units, production timers and the references to
// its visual parts; the systems change those fields and call the operations below to show the result.
//
// Expected shape of the cell's object: this component on the root; a direct child carrying the collider and
// the HexClickListenerComponent; the first MeshRenderer of the hierarchy (the root first) is the surface;
// one model group per owner whose children are that owner's three tower models; two labels, three markers
// and two particle effects, all referenced by the fields.
//
// The surface's own material copy carries the colour of the cell in four parameters: "_FirstColor" (before
// the last change), "_SecondColor" (after it), "_Treshold" (how far the change has swept: 4 all first
// colour, -4 all second colour) and "_Rotation_Degrees" (the yaw the change travels along, minus 30).
#include <cstdint>
#include <vector>

#include "board/HexUpgrades.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/TextLabel.h"
#include "engine/loop/Routines.h"
#include "model/EHexType.h"

class HexClickListenerComponent;

class HexComponent final : public engine::Component {
    ENGINE_OBJECT(HexComponent, engine::Component)

  public:
    // World units from the cell's centre within which another cell's collider makes it a neighbour.
    static constexpr float kNeighbourRadius = 5.0f;
    // Seconds the gem pop-up stays up.
    static constexpr float kGemShowSeconds = 0.5f;
    // Seconds a colour sweep takes, and the "_Treshold" values it runs between.
    static constexpr float kSweepSeconds = 1.0f;
    static constexpr float kSweepFrom = 4.0f;
    static constexpr float kSweepTo = -4.0f;

    // Editing aids the game does not read.
    bool developer = false;
    engine::Material* normalMaterial = nullptr;
    std::vector<engine::Color> colors;

    // Tower models per owner, indexed by EHexType value - 2 (player, enemy, enemy_1, enemy_2).
    std::vector<HexUpgrades> hexUpgrades;
    // The unit count while the cell is active, empty otherwise.
    engine::TextLabel* peopleCountText = nullptr;
    // "+1" when the cell yields a gem.
    engine::TextLabel* gemText = nullptr;
    // Shown while the cell is part of an attack drag.
    engine::GameObject* selected = nullptr;
    // Gem pop-up, shown for kGemShowSeconds per gem.
    engine::GameObject* gem = nullptr;
    // Outline of a free slot while the player places a bought cell.
    engine::GameObject* border = nullptr;
    engine::ParticleEffect* fightFX = nullptr;
    engine::ParticleEffect* unlockFX = nullptr;
    // Seconds between two gems and between two unit changes.
    float timeToGenerateGem = 5.0f;
    float timeToGeneratePeople = 2.0f;
    // The count the cell grows to by itself; also the scale of the tower level.
    std::int32_t maxPeopleCount = 15;
    EHexType hexType = EHexType::inactive;

    // Run-time state.
    std::int32_t currentPeopleCount = 0;
    // Position in GameData::hexs.
    std::int32_t index = 0;
    float currentTimeGem = 0.0f;
    float currentTimePeople = 0.0f;
    // Takes part in play: produces and shows its count.
    bool active = false;
    // The tower style (tower or plain base) has been decided; `simple` is the plain base.
    bool hexInstalled = false;
    bool simple = false;
    HexClickListenerComponent* clickListener = nullptr;
    // Found once, at creation; never rebuilt. Weak: a neighbour may go while this cell stays.
    std::vector<engine::WeakRef<HexComponent>> neighboringHexs;
    engine::MeshRenderer* render = nullptr;

    // Finds the surface, the click listener and the neighbours.
    void Awake() override;

    // Every other cell whose collider lies within kNeighbourRadius of this cell's position, in hierarchy
    // order; cells of type inactive never count.
    void CheckNeighboringHexs();
    // Whether a neighbour already shows a tower.
    bool CheckNeighboringTowers() const;
    // Shows the owner's model: a tower whose level grows with the units, or the plain base; every other model
    // is hidden. The style is decided at the first call on an owned cell. Free slots and inactive cells are
    // left as they are. Only SetModel shows or hides the models (it remembers what it left visible and
    // touches nothing while that stays the same).
    void SetModel();
    // Sweeps the cell to `endColor` from the side of `startHex` (the cell the change came from); with null,
    // from the last neighbour of the same owner, or from the world origin when there is none.
    void SetHexColor(engine::Color endColor, engine::Transform* startHex);
    // The yaw (degrees, EulerAngles().y) a pointer standing at the origin of `origin` (the world origin when
    // null), unturned under it, has once turned towards `target` with Transform::LookAt; when `target` is
    // that very point the pointer keeps the turn of `origin`.
    static float SweepYaw(const engine::Transform* origin, engine::Vec3 target);
    // Starts TimeToDisable on the cell; every gem runs its own, none cancels another.
    void AddGemEffect();
    // Sets "+1", shows the gem, waits kGemShowSeconds of game time, hides the gem.
    engine::Routine TimeToDisable();

    // The tower level SetModel shows for `count` units under a cap of `max`: count / (max / 3), whole
    // divisions, clamped to 0..2 (0 when max / 3 is 0).
    static std::int32_t TowerLevel(std::int32_t count, std::int32_t max);

    void Describe(engine::Fields& f) override;

  private:
    static constexpr std::int32_t kNothingShown = -1;
    // What the last SetModel left visible: owner * 4 + tower level, or + 3 for the plain base.
    std::int32_t shown_ = kNothingShown;
    bool shownKnown_ = false;
};
