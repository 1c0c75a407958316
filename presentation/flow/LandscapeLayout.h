#pragma once
// Where a UI element goes on a screen wider than it is tall. The scene lays the canvas out for a phone held
// upright; a few elements need another place in a landscape window (the upgrade panel docks to the right so
// the board keeps the rest of the screen, the start prompt sits under the board). The layout the element was
// loaded with is the upright one; this component keeps it and puts the element in whichever of the two fits
// the screen: on creation (before the panel takes its resting place from the anchored position and the views
// are fitted around it) and whenever the screen changes shape.
//
// On an element with a GameWindow the landscape anchored position is where the panel rests while shown and
// `landscapeHidePosition` where it waits out of sight; a change of shape stops its slide and puts it where
// its state says.
//
// With `whileShown` set the landscape layout holds only while that panel is shown: the start prompt moves
// beside the docked upgrade panel, and stays centred on a level that brings no panel. Whoever shows or hides
// the panel and needs the new place at once calls Apply.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GameWindow;

namespace engine {
class RectTransform;
}

class LandscapeLayout final : public engine::Component {
    ENGINE_OBJECT(LandscapeLayout, engine::Component)

  public:
    engine::Vec2 landscapeAnchorMin{0.5f, 0.5f};
    engine::Vec2 landscapeAnchorMax{0.5f, 0.5f};
    engine::Vec2 landscapePivot{0.5f, 0.5f};
    engine::Vec2 landscapePosition{0.0f};
    engine::Vec2 landscapeSize{100.0f, 100.0f};
    engine::Vec3 landscapeHidePosition{0.0f};
    GameWindow* whileShown = nullptr;

    // Whether the landscape layout is the one in use.
    bool Landscape() const { return landscape_; }
    // Puts the element in the layout for the current screen, if it is not in it already.
    void Apply();

    void Awake() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

  private:
    struct Placement {
        engine::Vec2 anchorMin;
        engine::Vec2 anchorMax;
        engine::Vec2 pivot;
        engine::Vec2 position;
        engine::Vec2 size;
        engine::Vec3 hidePosition;
    };
    void Place(engine::RectTransform& rect, const Placement& placement);

    bool captured_ = false;
    bool landscape_ = false;
    Placement upright_{};
};
