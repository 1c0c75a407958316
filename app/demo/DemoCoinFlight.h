#pragma once
// The coin flight of the money counter, shown: every `interval` seconds of game time a coin flies from the
// next of `spawnPoints` (world points, in turn) to the money panel and the money counts up by `amount` when
// it lands (RefreshMoneySignal with animate). After `coinsPerRound` coins the same sum is spent again without
// a flight, so running the demonstration leaves the player's money as it was.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hexhold::demo {

class DemoCoinFlight : public engine::Component {
    ENGINE_OBJECT(DemoCoinFlight, engine::Component)

  public:
    std::vector<engine::Vec3> spawnPoints;
    float interval = 0.8f;
    float amount = 25.0f;
    std::int32_t coinsPerRound = 4;

    void Describe(engine::Fields& fields) override;
    void Start() override;

  private:
    void Next();
    std::int32_t sent_ = 0;
};

}  // namespace hexhold::demo
