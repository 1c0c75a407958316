/*
 * Applies money and gem changes that arrive as signals and plays the label, bounce and coin
 * effects for them. UpdateMoney changes the money and asks for a save before an effect starts, so
 * the effects only display a total that is already in force. The old total is handed down as
 * startValue, directly to ActivateRefreshEffect or through the coin flight of AnimateMoney. Tween
 * callbacks run later, when the label, coin or system may be gone, so they reach these through
 * weak references.
 */
#include "economy/MoneySystem.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "board/NumberText.h"
#include "engine/core/DevelopmentBuild.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/Random.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "framework/Bootstrap.h"

VANTOR_REGISTER_SYSTEM(MoneySystem)

void MoneySystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("gemText", gemText);
    f.Field("moneyUI", moneyUI);
    f.Field("cam", cam, engine::kRuntime);
}

std::string MoneySystem::WholeMoneyText(float value) {
    // Infinity and NaN have no whole-number form, so they bypass the rounding.
    if (!std::isfinite(value)) {
        return NumberText::Float(value);
    }
    // The default rounding mode rounds halves to the even neighbour.
    double whole = std::nearbyint(static_cast<double>(value));
    // A value such as -0.3 rounds to negative zero, which still compares equal to 0.0, and "%.0f"
    // would print its sign.
    if (whole == 0.0) {
        whole = 0.0;  // no "-0"
    }
    // The largest float is about 3.4e38, so 39 digits, a sign and the terminator fit.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.0f", whole);
    return buffer;
}

// Null when the panel or its label is not set; callers must check.
engine::TextLabel* MoneySystem::MoneyLabel() const {
    return moneyUI != nullptr ? moneyUI->moneyText : nullptr;
}

void MoneySystem::OnInit() {
    updateMoneySignal = &engine::Signals::Get<RefreshMoneySignal>();
    updateMoneySignal->AddListener(this, &MoneySystem::UpdateMoney);
    addGemSignal = &engine::Signals::Get<AddGemSignal>();
    addGemSignal->AddListener(this, &MoneySystem::AddGem);
    if (engine::TextLabel* label = MoneyLabel()) {
        label->SetText(NumberText::Float(player->money));
    }
    cam = engine::Camera::Main();
    if (moneyUI != nullptr && moneyUI->cheatButton != nullptr) {
        // The raw pointer in moneyUI cannot tell whether the button still exists, so OnDestroy
        // goes through this weak reference.
        cheatButtonRef_ = moneyUI->cheatButton;
        moneyUI->cheatButton->onClick.AddListener(this, &MoneySystem::CheatMoney);
    }
}

void MoneySystem::OnDestroy() {
    // The signal pointers stay null until OnInit has run, hence the checks.
    if (updateMoneySignal != nullptr) {
        updateMoneySignal->RemoveListener(this, &MoneySystem::UpdateMoney);
    }
    if (engine::Button* button = cheatButtonRef_.Get()) {
        button->onClick.RemoveListener(this, &MoneySystem::CheatMoney);
    }
    if (addGemSignal != nullptr) {
        addGemSignal->RemoveListener(this, &MoneySystem::AddGem);
    }
}

void MoneySystem::UpdateMoney(float value, engine::Vec3 spawnPoint, bool animate) {
    // Read before the addition, because the count-up has to start at the old total: with 40 money
    // and a value of -15 the label counts from 40 to 25.
    const float startValue = player->money;
    player->money = startValue + value;
    // Saving before the effect means the change does not depend on a coin landing.
    if (Vantor::Bootstrap* bootstrap = Vantor::Bootstrap::Instance()) {
        bootstrap->SaveGame();
    }
    if (animate) {
        AnimateMoney(spawnPoint, startValue);
    } else {
        ActivateRefreshEffect(startValue);
    }
}

void MoneySystem::AddGem(std::int32_t count) {
    // The count changes even when there is no label to show it.
    game->gemCount += count;
    if (gemText != nullptr) {
        gemText->SetText(NumberText::Int(game->gemCount));
        BounceEffect(gemText->transform()->Parent());
    }
}

void MoneySystem::CheatMoney() {
    if (!engine::DevelopmentBuild::IsOn() || updateMoneySignal == nullptr) {
        return;
    }
    // Goes through the signal rather than writing the money directly, so the save and the other
    // listeners follow as for any change. With animate false the zero spawn point is not used.
    updateMoneySignal->Dispatch(kCheatAmount, engine::Vec3(0.0f), false);
}

void MoneySystem::ActivateRefreshEffect(float startValue) {
    engine::TextLabel* label = MoneyLabel();
    if (label == nullptr) {
        return;
    }
    // Each count-up owns the value it shows; another count-up running on the same label is left alone.
    auto shown = std::make_shared<float>(startValue);
    // The label may be destroyed while the count runs, so it is held weakly; the shown number
    // stays alive through the shared pointer in the callbacks.
    const engine::WeakRef<engine::TextLabel> labelRef(label);
    // The count ends at player->money, not at startValue plus one change. If a coin for +5 leaves
    // at 10 money and +20 arrives before it lands, the coin's count runs from 10 to 35.
    engine::TweenManager::Instance()
        .To<float>([shown] { return *shown; }, [shown](float v) { *shown = v; }, player->money, kCountSeconds)
        .SetTarget(label)
        .OnUpdate([shown, labelRef] {
            if (engine::TextLabel* target = labelRef.Get()) {
                target->SetText(WholeMoneyText(*shown));
            }
        });
    // The bounce targets the label's parent and the count-up the label itself, so stopping tweens
    // in BounceEffect is aimed at a different object.
    BounceEffect(label->transform()->Parent());
}

void MoneySystem::BounceEffect(engine::Transform* bounceObject) {
    if (bounceObject == nullptr) {
        return;
    }
    engine::TweenManager& tweens = engine::TweenManager::Instance();
    // Two bounces at once would both write the scale, so the earlier one is stopped first. The new
    // one ends at scale 1 whatever it started from, so the panel's resting scale has to be 1.
    tweens.KillTweensOf(bounceObject);
    const engine::WeakRef<engine::Transform> ref(bounceObject);
    engine::Sequence sequence = tweens.NewSequence();
    sequence.Append(tweens.Scale(bounceObject, kBounceScale, kBounceHalfSeconds))
        .Append(tweens.Scale(bounceObject, 1.0f, kBounceHalfSeconds))
        .OnComplete([ref] {
            if (engine::Transform* target = ref.Get()) {
                engine::TweenManager::Instance().KillTweensOf(target);
            }
        });
}

void MoneySystem::AnimateMoney(engine::Vec3 spawnTransform, float startValue) {
    // With no coin to wait for, the count starts now, so the label still reaches the new total.
    if (moneyUI == nullptr || moneyUI->moneyCanvasPrefab == nullptr) {
        ActivateRefreshEffect(startValue);
        return;
    }
    engine::Camera* camera = cam != nullptr ? cam : engine::Camera::Main();
    // Coins live in screen space, so the world point is projected; without a camera it is used
    // unchanged.
    const engine::Vec3 screen =
        camera != nullptr ? camera->WorldToScreenPoint(spawnTransform) : spawnTransform;
    engine::GameObject* coin =
        engine::Instantiate(*moneyUI->moneyCanvasPrefab, screen, engine::IdentityQuat());
    engine::Transform* coinTransform = coin->transform();
    coinTransform->SetParent(moneyUI->moneyParent, true);
    const engine::Vec3 p = coinTransform->Position();
    const float a = engine::Random::Range(-kCoinScatter, kCoinScatter);
    const float b = engine::Random::Range(-kCoinScatter, kCoinScatter);
    // Without a moneyPoint the coin returns from its hop to where it appeared.
    const engine::Vec3 target =
        moneyUI->moneyPoint != nullptr ? moneyUI->moneyPoint->Position() : coinTransform->Position();
    const float flight = engine::Random::Range(kCoinFlightMin, kCoinFlightMax);

    engine::TweenManager& tweens = engine::TweenManager::Instance();
    engine::Sequence sequence = tweens.NewSequence();
    // The hop and the shrinking share 0.15 s; then the coin regrows during the first 0.15 s of a
    // flight of 0.3 to 0.5 s. The count-up therefore starts 0.45 to 0.65 s after the coin appears.
    sequence.Append(tweens.Move(coinTransform, engine::Vec3(p.x + a, p.y + b, 0.0f), kCoinHopSeconds))
        .Join(tweens.Scale(coinTransform, kCoinSmall, kCoinHopSeconds))
        .Append(tweens.Move(coinTransform, target, flight))
        .Join(tweens.Scale(coinTransform, 1.0f, kCoinHopSeconds));
    const engine::WeakRef<engine::GameObject> coinRef(coin);
    const engine::WeakRef<MoneySystem> self(this);
    // Each flight carries its own startValue, so overlapping coins do not disturb each other's
    // counts.
    sequence.OnComplete([coinRef, self, startValue] {
        if (engine::GameObject* landed = coinRef.Get()) {
            engine::Destroy(landed);
        }
        if (MoneySystem* system = self.Get()) {
            system->ActivateRefreshEffect(startValue);
        }
    });
}
