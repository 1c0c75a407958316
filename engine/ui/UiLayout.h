#pragma once
// Whole-scene UI passes: layout, draw order and hit testing. Draw order is back to front: canvases by
// Canvas::InDrawOrder, and inside a canvas parents before children and earlier siblings (with their subtrees)
// before later ones, so the last element drawn at a point is the topmost there. Inactive objects take no
// part.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class Scene;

// Places every active canvas for the current screen and lays out its elements top-down. The frame loop runs
// it before the UI events, and UpdateUiLayoutIfChanged before drawing, so Transforms under canvases are
// current.
void UpdateUiLayout(Scene& scene);
// UpdateUiLayout when anything its last pass over this scene read may have changed since: the screen and
// its safe area, the scene's objects and components, the canvases (their settings, activity and order),
// the activity of the objects under them, the rectangles' anchors, pivots and sizes, or an anchored
// position loaded or copied in. Otherwise that pass would place everything where it is: the canvases are
// only placed on the screen again. The frame loop lays out before the UI events and again before drawing,
// and most frames change nothing of the UI in between.
void UpdateUiLayoutIfChanged(Scene& scene);

// The canvas's object and its active descendants, back to front.
std::vector<GameObject*> UiObjectsInDrawOrder(const Canvas& canvas);

// Raycast-target images (enabled, with a RectTransform) whose screen rectangle contains `screenPoint`
// (pixels, bottom-left origin), topmost first. Lays the UI out first.
std::vector<Image*> RaycastUi(Scene& scene, Vec2 screenPoint);
bool IsPointerOverUi(Scene& scene, Vec2 screenPoint);

namespace ui_detail {
// RaycastUi without the layout pass, for callers that just ran it.
std::vector<Image*> RaycastLaidOut(Scene& scene, Vec2 screenPoint);
}  // namespace ui_detail

}  // namespace engine
