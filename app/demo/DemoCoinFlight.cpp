/*
 * Drives the money signal from a timer that re-arms itself: Start schedules the first Next, and
 * Next dispatches one change, advances sent_ and schedules its own successor.
 */
#include "app/demo/DemoCoinFlight.h"

#include "engine/core/Fields.h"
#include "engine/loop/Routines.h"
#include "engine/signals/Signals.h"
#include "model/GameSignals.h"

namespace hexhold::demo {

ENGINE_REGISTER(DemoCoinFlight)

void DemoCoinFlight::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Field("spawnPoints", spawnPoints);
    fields.Field("interval", interval);
    fields.Field("amount", amount);
    fields.Field("coinsPerRound", coinsPerRound);
}

void DemoCoinFlight::Start() {
    engine::StartRoutine(this, engine::Routine().WaitSeconds(interval).Then([this] { Next(); }));
}

void DemoCoinFlight::Next() {
    auto& money = engine::Signals::Get<RefreshMoneySignal>();
    const std::int32_t round = coinsPerRound > 0 ? coinsPerRound : 1;
    // A round is coinsPerRound gains and one spending step. With 4 coins of 25, sent_ 0 to 3
    // dispatch 25, sent_ 4 dispatches -100, and sent_ 5 opens the next round.
    if (sent_ % (round + 1) == round) {
        money.Dispatch(-amount * static_cast<float>(round), engine::Vec3(0.0f), false);
    } else if (!spawnPoints.empty()) {
        const auto at = static_cast<std::size_t>(sent_) % spawnPoints.size();
        money.Dispatch(amount, spawnPoints[at], true);
    }
    ++sent_;
    engine::StartRoutine(this, engine::Routine().WaitSeconds(interval).Then([this] { Next(); }));
}

}  // namespace hexhold::demo
