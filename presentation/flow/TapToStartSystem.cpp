#include "presentation/flow/TapToStartSystem.h"

#include <algorithm>
#include "economy/UpgradePlayerWindowComponent.h"

#include "engine/core/Fields.h"
#include "engine/gfx/Screen.h"
#include "engine/loop/Time.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/flow/CameraGlide.h"
#include "presentation/flow/LandscapeLayout.h"
#include "presentation/flow/TutorialSystem.h"

VANTOR_REGISTER_SYSTEM(TapToStartSystem)

void TapToStartSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("upgradeWindow", upgradeWindow);
    f.Field("buyHexButton", buyHexButton);
    f.Field("tapToStart", tapToStart);
    f.Field("startGameButton", startGameButton);
    f.Field("cameraTarget", cameraTarget);
    f.Field("vCam", vCam);
    f.Field("cameraOrtographicSize", cameraOrtographicSize);
    f.Field("framing", framing);
}

void TapToStartSystem::OnInit() {
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    addGemSignal = &engine::Signals::Get<AddGemSignal>();
    if (startGameButton != nullptr) {
        startGameButton->onClick.AddListener(this, &TapToStartSystem::MoveCameraToStartPoint);
        subscribedButton_ = startGameButton;
    }
    addGemSignal->Dispatch(0);
    if (player->level != 0 && upgradeWindow != nullptr) {
        upgradeWindow->ShowWindow();
        // On a landscape screen the prompt moves beside the panel; the views are fitted around its new place.
        if (LandscapeLayout* layout =
                tapToStart != nullptr ? tapToStart->GetComponent<LandscapeLayout>() : nullptr) {
            layout->Apply();
        }
        LiftPromptAbovePanel();
    }
    // The views are fitted once the prompt has its place: the board opens above it.
    playTarget_ = config->gameCameraPos;
    playSize_ = cameraOrtographicSize;
    FitViews();
}

void TapToStartSystem::FitViews() {
    fitted_ = engine::Screen::Size();
    if (framing == nullptr || cameraTarget == nullptr) {
        return;
    }
    if (const std::optional<LevelFrame> frame =
            framing->Fit(game->hexs, cameraTarget->Position().y, TutorialSystem::ShowsHints(*player))) {
        if (!tapped_) {
            cameraTarget->SetPosition(frame->opening.target);
            if (vCam != nullptr) {
                vCam->SetOrthographicSize(frame->opening.size);
            }
        }
        playTarget_ = frame->play.target;
        playSize_ = frame->play.size;
    }
}

void TapToStartSystem::OnUpdate() {
    if (upgradeWindow != nullptr && upgradeWindow->show && tapToStart != nullptr &&
        tapToStart->ActiveSelf()) {
        LiftPromptAbovePanel();
    }
    if (engine::Screen::Size() != fitted_) {
        RefitToScreen();
    }
}

void TapToStartSystem::RefitToScreen() {
    if (game->gameStart) {
        // The level runs: the navigation camera follows the screen from here.
        fitted_ = engine::Screen::Size();
        return;
    }
    if (!tapped_) {
        // The panel and the prompt take their places for the new shape first (their own layouts would
        // only follow later this frame): the board opens around them.
        for (engine::GameObject* element :
             {upgradeWindow != nullptr ? upgradeWindow->gameObject() : nullptr, tapToStart}) {
            if (LandscapeLayout* layout =
                    element != nullptr ? element->GetComponent<LandscapeLayout>() : nullptr) {
                layout->Apply();
            }
        }
        if (upgradeWindow != nullptr && upgradeWindow->show) {
            LiftPromptAbovePanel();
        }
    }
    FitViews();
    if (tapped_ && cameraTarget != nullptr) {
        // Mid-glide: on from where the camera is now to the new play view, ending when the old glide would
        // have.
        engine::TweenManager::Instance().KillTweensOf(cameraTarget);
        if (vCam != nullptr) {
            engine::TweenManager::Instance().KillTweensOf(vCam);
        }
        const float left = std::max(kGlideSeconds - (engine::Time::GameTime() - glideStart_), 0.0f);
        Glide(left);
    }
}

void TapToStartSystem::LiftPromptAbovePanel() {
    engine::RectTransform* panel = upgradeWindow->rect;
    engine::RectTransform* prompt =
        tapToStart != nullptr ? tapToStart->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = engine::Canvas::Of(tapToStart);
    if (panel == nullptr || prompt == nullptr || canvas == nullptr) {
        return;
    }
    const float scale = canvas->ScaleFactor();
    // The panel is still on its way in: where it is once it is in, in screen pixels.
    engine::UiRect rest = panel->ScreenRect();
    rest.min += (engine::Vec2(upgradeWindow->showPosition.x, upgradeWindow->showPosition.y) -
                 panel->AnchoredPosition()) *
                scale;
    const engine::UiRect at = prompt->ScreenRect();
    if (at.Max().x <= rest.min.x || rest.Max().x <= at.min.x) {
        return;
    }
    const float wanted = rest.Max().y + kPromptGap * scale;
    const float bottom = at.min.y;
    if (bottom < wanted) {
        prompt->SetAnchoredPosition(prompt->AnchoredPosition() +
                                    engine::Vec2(0.0f, (wanted - bottom) / scale));
    }
}

void TapToStartSystem::OnDestroy() {
    if (engine::Button* button = subscribedButton_.Get()) {
        button->onClick.RemoveListener(this, &TapToStartSystem::MoveCameraToStartPoint);
    }
    subscribedButton_ = nullptr;
}

void TapToStartSystem::MoveCameraToStartPoint() {
    if (tapToStart != nullptr) {
        tapToStart->SetActive(false);
    }
    if (startGameButton != nullptr) {
        startGameButton->gameObject()->SetActive(false);
    }
    if (upgradeWindow != nullptr) {
        upgradeWindow->HideWindow();
    }
    tapped_ = true;
    glideStart_ = engine::Time::GameTime();
    Glide(kGlideSeconds);
}

void TapToStartSystem::Glide(float seconds) {
    const engine::WeakRef<TapToStartSystem> self(this);
    auto startPlay = [self] {
        if (TapToStartSystem* system = self.Get()) {
            system->StartPlay();
        }
    };
    if (std::optional<engine::Tween> glide =
            CameraGlide::Start(cameraTarget, vCam, playTarget_, playSize_, seconds)) {
        glide->OnComplete(startPlay);
    } else {
        // Without a target to move the level still starts when the glide would have ended.
        engine::TweenManager::Instance()
            .Float(0.0f, 1.0f, seconds, [](float) {})
            .SetTarget(this)
            .OnComplete(startPlay);
    }
}

void TapToStartSystem::StartPlay() {
    game->gameStart = true;
    if (buyHexButton != nullptr) {
        buyHexButton->SetActive(true);
    }
    addGemSignal->Dispatch(0);
    if (player->level == kNavigationTutorialLevel && player->tutorState == ETutorState::waitingLevel_3) {
        tutorSignal->Dispatch();
    }
}
