#pragma once
// The layout of a UI element, beside its object's Transform. The rectangle is placed relative to the parent's
// rectangle (the parent's RectTransform, or for a canvas's direct children the canvas's Canvas::ContentRect:
// the whole screen, or its safe area):
//   - anchorMin / anchorMax are fractions of the parent rectangle ((0,0) its bottom-left, (1,1) its
//   top-right);
//     the anchors' span stretches the element with its parent;
//   - sizeDelta is the size beyond that span (with both anchors equal it is simply the size);
//   - pivot is the point, as a fraction of the element's own size, that is positioned (and scaled about);
//   - the anchored position is the pivot's offset from the anchor reference point (the anchors' point at the
//     pivot's fractions).
// Units are canvas units. The element's Transform holds its position: its local position is the pivot
// relative to the parent's pivot, so world positions under a canvas are screen pixels, and moving the
// Transform (a tween, a re-parent keeping the world position) moves the element. When the parent's rectangle
// or the element's anchors change, the layout moves the Transform so that the anchored position stays. A
// parent without a RectTransform (and not a canvas) counts as an empty rectangle at its origin. A new
// element's anchored position is (0, 0), and one written by loading or copying takes effect at the next
// layout, unless the Transform was moved in between (the later move wins).
// Rectangles ignore the element's rotation except as bounds: ScreenRect is the axis-aligned box around the
// transformed corners, and it follows the Transform's scale.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
    ENGINE_OBJECT(RectTransform, Component)

  public:
    // The UI layout reads it (see kHookUiLayout).
    static constexpr bool kReadByUiLayout = true;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // The layout runs first, so these see moves made through the Transform.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 size) { sizeDelta = size; }
    // Anchors and pivot at once, e.g. (0,1),(0,1),(0,1) for the top-left corner.
    void SetAnchors(Vec2 min, Vec2 max, Vec2 pivotPoint);

    // Own size in canvas units (negative when sizeDelta shrinks it below nothing).
    Vec2 Size() const { return LocalRect().size; }
    // The rectangle in the element's own units, relative to its pivot.
    UiRect LocalRect() const;
    // In canvas units, from the canvas's bottom-left corner.
    UiRect Rect() const;
    // On screen, in pixels from the bottom-left corner.
    UiRect ScreenRect() const;
    // The root canvas above (or on) this element; null outside any canvas.
    Canvas* GetCanvas() const;

    // Engine-internal. Layout: brings this element's Transform in line with its parent's rectangle (the
    // parents must be laid out already; UpdateUiLayout goes top-down). BoundsOnScreen: ScreenRect as of the
    // last layout.
    void UpdateLayout() const;
    UiRect BoundsOnScreen() const;
    // The same with the parent's rectangle handed in (what the parent gives its children: its LocalRect, a
    // root canvas's content rectangle, else an empty one), for the passes that walk a canvas top-down and
    // would otherwise work out every ancestor's rectangle again for each element.
    void UpdateLayoutWithin(const UiRect& parent) const;
    UiRect LocalRectWithin(const UiRect& parent) const;
    UiRect BoundsOnScreenWithin(const UiRect& parent) const;
    // The same again for an element below the object of a root canvas: no canvas of its own drives it, so
    // the passes, which know that from their walk, skip looking for one.
    void UpdateLayoutBelowCanvas(const UiRect& parent) const { Place(parent); }
    UiRect LocalRectBelowCanvas(const UiRect& parent) const;
    UiRect BoundsOnScreenBelowCanvas(const UiRect& parent) const {
        return BoundsOfLocal(LocalRectBelowCanvas(parent));
    }
    // Laid out, with no anchored position waiting for the next layout: another layout with the same
    // parent rectangle, anchors and pivot leaves the element where it is.
    bool LayoutSettled() const { return laidOut_ && !pending_; }

    void Describe(Fields& fields) override;
    void OnAttach() override;

  private:
    // Driven by the canvas on the same object.
    Canvas* OwnCanvas() const;
    UiRect ParentLocalRect() const;
    // The anchor reference point relative to the parent's pivot, in the parent's rectangle.
    Vec2 ReferenceOffset(const UiRect& parent) const;
    void Place(const UiRect& parent) const;
    UiRect BoundsOfLocal(const UiRect& local) const;
    // Lays out every ancestor from the canvas down, then this element.
    void LayoutChain() const;

    mutable bool laidOut_ = false;
    mutable Vec2 usedOffset_{0.0f};
    mutable std::uint64_t usedParent_ = 0;
    // An anchored position waiting for the first layout, and the Transform position it was given against.
    mutable bool pending_ = true;
    mutable Vec2 pendingAnchored_{0.0f};
    mutable bool baselineSet_ = false;
    mutable Vec2 pendingBaseline_{0.0f};
};

}  // namespace engine
