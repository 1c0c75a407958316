#include "engine/runtime/Runtime.h"

#include "engine/runtime/ProcessState.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/input/Input.h"
#include "engine/loop/Random.h"
#include "engine/nav/NavLoop.h"
#include "engine/physics/PointerEvents.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiLayout.h"

namespace engine {

Runtime::Runtime(Options options) : options_(std::move(options)) {
    IClock* clock = options_.clock;
    if (clock == nullptr) {
        simulated_ = std::make_unique<SimulatedClock>();
        clock = simulated_.get();
    }
    scene_ = std::make_unique<Scene>();
    Scene::SetActive(scene_.get());
    loop_ = std::make_unique<FrameLoop>(*clock);
    if (!options_.contentRoot.empty()) {
        Assets::SetContentRoot(options_.contentRoot);
    }
    Random::InitState(options_.seed);
    InstallSteps();
}

Runtime::~Runtime() {
    // Components may still reach the loop (routines, time) from OnDestroy: the scene goes first.
    scene_->Clear(true);
    scene_->CollectGarbage();
    ProcessState::EndRun();
    loop_.reset();
    if (Scene::Active() == scene_.get()) {
        Scene::SetActive(nullptr);
    }
    scene_.reset();
}

void Runtime::InstallSteps() {
    loop_->AddHook(FramePhase::Input, [this] {
        if (source_ != nullptr) {
            source_->Poll(loop_->Time().realtimeSinceStartup, loop_->Time().frameCount, input_);
        }
        Input::Bind(&input_.BuildFrame());
    });
    loop_->AddHook(FramePhase::Pointer, [this] {
        // UI first: a pointer over a blocking UI element does not reach the colliders below it.
        ProcessUiEvents(*scene_, input_.Current());
        if (const Camera* camera = Camera::Main(*scene_)) {
            ProcessPointerEvents(*scene_, *camera, input_.Current(), PointerOverUi());
        }
    });
    AddNavigationStep(*loop_);
    loop_->AddHook(FramePhase::Tweens, [this] {
        TweenManager::Instance().Step(loop_->Time().deltaTime, loop_->Time().unscaledDeltaTime);
        // Particle bursts step with game time right after the tweens, so headless runs see them too.
        ParticleEffect::StepAll(*scene_, loop_->Time().deltaTime);
    });
    loop_->AddHook(FramePhase::SceneLoad, [this] {
        if (SceneManager::HasPendingLoad()) {
            // Tweens of the old scene must not outlive it, whether or not they named a target.
            TweenManager::Instance().KillAll();
            UiEventSystem::Shared().Reset();
            SceneManager::ProcessPendingLoad(*scene_);
        }
    });
    loop_->AddHook(FramePhase::Render, [this] {
        // Laid out already before the UI events; again only where the frame changed the UI since.
        UpdateUiLayoutIfChanged(*scene_);
        if (render_) {
            render_(*scene_);
        }
    });
}

void Runtime::LoadScene(std::string_view path) {
    SceneManager::LoadSceneNow(*scene_, path);
}

void Runtime::LoadBuildScene(int buildIndex) {
    SceneManager::LoadScene(buildIndex);
    SceneManager::ProcessPendingLoad(*scene_);
}

void Runtime::RunFrame() {
    if (simulated_) {
        simulated_->Advance(options_.simulatedFrameSeconds);
    }
    loop_->RunFrame();
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

void Runtime::Quit() {
    loop_->Quit();
}

}  // namespace engine
