#pragma once
// A panel that slides in and out. ShowWindow slides it to `showPosition` over `showAndHideTime` and then
// shakes it vertically once (a punch of kPunch over kPunchSeconds that comes back to rest); HideWindow slides
// it to `hidePosition`. Either first stops what still moves the panel, so a hide right after a show turns the
// slide round where it is and the shake never plays. Showing a shown panel or hiding a hidden one does
// nothing.
//
// Positions are the panel's anchored position (x, y; z unused), so they keep their meaning on every screen
// shape.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

class GameWindow : public engine::Component {
    ENGINE_OBJECT(GameWindow, engine::Component)

  public:
    static constexpr float kPunchSeconds = 0.3f;
    static constexpr float kPunch = 50.0f;

    engine::RectTransform* rect = nullptr;
    engine::Vec3 showPosition{0.0f};
    engine::Vec3 hidePosition{0.0f};
    float showAndHideTime = 0.3f;
    // Shown or showing.
    bool show = false;

    void ShowWindow();
    virtual void HideWindow();

    void Describe(engine::Fields& f) override;

  protected:
    void SlideTo(engine::Vec3 position, bool punchAtTheEnd);
};
