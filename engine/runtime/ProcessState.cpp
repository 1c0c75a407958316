#include "engine/runtime/ProcessState.h"

#include "engine/gfx/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/Random.h"
#include "engine/scene_io/Assets.h"
#include "engine/scene_io/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void ProcessState::EndRun() {
    // A load asked for by the last frame must not reach the next run's scene.
    SceneManager::CancelPendingLoad();
    // Tweens and pointer state refer to objects by id; those objects are gone.
    TweenManager::Instance().KillAll();
    UiEventSystem::Shared().Reset();
    Input::Bind(nullptr);
}

void ProcessState::Reset() {
    EndRun();
    // Listeners first: dropping services or assets must not notify anyone.
    Signals::ResetAllForTests();
    Services::Reset();
    Assets::UnloadAll();
    Assets::SetContentRoot("content");
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Screen::SetSafeArea(SafeAreaInsets{});
    Random::Shared() = RandomGenerator();
}

}  // namespace engine
