/*
 * Runs the opponents' timed actions and then lands their units. Both attacks choose from the lists
 * that Gather builds, while SendAlias collects its own cells; all three send through
 * CreateAndMovePeoples, which adds the new units to game->enemyPeoples. ResolveArrivals takes them
 * out again and hands each one that reached an existing cell to Arrive. The list mixes the units
 * of all opponents, so a unit's own hexType tells whose it is.
 */
#include "combat/EnemyHexFightSystem.h"

#include <algorithm>

#include "board/LevelComponent.h"
#include "board/PeopleComponent.h"
#include "combat/FightUnits.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/loop/Random.h"
#include "engine/loop/Time.h"
#include "engine/signals/Signals.h"
#include "framework/Bootstrap.h"

VANTOR_REGISTER_SYSTEM(EnemyHexFightSystem)

namespace {

// One timer of an opponent: adds the frame's time and reports whether the interval has been reached (and the
// timer restarted from 0; the overshoot is dropped).
bool Elapsed(float& accumulator, float interval, float dt) {
    // An interval of 0 is reached on every call. With an interval of 2 and a timer at 1.9, a frame
    // of 0.3 fires and the next wait is again a full 2.
    accumulator += dt;
    if (accumulator >= interval) {
        accumulator = 0.0f;
        return true;
    }
    return false;
}

}  // namespace

void EnemyHexFightSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("people", people);
}

void EnemyHexFightSystem::OnInit() {
    hexSystem = Vantor::Bootstrap::Instance()->GetSystem<HexSystem>();
    winFailCheckSignal = &engine::Signals::Get<CheckWinFailSignal>();
    game->enemyPeoples = {};
}

bool EnemyHexFightSystem::Roll(float chance) {
    const std::int32_t r = engine::Random::Range(0, 100);
    // A chance of 30 passes for the draws 0 to 30, which is 31 of 100. A chance of 0 passes on a
    // draw of 0, and 99 or more passes on every draw.
    return !(chance < static_cast<float>(r));
}

void EnemyHexFightSystem::OnUpdate() {
    const ETutorState step = player->tutorState;
    if (step != ETutorState::waitingLevel_3 && step != ETutorState::endTutorial) {
        return;
    }
    if (!game->winFail && game->gameStart && game->level != nullptr) {
        const float dt = engine::Time::DeltaTime();
        // By index: an action never adds or removes entries, but it may run code that reads them.
        auto& entries = game->level->levelSettings;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (Elapsed(entries[i].currentTime, entries[i].timeToBuyCell, dt)) {
                TryToBuyHex(entries[i]);
            }
            if (Elapsed(entries[i].currentTimeToRandomAttack, entries[i].timeToRandomAttack, dt)) {
                RandomAttack(entries[i]);
            }
            if (Elapsed(entries[i].currentTimeToWinAttack, entries[i].timeToWinAttack, dt)) {
                WinAttack(entries[i]);
            }
            if (Elapsed(entries[i].currentTimeToSendAlias, entries[i].timeToSendAlias, dt)) {
                SendAlias(entries[i]);
            }
        }
    }
    // Stands outside the condition above, so units already on their way still land after the level
    // is decided. Units created by the timers in this frame are in the list by now and are tested
    // too.
    ResolveArrivals();
}

engine::Color EnemyHexFightSystem::OwnerColor(EHexType owner) const {
    return config->OwnerColor(owner, game->colorBlindPalette);
}

void EnemyHexFightSystem::TryToBuyHex(const LevelSettings& levelSettings) {
    if (!Roll(levelSettings.buyChance)) {
        return;
    }
    const EHexType opponent = levelSettings.enemy;
    // The search follows board order, then neighbour order, and returns after the first slot
    // taken, so one successful roll gains at most one cell.
    for (const auto& cell : game->hexs) {
        HexComponent* own = cell.Get();
        if (own == nullptr || own->hexType != opponent) {
            continue;
        }
        for (const auto& next : own->neighboringHexs) {
            HexComponent* slot = next.Get();
            if (slot == nullptr || slot->hexType != EHexType::purchased) {
                continue;
            }
            slot->gameObject()->SetActive(true);
            slot->hexType = opponent;
            slot->active = true;
            if (slot->peopleCountText != nullptr) {
                slot->peopleCountText->SetText("0");
            }
            slot->SetModel();
            if (slot->fightFX != nullptr) {
                slot->fightFX->Play();
            }
            if (slot->border != nullptr) {
                slot->border->SetActive(false);
            }
            // A bought cell has no attacking cell for the colour to come from, so null is passed
            // where Arrive passes the transform of the start cell.
            slot->SetHexColor(OwnerColor(opponent), nullptr);
            if (HexSystem* production = hexSystem.Get()) {
                production->RefreshHexData(slot);
            }
            return;
        }
    }
}

// A neighbour already in targets is passed over and the search goes on to the next one. If A and B
// both border X, and B also borders Y, A adds X and B adds Y. A target is added only after an own
// cell, so when targets is not empty, own is not empty either; both attacks rely on this.
void EnemyHexFightSystem::Gather(EHexType opponent, std::vector<HexComponent*>& own,
                                 std::vector<HexComponent*>& targets) const {
    for (const auto& cell : game->hexs) {
        HexComponent* hex = cell.Get();
        if (hex == nullptr || hex->hexType != opponent) {
            continue;
        }
        own.push_back(hex);
        for (const auto& next : hex->neighboringHexs) {
            HexComponent* neighbour = next.Get();
            if (neighbour != nullptr && neighbour->hexType != opponent && neighbour->active &&
                std::find(targets.begin(), targets.end(), neighbour) == targets.end()) {
                targets.push_back(neighbour);
                break;
            }
        }
    }
}

void EnemyHexFightSystem::RandomAttack(const LevelSettings& levelSettings) {
    if (!Roll(levelSettings.randomAttackChance)) {
        return;
    }
    std::vector<HexComponent*> own;
    std::vector<HexComponent*> targets;
    Gather(levelSettings.enemy, own, targets);
    if (targets.empty()) {
        return;
    }
    // The two draws are independent, so the chosen source need not border the chosen target. The
    // upper bound is exclusive, which keeps both indexes inside their lists.
    const std::int32_t i = engine::Random::Range(0, static_cast<std::int32_t>(own.size()));
    const std::int32_t j = engine::Random::Range(0, static_cast<std::int32_t>(targets.size()));
    CreateAndMovePeoples(own[static_cast<std::size_t>(i)], targets[static_cast<std::size_t>(j)]);
}

void EnemyHexFightSystem::WinAttack(const LevelSettings& levelSettings) {
    if (!Roll(levelSettings.winAttackChance)) {
        return;
    }
    std::vector<HexComponent*> own;
    std::vector<HexComponent*> targets;
    Gather(levelSettings.enemy, own, targets);
    if (targets.empty()) {
        return;
    }
    // The strict comparison below keeps the first cell in board order when several share the
    // highest count.
    HexComponent* source = own.front();
    for (HexComponent* hex : own) {
        if (hex->currentPeopleCount > source->currentPeopleCount) {
            source = hex;
        }
    }
    HexComponent* target = targets.front();
    // Searching from the back picks the last target with fewer units, not the weakest one. With a
    // source of 8 and targets of 9, 5, 7 and 8, the 8 is no match and the 7 is chosen. If none has
    // fewer, the first target stays.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if ((*it)->currentPeopleCount < source->currentPeopleCount) {
            target = *it;
            break;
        }
    }
    CreateAndMovePeoples(source, target);
}

void EnemyHexFightSystem::SendAlias(const LevelSettings& levelSettings) {
    if (!Roll(levelSettings.sendToAliasChance)) {
        return;
    }
    std::vector<HexComponent*> own;
    for (const auto& cell : game->hexs) {
        HexComponent* hex = cell.Get();
        if (hex != nullptr && hex->hexType == levelSettings.enemy) {
            own.push_back(hex);
        }
    }
    if (own.empty()) {
        return;
    }
    std::vector<HexComponent*> donors;
    // Donors are the first cells in board order that hold enough units, not the strongest ones.
    for (HexComponent* hex : own) {
        if (donors.size() >= kMaxDonors) {
            break;
        }
        if (hex->currentPeopleCount >= kDonorUnits) {
            donors.push_back(hex);
        }
    }
    auto isDonor = [&donors](const HexComponent* hex) {
        return std::find(donors.begin(), donors.end(), hex) != donors.end();
    };
    // The first own cell is the starting choice even if it is a donor, and only a weaker cell that
    // is not a donor replaces it. Counts of 6, 2 and 9 make the 6 and the 9 send to the 2. With 6,
    // 7 and 9 all are donors, so the 6 receives and the check in the loop below keeps it from
    // sending to itself.
    HexComponent* receiver = own.front();
    for (HexComponent* hex : own) {
        if (hex->currentPeopleCount < receiver->currentPeopleCount && !isDonor(hex)) {
            receiver = hex;
        }
    }
    for (HexComponent* donor : donors) {
        if (donor != receiver) {
            CreateAndMovePeoples(donor, receiver);
        }
    }
}

void EnemyHexFightSystem::CreateAndMovePeoples(HexComponent* startHex, HexComponent* endHex) {
    if (people != nullptr) {
        fight::SendAll(*people, *startHex, *endHex, startHex->hexType, game->enemyPeoples);
    } else {
        // Without a template no units appear, but the cell is emptied all the same, as SendAll
        // does when the template has no PeopleComponent.
        startHex->currentPeopleCount = 0;
        fight::ShowCount(*startHex);
    }
}

void EnemyHexFightSystem::ResolveArrivals() {
    // The helper destroys the unit only after the callback returns, so Arrive can still read its
    // side and start cell.
    fight::ResolveArrivals(game->enemyPeoples,
                           [this](PeopleComponent& unit, HexComponent& endHex) { Arrive(unit, endHex); });
}

void EnemyHexFightSystem::Arrive(PeopleComponent& unit, HexComponent& endHex) {
    if (unit.hexType == endHex.hexType) {
        ++endHex.currentPeopleCount;
    } else {
        // Five units reaching a hostile cell of 3 take it with the third and leave it at 2 with
        // the last two, if nothing else changes the count. A cell already at 0 drops to -1 and
        // falls to the first unit, so the count is set back to 0.
        --endHex.currentPeopleCount;
        if (endHex.currentPeopleCount < 1) {
            endHex.currentPeopleCount = 0;
            endHex.hexType = unit.hexType;
            // The start cell is held weakly and may be gone by the time the unit lands; the colour
            // change then gets no origin.
            HexComponent* from = unit.startHex.Get();
            endHex.SetHexColor(OwnerColor(unit.hexType), from != nullptr ? from->transform() : nullptr);
            if (endHex.border != nullptr) {
                endHex.border->SetActive(false);
            }
            endHex.SetModel();
            if (endHex.fightFX != nullptr) {
                endHex.fightFX->Play();
            }
            // The new owner and count are in place before the dispatch, so a listener it calls
            // sees the board after the capture.
            winFailCheckSignal->Dispatch();
            if (HexSystem* production = hexSystem.Get()) {
                production->RefreshHexData(&endHex);
            }
        }
    }
    fight::ShowCount(endHex);
}
