/*
 * Moves the player's tutorState through the steps and keeps the scene in line with it. OnInit
 * hooks two entries: the start tap runs InitTutor, which shows the current step, and TutorSignal
 * runs NextStep, which leaves that step, advances, shows the new one and saves. Both end in
 * SetAnimationState, which starts the matching hand after a delay. MoveCamera records when its
 * glide ends and for which screen, and OnUpdate uses that record to redirect the glide when the
 * screen changes.
 */
#include "presentation/flow/TutorialSystem.h"

#include "board/LevelComponent.h"
#include "engine/core/Fields.h"
#include "engine/gfx/Screen.h"
#include "engine/loop/Time.h"
#include "engine/signals/Signals.h"
#include "engine/tween/TweenManager.h"
#include "framework/Bootstrap.h"
#include "model/AnalyticsEvents.h"
#include "presentation/flow/CameraGlide.h"

VANTOR_REGISTER_SYSTEM(TutorialSystem)

void TutorialSystem::Describe(engine::Fields& f) {
    GameSystem::Describe(f);
    f.Field("tutorialSteps", tutorialSteps);
    f.Field("vCam", vCam);
    f.Field("cameraTarget", cameraTarget);
    f.Field("tapToStartButton", tapToStartButton);
    f.Field("installHex", installHex);
    f.Field("attackHex", attackHex);
    f.Field("installHexButton", installHexButton);
    f.Field("framing", framing);
}

void TutorialSystem::OnInit() {
    tutorSignal = &engine::Signals::Get<TutorSignal>();
    tutorSignal->AddListener(this, &TutorialSystem::NextStep);
    if (tapToStartButton != nullptr) {
        tapToStartButton->onClick.AddListener(this, &TutorialSystem::InitTutor);
        // Held weakly because the button may be destroyed before this system; OnDestroy then has
        // nothing to unsubscribe from.
        subscribedButton_ = tapToStartButton;
    }
}

void TutorialSystem::OnDestroy() {
    if (tutorSignal != nullptr) {
        tutorSignal->RemoveListener(this, &TutorialSystem::NextStep);
    }
    if (engine::Button* button = subscribedButton_.Get()) {
        button->onClick.RemoveListener(this, &TutorialSystem::InitTutor);
    }
    subscribedButton_ = nullptr;
}

bool TutorialSystem::ShowsHints(const PlayerData& progress) {
    // The stored tutorState does not matter on the first level, since InitTutor resets it there.
    if (progress.level == 0) {
        return true;
    }
    // waitingLevel_3 moves on to the navigation steps when the third level starts.
    return progress.tutorState != ETutorState::endTutorial &&
           (progress.tutorState != ETutorState::waitingLevel_3 || progress.level == 2);
}

TutorStep* TutorialSystem::Entry(ETutorState state) {
    const auto index = static_cast<std::size_t>(state);
    // A state past the end of the table gives null, which Show and NextStep accept as a step
    // without objects.
    return index < tutorialSteps.size() ? &tutorialSteps[index] : nullptr;
}

void TutorialSystem::Show(TutorStep* entry) {
    if (entry == nullptr) {
        return;
    }
    for (engine::GameObject* object : entry->activateObjects) {
        if (object != nullptr) {
            object->SetActive(true);
        }
    }
    // Hiding runs second, so an object listed in both lists ends up hidden.
    for (engine::GameObject* object : entry->deactivateObjects) {
        if (object != nullptr) {
            object->SetActive(false);
        }
    }
}

void TutorialSystem::InitTutor() {
    if (player->level == 0) {
        player->tutorState = ETutorState::installHex;
    }
    Show(Entry(player->tutorState));
    SetAnimationState();
}

void TutorialSystem::NextStep() {
    const ETutorState leaving = player->tutorState;
    if (leaving >= ETutorState::endTutorial) {
        // The tutorial is over; no step lies beyond the last.
        return;
    }
    // Only activateObjects are undone here. What the step hid through deactivateObjects stays
    // hidden unless a later entry activates it.
    if (TutorStep* entry = Entry(leaving)) {
        for (engine::GameObject* object : entry->activateObjects) {
            if (object != nullptr) {
                object->SetActive(false);
            }
        }
    }
    // Sent while `leaving` still names the finished step; the state advances on the next line.
    AnalyticsEvents::Send(AnalyticsEvents::TutorialStepLeft(leaving));
    player->tutorState = static_cast<ETutorState>(static_cast<std::int32_t>(leaving) + 1);
    if (player->tutorState == ETutorState::endTutorial) {
        AnalyticsEvents::Send(AnalyticsEvents::kTutorialCompleted);
    }
    Show(Entry(player->tutorState));
    if (player->tutorState == ETutorState::attack) {
        MoveCamera(kCameraSeconds);
    }
    if (Vantor::Bootstrap* bootstrap = Vantor::Bootstrap::Instance()) {
        // Saving follows the advance, so the stored progress already names the new step.
        bootstrap->SaveGame();
    }
    SetAnimationState();
}

void TutorialSystem::OnUpdate() {
    // A turn of the screen mid-glide: on to the new shape's play view, ending when the old glide would have.
    const float left = glideEnds_ - engine::Time::GameTime();
    // With a 0.6 s glide begun at 10.0 and a turn at 10.2, `left` is 0.4, so the replacement glide
    // still ends at 10.6.
    if (left > 0.0f && engine::Screen::Size() != glideScreen_) {
        if (cameraTarget != nullptr) {
            // The old tweens must go first, or they would pull the target and the lens against the
            // new glide.
            engine::TweenManager::Instance().KillTweensOf(cameraTarget);
        }
        if (vCam != nullptr) {
            engine::TweenManager::Instance().KillTweensOf(vCam);
        }
        MoveCamera(left);
    }
}

void TutorialSystem::MoveCamera(float seconds) {
    glideEnds_ = engine::Time::GameTime() + seconds;
    // Recording the new size also stops OnUpdate from restarting the glide on every following
    // frame.
    glideScreen_ = engine::Screen::Size();
    // These defaults stand when there is no framing or camera target, or when Fit returns no
    // frame.
    engine::Vec3 target = config->gameCameraPos;
    float size = kAttackCameraSize;
    if (framing != nullptr && cameraTarget != nullptr) {
        if (const std::optional<LevelFrame> frame =
                framing->Fit(game->hexs, cameraTarget->Position().y, TutorialSystem::ShowsHints(*player))) {
            target = frame->play.target;
            size = frame->play.size;
        }
    }
    CameraGlide::Start(cameraTarget, vCam, target, size, seconds);
}

void TutorialSystem::SetAnimationState() {
    if (installHex != nullptr) {
        installHex->StopAnimation();
    }
    if (attackHex != nullptr) {
        attackHex->StopAnimation();
    }
    // The state is read when the wait ends, not when it is queued, so a step that changed
    // meanwhile gets its own hand or none. The level is looked up just as late, because it may be
    // gone by then.
    engine::StartRoutine(this, engine::Routine().WaitRealtime(kHandDelaySeconds).Then([this] {
        const LevelComponent* level = game->level.Get();
        if (level == nullptr) {
            return;
        }
        if (player->tutorState == ETutorState::installHex && installHex != nullptr) {
            installHex->StartAnimation(installHexButton, level->instalHexTutor);
        }
        if (player->tutorState == ETutorState::attack && attackHex != nullptr) {
            attackHex->StartAnimation(level->startAttackHextTutor, level->attackHexTutor);
        }
    }));
}
