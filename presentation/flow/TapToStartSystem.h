#pragma once
// The start screen of every level. The level is shown from the camera's scene position with a "tap to start"
// prompt; from the second level on the upgrade panel slides in at once. A tap on the start area hides the
// prompt, the area and the panel, and glides the camera target to GameConfig::gameCameraPos while the lens
// zooms to cameraOrtographicSize, both over kGlideSeconds (with a LevelFraming, from and to the views fitted
// to the board). When the glide ends the level runs: gameStart turns true (production, the opponents and the
// navigation camera wait for it), the buy-cell button appears, the gem counter is refreshed, and on the third
// level a tutorial waiting for it moves on to its navigation steps.
//
// The prompt sits above the upgrade panel when the panel slides in, so the panel never hides it; while both
// wait for the tap it stays there, also after the window has turned (a landscape layout docks the panel
// beside the prompt and puts both back when the window turns upright again).
//
// When the window is resized or turned before the level runs, the views are fitted anew for the new shape:
// while the prompt waits the camera shows the new opening view at once, and a glide under way goes on
// towards the new play view in the time it has left. Once the level runs the navigation camera follows the
// screen.
//
// The intro runs at most once per scene: the start area is hidden on the first tap and nothing resets
// gameStart (a new attempt reloads the scene and brings a new GameData).
#include "engine/camera_rig/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Button.h"
#include "framework/GameSystem.h"
#include "model/GameSignals.h"
#include "presentation/flow/LevelFraming.h"

class UpgradePlayerWindowComponent;

class TapToStartSystem final : public Vantor::GameSystem {
    ENGINE_OBJECT(TapToStartSystem, Vantor::GameSystem)

  public:
    static constexpr float kGlideSeconds = 0.6f;
    // PlayerData::level of the level whose start moves the tutorial on to its navigation steps.
    static constexpr std::int32_t kNavigationTutorialLevel = 2;
    // Canvas units between the upgrade panel's top and the prompt.
    static constexpr float kPromptGap = 30.0f;

    // Scene references (each may be left out; what is missing is skipped).
    UpgradePlayerWindowComponent* upgradeWindow = nullptr;
    engine::GameObject* buyHexButton = nullptr;
    engine::GameObject* tapToStart = nullptr;
    engine::Button* startGameButton = nullptr;
    engine::Transform* cameraTarget = nullptr;
    engine::VirtualCamera* vCam = nullptr;
    // Orthographic size of the playing view.
    float cameraOrtographicSize = 32.0f;
    // When set (and fitting), the opening and the play view come from the board instead of the camera's
    // scene position, GameConfig::gameCameraPos and cameraOrtographicSize.
    LevelFraming* framing = nullptr;

    // Taken from the signal hub in OnInit.
    AddGemSignal* addGemSignal = nullptr;
    TutorSignal* tutorSignal = nullptr;

    void OnInit() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The start area's click handler.
    void MoveCameraToStartPoint();

    void Describe(engine::Fields& f) override;

  private:
    // The end of the glide: the level runs.
    void StartPlay();
    // Moves the prompt up so that it stays visible above the upgrade panel once the panel is in, where the
    // two share columns of the screen (beside a docked panel the prompt stays where it is).
    void LiftPromptAbovePanel();
    // Fits the views to the current screen and, while the prompt waits, shows the opening view.
    void FitViews();
    // After a change of the screen's shape: the views for the new shape, and a glide under way retargeted.
    void RefitToScreen();
    // The camera's glide to the play view over `seconds`; the level runs at its end.
    void Glide(float seconds);

    engine::WeakRef<engine::Button> subscribedButton_;
    engine::Vec3 playTarget_{0.0f};
    float playSize_ = 0.0f;
    // The screen the views were fitted for.
    engine::ScreenSize fitted_;
    bool tapped_ = false;
    // Game time at which the glide started.
    float glideStart_ = 0.0f;
};
