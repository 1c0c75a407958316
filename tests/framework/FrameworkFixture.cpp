/*
 * Sets up and tears down the process-wide state the framework tests rely on: the active scene, the
 * log sink, the trace and the process state. Helpers then build objects in the fixture's own
 * scene, from single objects up to a bootstrap with its installers. The destructor empties the
 * scene before it puts the earlier sink and scene back.
 */
#include "FrameworkFixture.h"

#include "TestSystems.h"
#include "engine/runtime/ProcessState.h"
#include "engine/scene_io/SceneManager.h"
#include "framework/BootstrapAccess.h"
#include "framework/GameStateInstaller.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerDataInstaller.h"

namespace framework_test {

FrameworkFixture::FrameworkFixture() : previousScene_(nullptr) {
    // A std::logic_error here is taken to mean that no scene was active, and the destructor then
    // restores null.
    try {
        previousScene_ = engine::Scene::Active();
    } catch (const std::logic_error&) {
        previousScene_ = nullptr;
    }
    engine::Scene::SetActive(&scene);
    Trace().clear();
    engine::ProcessState::Reset();
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
        log_.emplace_back(level, std::string(line));
    });
    // A requested scene load is carried out only when a frame reaches this phase, so a test has to
    // run a frame to see it.
    loop.AddHook(engine::FramePhase::SceneLoad, [this] { engine::SceneManager::ProcessPendingLoad(scene); });
}

FrameworkFixture::~FrameworkFixture() {
    // Objects go while this scene is still active and the sink still writes to log_, so anything
    // logged during teardown has a live target. The sink captures this and must be replaced before
    // the members are destroyed.
    scene.Clear(true);
    scene.CollectGarbage();
    engine::ProcessState::Reset();
    engine::Log::SetSink(previousSink_);
    engine::Scene::SetActive(previousScene_);
}

engine::GameObject* FrameworkFixture::Make(const std::string& name, engine::GameObject* parent) {
    return scene.CreateGameObject(name, parent != nullptr ? parent->transform() : nullptr);
}

Vantor::Bootstrap* FrameworkFixture::MakeFramework(std::vector<Vantor::GameStateID> launch,
                                                   bool withPlayerData) {
    engine::GameObject* game = Make("Game");
    auto* bootstrap = game->AddComponent<Vantor::Bootstrap>();
    // The bootstrap gets a pointer to the fixture's own config, so tests can compare addresses or
    // edit it afterwards.
    Vantor::BootstrapAccess::SetConfig(*bootstrap, &config);
    auto* states = game->AddComponent<Vantor::GameStateInstaller>();
    states->useArray = true;
    states->gameStatesOrder = std::move(launch);
    if (withPlayerData) {
        game->AddComponent<Vantor::PlayerDataInstaller>();
    }
    game->AddComponent<Vantor::InjectionsInstaller>();
    return bootstrap;
}

engine::GameObject* FrameworkFixture::MakeState(const std::string& name, Vantor::GameStateID id,
                                                engine::GameObject* parent) {
    engine::GameObject* go = Make(name, parent);
    go->AddComponent<Vantor::GameStateComponent>()->id = id;
    return go;
}

std::vector<std::string> FrameworkFixture::Logged(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, line] : log_) {
        if (l == level) {
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace framework_test
