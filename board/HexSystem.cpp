/*
 * Prepares the board's cells at start-up and then drives gem and unit production frame by frame.
 * Set-up keeps a fixed order per cell: the owner's look decides whether the cell is active, the
 * label reads that flag, and the model follows. Production values are stored in the cells' own
 * fields, by SetHexsData for the whole board and by RefreshHexData for one cell. OnUpdate reads
 * only those fields, so a new upgrade level has no effect until one of the two has run. Gems leave
 * through addGemSignal; no total is kept here.
 */
#include "board/HexSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "board/LevelComponent.h"
#include "board/NumberText.h"
#include "engine/core/Fields.h"
#include "engine/core/LiveRefs.h"
#include "engine/loop/Time.h"
#include "engine/signals/Signals.h"
#include "framework/SaveSlot.h"
#include "framework/Store.h"
#include "model/OwnerPalette.h"

VANTOR_REGISTER_SYSTEM(HexSystem)

namespace {

// The entry of an upgrade track at `level`; a level past the end reads the last entry, an empty track none.
const Upgrade* TrackEntry(const std::vector<Upgrade>& track, std::int32_t level) {
    // Without this exit an empty track would make `last` -1 and give std::clamp a lower bound
    // above its upper one, which is undefined behaviour.
    if (track.empty()) {
        return nullptr;
    }
    const auto last = static_cast<std::int32_t>(track.size()) - 1;
    // With three entries, level 5 reads entry 2 and level -1 reads entry 0. The pointer goes into
    // the caller's vector, so it holds only while that vector stays unchanged.
    return &track[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// Truncated toward zero, held inside the 32-bit range.
std::int32_t WholeUnits(float value) {
    // Written as a negated comparison so that NaN, which fails every ordered comparison, also
    // enters this branch and becomes 0. Casting NaN or an out-of-range float to an integer is
    // undefined.
    if (!(value > static_cast<float>(std::numeric_limits<std::int32_t>::min()))) {
        return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::min();
    }
    // The 32-bit maximum, 2147483647, rounds to 2147483648 as a float, so a value that passes this
    // test is at most 2147483520 and fits the cast below.
    if (!(value < static_cast<float>(std::numeric_limits<std::int32_t>::max()))) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

void HexSystem::OnInit() {
    onUpgradePlayerSignal = &engine::Signals::Get<OnUpgradePlayerSignal>();
    onUpgradePlayerSignal->AddListener(this, &HexSystem::SetHexsData);
    addGemSignal = &engine::Signals::Get<AddGemSignal>();
    if (const engine::IPreferenceStore* store = Vantor::Tools::Store::Get()) {
        // Through the slot: a choice the store refused earlier in this run still holds.
        game->colorBlindPalette =
            OwnerPalette::ColorBlindSafe(Vantor::SaveSlot(OwnerPalette::kKey).LoadInt(0, *store));
    }
    // The palette choice has to be settled before this call and before the loop, because
    // OwnerColor reads the same flag for each cell it paints.
    config->ApplyOwnerLooks(game->colorBlindPalette);
    // InitHex ends with SetHexsData, whose result depends only on the owners, the level's settings and the
    // player's upgrade levels, none of which InitHex changes: after the first cell every further run writes
    // the same values again. So the later cells get InitHex without it, which keeps start-up linear in the
    // number of cells and leaves the board exactly as a run after every cell would (the first cell's model
    // still sees its scene count, every later one its starting units).
    for (std::size_t i = 0; i < game->hexs.size(); ++i) {
        HexComponent* hex = game->hexs[i].Get();
        if (hex == nullptr) {
            continue;
        }
        // Null entries are counted too, so the index stays the cell's position in game->hexs.
        hex->index = static_cast<std::int32_t>(i);
        if (i == 0) {
            InitHex(hex);
        } else {
            ApplyOwnerLook(hex);
            RefreshText(hex);
            hex->SetModel();
        }
    }
}

void HexSystem::OnDestroy() {
    // Looks the signal up again instead of using the member, which is still null if OnInit never
    // ran. A listener left registered would let a later dispatch call into a destroyed system.
    engine::Signals::Get<OnUpgradePlayerSignal>().RemoveListener(this, &HexSystem::SetHexsData);
}

engine::Color HexSystem::OwnerColor(EHexType type) const {
    return config->OwnerColor(type, game->colorBlindPalette);
}

std::int32_t HexSystem::PlayerStartUnits() const {
    const Upgrade* entry = TrackEntry(config->startUnitsUpgrades, player->startUnitsLevel);
    return entry != nullptr ? WholeUnits(entry->value) : 0;
}

float HexSystem::PlayerUnitInterval() const {
    const Upgrade* entry = TrackEntry(config->unitGenerationSpeedUpgrades, player->unitsGenerationSpeedLevel);
    // The 0 for an empty track is only a placeholder: SetHexsData and RefreshHexData test for an
    // empty track before storing the interval, since an interval of 0 would make the timer fire on
    // every frame.
    return entry != nullptr ? entry->value : 0.0f;
}

float HexSystem::PlayerGemInterval() const {
    const Upgrade* entry = TrackEntry(config->gemGenerationSpeedUpgrades, player->gemsGenerationSpeedLevel);
    return entry != nullptr ? entry->value : 0.0f;
}

void HexSystem::InitHex(HexComponent* hex) {
    ApplyOwnerLook(hex);
    RefreshText(hex);
    hex->SetModel();
    SetHexsData();
}

void HexSystem::ApplyOwnerLook(HexComponent* hex) {
    engine::MeshRenderer* surface = hex->render;
    auto paint = [&](EHexType owner) {
        if (surface == nullptr) {
            return;
        }
        const engine::Color color = OwnerColor(owner);
        engine::Material* material = surface->GetMaterial();
        material->color = color;
        material->SetColor("_FirstColor", color);
        // So the first sweep starts from the owner's colour, not from the asset's.
        material->SetColor("_SecondColor", color);
    };
    auto giveNormalMaterial = [&] {
        if (surface != nullptr && config->normalMaterial != nullptr) {
            surface->SetSharedMaterial(config->normalMaterial);
        }
    };
    switch (hex->hexType) {
        case EHexType::inactive:
            hex->active = false;
            hex->gameObject()->SetActive(false);
            break;
        case EHexType::purchased:
            giveNormalMaterial();
            hex->active = false;
            break;
        case EHexType::player:
            hex->active = true;
            paint(EHexType::player);
            hex->hexInstalled = true;
            break;
        case EHexType::enemy:
        case EHexType::enemy_1:
        case EHexType::enemy_2:
            hex->active = true;
            hex->hexInstalled = true;
            // The shared material goes on first: paint colours the surface's own material, and a
            // swap afterwards would replace the one just coloured.
            giveNormalMaterial();
            paint(hex->hexType);
            break;
    }
}

void HexSystem::RefreshText(HexComponent* hex) {
    if (hex->peopleCountText != nullptr) {
        hex->peopleCountText->SetText(hex->active ? NumberText::Int(hex->currentPeopleCount) : std::string());
    }
}

void HexSystem::SetHexsData() {
    const std::int32_t startUnits = PlayerStartUnits();
    const float unitInterval = PlayerUnitInterval();
    const float gemInterval = PlayerGemInterval();
    const bool havePlayerTracks = !config->startUnitsUpgrades.empty();
    for (HexComponent* hex : engine::Live(game->hexs)) {
        bool changed = false;
        if (hex->hexType == EHexType::player) {
            if (havePlayerTracks) {
                hex->currentPeopleCount = startUnits;
            }
            if (!config->unitGenerationSpeedUpgrades.empty()) {
                hex->timeToGeneratePeople = unitInterval;
            }
            if (!config->gemGenerationSpeedUpgrades.empty()) {
                hex->timeToGenerateGem = gemInterval;
            }
            changed = true;
        } else if (game->level) {
            // With several entries for one opponent the last one wins.
            for (const LevelSettings& settings : game->level->levelSettings) {
                if (settings.enemy == hex->hexType) {
                    hex->currentPeopleCount = settings.startPeopleCount;
                    hex->timeToGeneratePeople = settings.timeToGeneratePeople;
                    changed = true;
                }
            }
        }
        // Only the label is updated here; a changed tower level shows when SetModel next runs.
        if (changed && hex->peopleCountText != nullptr) {
            hex->peopleCountText->SetText(NumberText::Int(hex->currentPeopleCount));
        }
    }
}

void HexSystem::RefreshHexData(HexComponent* hex) {
    if (hex->hexType == EHexType::player) {
        if (!config->gemGenerationSpeedUpgrades.empty()) {
            hex->timeToGenerateGem = PlayerGemInterval();
        }
        if (!config->unitGenerationSpeedUpgrades.empty()) {
            hex->timeToGeneratePeople = PlayerUnitInterval();
        }
        return;
    }
    if (!game->level) {
        return;
    }
    for (const LevelSettings& settings : game->level->levelSettings) {
        if (settings.enemy == hex->hexType) {
            hex->timeToGeneratePeople = settings.timeToGeneratePeople;
            return;
        }
    }
}

void HexSystem::OnUpdate() {
    const ETutorState step = player->tutorState;
    if ((step != ETutorState::waitingLevel_3 && step != ETutorState::endTutorial) || game->winFail ||
        !game->gameStart) {
        // Both timers keep their values through this exit, so production resumes from the time
        // already gathered.
        return;
    }
    const float dt = engine::Time::DeltaTime();
    for (HexComponent* hex : engine::Live(game->hexs)) {
        if (!hex->active) {
            continue;
        }
        // The gem timer runs on opponents' cells too and restarts there without yielding a gem.
        hex->currentTimeGem += dt;
        if (hex->currentTimeGem >= hex->timeToGenerateGem) {
            hex->currentTimeGem = 0.0f;
            if (hex->hexType == EHexType::player) {
                hex->AddGemEffect();
                addGemSignal->Dispatch(1);
            }
        }
        hex->currentTimePeople += dt;
        if (hex->currentTimePeople >= hex->timeToGeneratePeople) {
            hex->currentTimePeople = 0.0f;
            // With a cap of 15, a count of 14 goes to 15, 18 goes to 17, and 15 stays. In the
            // second branch the count is already known not to be below the cap, so the inequality
            // there means above it, and the test for at least 1 keeps the step down from going
            // below zero.
            if (hex->currentPeopleCount < hex->maxPeopleCount) {
                ++hex->currentPeopleCount;
            } else if (hex->currentPeopleCount >= 1 && hex->currentPeopleCount != hex->maxPeopleCount) {
                --hex->currentPeopleCount;
            }
            RefreshText(hex);
            hex->SetModel();
        }
    }
}
