#pragma once
// A headless frame loop over one scene, an in-memory preference store, captured log lines and clean signal,
// service and screen state for every test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/store/MemoryStore.h"
#include "framework/Bootstrap.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateID.h"
#include "framework/Store.h"
#include "model/GameConfig.h"

namespace framework_test {

class FrameworkFixture : public ::testing::Test {
  protected:
    FrameworkFixture();
    ~FrameworkFixture() override;

    void Frame(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        loop.RunFrame();
    }

    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr);
    // Inside a BuildScope: an object "Game" with the bootstrap (pointing at `config`) and the state,
    // player-data and injection installers, launching `launch`.
    Vantor::Bootstrap* MakeFramework(std::vector<Vantor::GameStateID> launch, bool withPlayerData = true);
    // An object carrying a state component.
    engine::GameObject* MakeState(const std::string& name, Vantor::GameStateID id,
                                  engine::GameObject* parent = nullptr);
    template <class T>
    T* MakeSystem(const std::string& name, engine::GameObject* parent) {
        return Make(name, parent)->AddComponent<T>();
    }
    // Log lines of this level, in order.
    std::vector<std::string> Logged(engine::LogLevel level) const;

    engine::SimulatedClock clock;
    engine::Scene scene;
    engine::FrameLoop loop{clock};
    engine::MemoryStore store;
    GameConfig config;

  private:
    engine::Scene* previousScene_;
    Vantor::Tools::Store::Scope storeScope_{store};
    engine::Log::Sink previousSink_;
    std::vector<std::pair<engine::LogLevel, std::string>> log_;
};

}  // namespace framework_test
