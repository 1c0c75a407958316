#pragma once
// Leads a first-time player through the game in eight steps (ETutorState, stored in PlayerData::tutorState):
// on the first level placing a bought cell and attacking, then waiting for the third level, where panning,
// zooming in and zooming out follow, and then never again.
//
// The tutorial does not watch the game: the systems that see a step's goal reached dispatch TutorSignal,
// and NextStep moves on by one, tracks "tutorial_step<s + 1>_<name>" (and "tutorial_completed" at the end),
// swaps the two steps' scene objects and saves. The tap that starts a level (InitTutor) shows the current
// step's objects; the first level always starts the tutorial over. One second of real time after every step
// change the step's hand starts, if it has one: the placing hand from the buy button to the level's
// instalHexTutor, the attack hand from startAttackHextTutor to attackHexTutor. The attack step also glides
// the camera back to the play position at size kAttackCameraSize, so the hand's points are projected from
// where the camera ends up; a turn of the screen during that glide sends it on to the new shape's play view.
//
// Which features each step unlocks is checked where the feature lives (production, opponents, attack,
// navigation).
#include <vector>

#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Screen.h"
#include "engine/loop/Routines.h"
#include "engine/ui/Button.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"
#include "presentation/flow/LevelFraming.h"
#include "presentation/flow/TutorStep.h"
#include "presentation/flow/TutorialHand.h"

class TutorialSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(TutorialSystem, Vantor::GameSystem)

  public:
    static constexpr float kAttackCameraSize = 30.0f;
    static constexpr float kCameraSeconds = 0.6f;
    static constexpr double kHandDelaySeconds = 1.0;

    // One entry per step, indexed by the step's number (eight entries).
    std::vector<TutorStep> tutorialSteps;
    engine::VirtualCamera* vCam = nullptr;
    engine::Transform* cameraTarget = nullptr;
    engine::Button* tapToStartButton = nullptr;
    InstallHexTutorialHand* installHex = nullptr;
    AttackHexTutorHand* attackHex = nullptr;
    engine::Transform* installHexButton = nullptr;
    // When set (and fitting), the attack step's glide goes back to the play view fitted to the board.
    LevelFraming* framing = nullptr;

    TutorSignal* tutorSignal = nullptr;

    void OnInit() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The start tap: the step of this level begins (on the first level, the first step).
    void InitTutor();
    // The TutorSignal listener: the next step.
    void NextStep();

    void Describe(engine::Fields& f) override;

    // Whether the tutorial shows its hints on the level this progress starts: the first level always
    // (it starts the tutorial over), and any later level whose start finds the tutorial unfinished.
    static bool ShowsHints(const PlayerData& progress);

  private:
    // Hides both hands now and starts the current step's hand kHandDelaySeconds later.
    void SetAnimationState();
    // Glides the camera to the play view over `seconds`.
    void MoveCamera(float seconds);
    // The step's entry; null when the table has none for it.
    TutorStep* Entry(ETutorState state);
    void Show(TutorStep* entry);

    engine::WeakRef<engine::Button> subscribedButton_;
    // Game time at which the camera's glide ends, and the screen it glides for.
    float glideEnds_ = 0.0f;
    engine::ScreenSize glideScreen_;
};
