/*
 * Runs the purchase of a cell as one pointer gesture. HexButtonPointerDown shows the carried cell
 * and clears game->activeNavigate, OnUpdate then moves it while the pointer is held, and the
 * release looks for a slot and hands it to Install. The visibility of the carried cell is itself
 * the placing state, and the cleared activeNavigate is what lets OnUpdate get past its first test.
 * The price is paid by dispatching a negative count through AddGemSignal, whose listener here,
 * RefreshButtonState, then decides whether the button stays visible.
 */
#include "economy/BuyHexSystem.h"

#include <cmath>
#include <limits>

#include "board/NumberText.h"
#include "engine/core/Fields.h"
#include "engine/core/LiveRefs.h"
#include "engine/gfx/Camera.h"
#include "engine/input/Input.h"
#include "engine/scene_io/PrefabInstantiate.h"
#include "engine/signals/Signals.h"
#include "framework/Bootstrap.h"
#include "model/HapticSystem.h"

VANTOR_REGISTER_SYSTEM(BuyHexSystem)

namespace {

// The player's starting units at their upgrade level, truncated toward zero (the last entry past the end).
std::int32_t StartUnits(const GameConfig& config, const PlayerData& player) {
    const auto& track = config.startUnitsUpgrades;
    if (track.empty()) {
        return 0;
    }
    const auto last = static_cast<std::int32_t>(track.size()) - 1;
    // Clamped to the track: with three entries, level -1 reads index 0 and level 7 reads index 2.
    const std::int32_t level =
        player.startUnitsLevel < 0 ? 0 : (player.startUnitsLevel > last ? last : player.startUnitsLevel);
    const float value = track[static_cast<std::size_t>(level)].value;
    // Written as a negated comparison so that NaN also lands here and gives 0; converting NaN or
    // an out-of-range float to an integer is undefined behaviour.
    if (!(value > static_cast<float>(std::numeric_limits<std::int32_t>::min()))) {
        return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::min();
    }
    // The int32 maximum becomes 2147483648 as a float, so a value that passes this test fits after
    // truncation; 12.9, for example, becomes 12.
    if (!(value < static_cast<float>(std::numeric_limits<std::int32_t>::max()))) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

void BuyHexSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("moveHex", moveHex);
    f.Field("hexButton", hexButton);
    f.Field("hexCostText", hexCostText);
}

void BuyHexSystem::OnInit() {
    if (Vantor::Bootstrap* bootstrap = Vantor::Bootstrap::Instance()) {
        hexSystem_ = bootstrap->GetSystem<HexSystem>();
    }
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    addGemSignal = &engine::Signals::Get<AddGemSignal>();
    addGemSignal->AddListener(this, &BuyHexSystem::RefreshButtonState);
    buildNavMeshSignal = &engine::Signals::Get<BuildNavMeshSignal>();
    if (hexButton != nullptr) {
        hexButtonRef_ = hexButton;
        buttonSubscription_ =
            hexButton->OnPointerDownEvent.Subscribe([this] { HexButtonPointerDown(); }, this);
    }
    if (hexCostText != nullptr) {
        hexCostText->SetText(NumberText::Int(config->hexCost));
    }
    if (moveHex != nullptr) {
        engine::GameObject* created =
            engine::Instantiate(*moveHex, engine::Vec3(0.0f), engine::IdentityQuat());
        // Kept inactive between placements, since Placing takes an active carried cell to mean a
        // placement is running.
        created->SetActive(false);
        createdHex_ = created;
    }
}

void BuyHexSystem::OnDestroy() {
    if (HexButtonComponent* button = hexButtonRef_.Get()) {
        button->OnPointerDownEvent.Unsubscribe(buttonSubscription_);
    }
    if (addGemSignal != nullptr) {
        addGemSignal->RemoveListener(this, &BuyHexSystem::RefreshButtonState);
    }
}

bool BuyHexSystem::Placing() const {
    const engine::GameObject* created = CreatedHex();
    return created != nullptr && created->ActiveSelf();
}

void BuyHexSystem::ShowButton(bool shown) {
    if (HexButtonComponent* button = hexButtonRef_.Get()) {
        button->gameObject()->SetActive(shown);
    }
}

void BuyHexSystem::RefreshButtonState(std::int32_t /*count*/) {
    if (game->gemCount >= config->hexCost) {
        // During a placement the button stays hidden even when gems arrive; OnUpdate shows it
        // again on release.
        if (!Placing()) {
            ShowButton(true);
        }
    } else {
        ShowButton(false);
    }
}

void BuyHexSystem::HexButtonPointerDown() {
    if (game->gemCount < config->hexCost || game->fightDragAndDrop) {
        return;
    }
    ShowButton(false);
    game->activeNavigate = false;
    if (engine::GameObject* created = CreatedHex()) {
        engine::Vec3 point;
        // Moved before it is activated, so that it does not first show at the spot of the previous
        // drop.
        if (PointerOnBoard(point)) {
            created->transform()->SetPosition(point);
        }
        created->SetActive(true);
    }
    SetNeutralHexState(true);
}

void BuyHexSystem::SetNeutralHexState(bool state) {
    for (HexComponent* hex : engine::Live(game->hexs)) {
        if (hex->hexType != EHexType::player) {
            continue;
        }
        for (HexComponent* slot : engine::Live(hex->neighboringHexs)) {
            // A slot touching several player cells is set more than once, with the same result.
            if (slot->hexType == EHexType::purchased && slot->border != nullptr) {
                slot->border->SetActive(state);
            }
        }
    }
}

bool BuyHexSystem::PointerOnBoard(engine::Vec3& point) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::MousePosition());
    // The board lies in the plane y = 0.
    if (std::abs(ray.direction.y) < 1e-6f) {
        return false;
    }
    // Solves origin.y + t * direction.y = 0: from height 10 with direction.y -0.5 the distance is
    // 20. A negative result means the board plane lies behind the ray, and the negated test below
    // also rejects NaN.
    const float distance = -ray.origin.y / ray.direction.y;
    if (!(distance >= 0.0f)) {
        return false;
    }
    const engine::Vec3 ground = ray.GetPoint(distance);
    point = engine::Vec3(ground.x, kCarryHeight, ground.z);
    return true;
}

void BuyHexSystem::OnUpdate() {
    if (game->activeNavigate || game->fightDragAndDrop) {
        return;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        game->activeNavigate = true;
        if (engine::GameObject* created = CreatedHex()) {
            created->SetActive(false);
        }
        // The button is shown before the purchase, because the gem dispatch inside Install may
        // hide it again when the remaining gems no longer buy another cell; the other way round it
        // would stay visible.
        ShowButton(true);
        FindNearestPlaceAndInstallHex();
        SetNeutralHexState(false);
    }
    if (engine::Input::GetMouseButton(0)) {
        engine::Vec3 point;
        engine::GameObject* created = CreatedHex();
        if (created != nullptr && PointerOnBoard(point)) {
            created->transform()->SetPosition(point);
        }
    }
}

void BuyHexSystem::FindNearestPlaceAndInstallHex() {
    const engine::GameObject* created = CreatedHex();
    if (created == nullptr || game->hexs.empty()) {
        return;
    }
    const engine::Vec3 drop = created->transform()->Position();
    auto distance = [&drop](const HexComponent* hex) {
        return glm::length(hex->transform()->Position() - drop);
    };
    HexComponent* chosen = nullptr;
    for (HexComponent* hex : engine::Live(game->hexs)) {
        if (hex->hexType != EHexType::player) {
            continue;
        }
        for (HexComponent* slot : engine::Live(hex->neighboringHexs)) {
            if (slot->hexType == EHexType::purchased &&
                (chosen == nullptr || distance(slot) < distance(chosen))) {
                chosen = slot;
            }
        }
    }
    // The distance is measured in 3D, so the carrying height counts: from (0, 0.1, 0) a slot at
    // (3, 0, 4) is about 5.001 away and is refused. The gems are tested again because the count
    // may have changed since the press.
    if (chosen == nullptr || distance(chosen) > kDropDistance || game->gemCount < config->hexCost) {
        return;
    }
    Install(chosen);
}

void BuyHexSystem::Install(HexComponent* cell) {
    HapticSystem::Haptic(player->hapticState, EHapticType::buyHex);
    cell->currentPeopleCount = StartUnits(*config, *player);
    // Cleared here because the cell stops being purchased below, and SetNeutralHexState(false) on
    // release only reaches purchased slots.
    if (cell->border != nullptr) {
        cell->border->SetActive(false);
    }
    cell->hexType = EHexType::player;
    cell->active = true;
    if (cell->render != nullptr && config->normalMaterial != nullptr) {
        cell->render->SetSharedMaterial(config->normalMaterial);
    }
    cell->SetHexColor(config->OwnerColor(EHexType::player, game->colorBlindPalette), nullptr);
    if (cell->peopleCountText != nullptr) {
        cell->peopleCountText->SetText(NumberText::Int(cell->currentPeopleCount));
    }
    cell->SetModel();
    if (cell->unlockFX != nullptr) {
        cell->unlockFX->Play();
    }
    // Listeners of the dispatch run code that could destroy the cell, so it is looked up again
    // before further use.
    const engine::WeakRef<HexComponent> bought(cell);
    addGemSignal->Dispatch(-config->hexCost);
    HexComponent* placed = bought.Get();
    if (placed == nullptr) {
        return;
    }
    if (HexSystem* hexes = hexSystem_.Get()) {
        hexes->RefreshHexData(placed);
    }
    // Tested apart from the next condition, because this dispatch can change tutorState and the
    // same placement may then meet the second step too.
    if (player->tutorState == ETutorState::installHex) {
        tutorSignal->Dispatch();
    }
    // Once for a cell beside the first opponent, however many of its cells it borders: the step waits for
    // such a cell, and a second advance would skip the attack step the player has not seen yet.
    if (player->tutorState == ETutorState::waitingAttackChance) {
        for (const HexComponent* neighbour : engine::Live(placed->neighboringHexs)) {
            if (neighbour->hexType == EHexType::enemy) {
                tutorSignal->Dispatch();
                break;
            }
        }
    }
}
