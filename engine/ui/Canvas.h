#pragma once
// The root of a screen-space user interface. The canvas covers the whole screen; its units are reference
// pixels of a 1080 x 1920 portrait layout, scaled to the real screen by ScaleFactor():
//     scale = 2 ^ lerp(log2(screenWidth / refWidth), log2(screenHeight / refHeight), matchWidthOrHeight)
// 0 matches the width (a layout as wide as the screen), 1 the height, 0.5 (the default) meets halfway, so
// the same layout stays usable on a landscape desktop window and on a tall phone alike.
// The canvas drives its own Transform: placed at the screen centre in pixels, scaled by ScaleFactor(), so the
// world position of every element below it is its position on screen in pixels (origin bottom-left). Keep
// canvases at the scene root (or under unscaled, unrotated parents).
// A canvas that fits the safe area (fitSafeArea) lays its children out inside Screen::SafeArea: anchors and
// stretching refer to that part of the screen, so HUD, buttons and prompts stay clear of a notch or a home
// indicator; the canvas itself still spans the screen.
// Canvases draw in ascending sortOrder, equal orders in hierarchy order; a later one draws on top. A Canvas
// inside another canvas's hierarchy does nothing of its own: it is part of the outer canvas.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Scene;

class Canvas final : public Component {
    ENGINE_OBJECT(Canvas, Component)

  public:
    // The UI layout reads it (see kHookUiLayout).
    static constexpr bool kReadByUiLayout = true;

    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    // Used clamped to [0, 1].
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;
    bool fitSafeArea = false;

    // Screen pixels per canvas unit; 1 when the reference resolution is not a positive size.
    float ScaleFactor() const;
    // The canvas's size in canvas units (the screen divided by the scale).
    Vec2 Size() const;
    // The whole canvas in its own units, centred on its pivot (the screen centre).
    UiRect LocalRect() const;
    // The rectangle the canvas's children are laid out in, in the same units: LocalRect, less the safe area's
    // insets (clamped to the screen) when fitSafeArea is on.
    UiRect ContentRect() const;

    // No ancestor carries a Canvas.
    bool IsRootCanvas() const;
    // The root canvas this object belongs to (itself included); null outside any canvas.
    static Canvas* Of(const GameObject* object);

    // Active, enabled root canvases of `scene`, back to front.
    static std::vector<Canvas*> InDrawOrder(const Scene& scene);

    // Engine-internal: places and scales the canvas's Transform for the current screen (a root canvas only).
    void ApplyScreen();

    void Describe(Fields& fields) override;
    void OnAttach() override;
    void OnDetach() override;
};

}  // namespace engine
