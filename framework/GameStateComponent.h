#pragma once
// Declares one game state in the scene. Its systems are the active game systems at and below its object:
// depth-first, children in hierarchy order; an inactive object hides itself and its whole subtree; an object
// contributes its first system component only. The walk does not stop at nested state components, so a
// system below a nested state belongs to both states.
//
// A state may borrow the systems of other states (by id), before and after its own, when
// useAdditionalStates is on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/GameState.h"
#include "framework/GameStateID.h"
#include "framework/IGameSystem.h"

namespace Vantor {

class GameStateComponent : public engine::Component {
    ENGINE_OBJECT(GameStateComponent, engine::Component)

  public:
    GameStateID id = GameStateID::Loading;
    bool useAdditionalStates = false;
    std::vector<GameStateID> additionalStatesInTheBegining;
    std::vector<GameStateID> additionalStatesInTheEnd;
    // Class names of the collected systems, for inspection.
    std::vector<std::string> systemNames;

    GameStateID ID() const { return id; }
    bool UseAdditionalStates() const { return useAdditionalStates; }
    const std::vector<GameStateID>& AdditionalStatesInTheBegining() const {
        return additionalStatesInTheBegining;
    }
    const std::vector<GameStateID>& AdditionalStatesInTheEnd() const { return additionalStatesInTheEnd; }

    // Collects the systems, builds a new state, caches it and fills systemNames.
    std::shared_ptr<GameState> CreateState();
    // The cached state, built on first use.
    std::shared_ptr<GameState> GetState();

    static void GetSystemsRecursively(std::vector<IGameSystem*>& systems, engine::Transform* transform);

    void Describe(engine::Fields& f) override;

  private:
    std::shared_ptr<GameState> state_;
};

}  // namespace Vantor
