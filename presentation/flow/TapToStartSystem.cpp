#include "presentation/flow/TapToStartSystem.h"

#include "economy/UpgradePlayerWindowComponent.h"
#include "engine/core/Fields.h"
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
    if (framing != nullptr && cameraTarget != nullptr) {
        if (const std::optional<LevelFrame> frame =
                framing->Fit(game->hexs, cameraTarget->Position().y, TutorialSystem::ShowsHints(*player))) {
            cameraTarget->SetPosition(frame->opening.target);
            if (vCam != nullptr) {
                vCam->SetOrthographicSize(frame->opening.size);
            }
            playTarget_ = frame->play.target;
            playSize_ = frame->play.size;
        }
    }
}

void TapToStartSystem::OnUpdate() {
    if (upgradeWindow != nullptr && upgradeWindow->show && tapToStart != nullptr &&
        tapToStart->ActiveSelf()) {
        LiftPromptAbovePanel();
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
    const engine::WeakRef<TapToStartSystem> self(this);
    auto startPlay = [self] {
        if (TapToStartSystem* system = self.Get()) {
            system->StartPlay();
        }
    };
    if (std::optional<engine::Tween> glide =
            CameraGlide::Start(cameraTarget, vCam, playTarget_, playSize_, kGlideSeconds)) {
        glide->OnComplete(startPlay);
    } else {
        // Without a target to move the level still starts when the glide would have ended.
        engine::TweenManager::Instance()
            .Float(0.0f, 1.0f, kGlideSeconds, [](float) {})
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
