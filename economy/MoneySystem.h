#pragma once
// Keeps the two currencies and their counters. Every change of money goes through RefreshMoneySignal and
// every change of gems through AddGemSignal; nothing else writes PlayerData::money or GameData::gemCount.
//   - Money: adds the signalled value, saves at once, then counts the label from the old value to the new one
//     over kCountSeconds and bounces the label's panel; with `animate` a coin first flies from the world
//     point to the money panel and the count starts when it lands. Before the first change the label shows
//     the money in the float's default text (12.5); from the first change on, whole numbers rounded half to
//     even (2.5 -> 2, 3.5 -> 4).
//   - Gems: adds the signalled count, writes the label at once and bounces its panel (0 only refreshes).
// Count-ups and coin flights run side by side, each with its own state; a bounce takes over from whatever
// scale the panel has. The cheat button adds 100 money in a development build (engine::DevelopmentBuild)
// and does nothing in any other.
//
// Listener order: AddGemSignal and RefreshMoneySignal run their newest listener first, and the systems that
// read the new counts (the buy button, the upgrade buttons) must see them changed, so this system starts
// after those systems in the scene: its listeners are then the newest.
#include <string>

#include "economy/MoneyUIComponent.h"
#include "engine/core/Math.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/TextLabel.h"
#include "engine/ui/Button.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"

class MoneySystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(MoneySystem, Vantor::GameSystem)

  public:
    static constexpr float kCountSeconds = 0.3f;
    static constexpr float kBounceScale = 1.3f;
    static constexpr float kBounceHalfSeconds = 0.1f;
    // The coin: a hop of up to kCoinScatter pixels each way while shrinking to kCoinSmall, then the flight.
    static constexpr float kCoinHopSeconds = 0.15f;
    static constexpr float kCoinScatter = 50.0f;
    static constexpr float kCoinSmall = 0.5f;
    static constexpr float kCoinFlightMin = 0.3f;
    static constexpr float kCoinFlightMax = 0.5f;
    static constexpr float kCheatAmount = 100.0f;

    engine::TextLabel* gemText = nullptr;
    MoneyUIComponent* moneyUI = nullptr;
    RefreshMoneySignal* updateMoneySignal = nullptr;
    AddGemSignal* addGemSignal = nullptr;
    engine::Camera* cam = nullptr;

    void OnInit() override;
    void OnDestroy() override;

    // Listener of RefreshMoneySignal.
    void UpdateMoney(float value, engine::Vec3 spawnPoint, bool animate);
    // Listener of AddGemSignal.
    void AddGem(std::int32_t count);
    // Click handler of the cheat button.
    void CheatMoney();

    // The coin flight from a world point; the count-up from `startValue` starts when it lands.
    void AnimateMoney(engine::Vec3 spawnTransform, float startValue);
    // Counts the money label from `startValue` to the money now, and bounces its panel at once.
    void ActivateRefreshEffect(float startValue);
    // Scales `bounceObject` up to kBounceScale and back, after stopping what else tweens it.
    void BounceEffect(engine::Transform* bounceObject);

    // The money label once money has changed: the value rounded half to even, as whole-number text.
    static std::string WholeMoneyText(float value);

    void Describe(engine::Fields& f) override;

  private:
    engine::TextLabel* MoneyLabel() const;

    // The listeners' other ends, checked when this system goes (the scene may have destroyed them first).
    engine::WeakRef<engine::Button> cheatButtonRef_;
};
