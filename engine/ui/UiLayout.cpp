#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<GameObject*> UiObjectsInDrawOrder(const Canvas& canvas) {
    std::vector<GameObject*> out;
    canvas.gameObject()->Walk([&](GameObject* go) {
        if (!go->IsAlive() || !go->ActiveInHierarchy()) {
            return false;
        }
        out.push_back(go);
        return true;
    });
    return out;
}

namespace {

// Walks a canvas's objects in draw order, parents before children, and hands each element the rectangle its
// parent gives it, worked out once per object instead of once per descendant.
class TopDown {
  public:
    // The rectangle `go`'s parent gives it; null when the parent is outside the walk (the canvas's object),
    // which the element works out itself.
    const UiRect* ParentRectOf(const GameObject* go) {
        while (!given_.empty() && given_.back().object != go->Parent()) {
            given_.pop_back();
        }
        return given_.empty() ? nullptr : &given_.back().rect;
    }
    // After ParentRectOf(go): what `go` gives its children. Moves the list, so a pointer from ParentRectOf is
    // not good after it.
    void Gives(const GameObject* go, const UiRect& rect) { given_.push_back(Given{go, rect}); }

    // What `go` gives its children, knowing what it was given (see RectTransform::ParentLocalRect).
    // `belowCanvas`: `go` is below the object of a root canvas, so a canvas on it is not a root one.
    static UiRect RectGivenBy(const GameObject* go, const RectTransform* rect, const UiRect* parent,
                              bool belowCanvas) {
        if (belowCanvas) {
            return rect != nullptr ? rect->LocalRectBelowCanvas(*parent) : UiRect{};
        }
        if (rect != nullptr) {
            return parent != nullptr ? rect->LocalRectWithin(*parent) : rect->LocalRect();
        }
        if (const auto* canvas = go->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
            return canvas->ContentRect();
        }
        return UiRect{};
    }

    // Whether every object of `canvas`'s walk but its first is below a root canvas's object: the first
    // carries a live canvas. Only then may the passes skip looking for a canvas on the others.
    static bool WalkBelowCanvas(const Canvas& canvas) {
        return canvas.gameObject()->GetComponent<Canvas>() != nullptr;
    }

  private:
    struct Given {
        const GameObject* object;
        UiRect rect;
    };
    std::vector<Given> given_;
};

}  // namespace

void UpdateUiLayout(Scene& scene) {
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        canvas->ApplyScreen();
        TopDown walk;
        const GameObject* top = canvas->gameObject();
        const bool nested = TopDown::WalkBelowCanvas(*canvas);
        for (GameObject* go : UiObjectsInDrawOrder(*canvas)) {
            const UiRect* parent = walk.ParentRectOf(go);
            const auto* rect = go->GetComponent<RectTransform>();
            // Every object after the first has its parent in the walk, so `parent` is set.
            const bool belowCanvas = nested && go != top && parent != nullptr;
            if (rect != nullptr) {
                if (belowCanvas) {
                    rect->UpdateLayoutBelowCanvas(*parent);
                } else if (parent != nullptr) {
                    rect->UpdateLayoutWithin(*parent);
                } else {
                    rect->UpdateLayout();
                }
            }
            walk.Gives(go, TopDown::RectGivenBy(go, rect, parent, belowCanvas));
        }
    }
}

std::vector<Image*> ui_detail::RaycastLaidOut(Scene& scene, Vec2 screenPoint) {
    std::vector<Image*> hits;
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        TopDown walk;
        const GameObject* top = canvas->gameObject();
        const bool nested = TopDown::WalkBelowCanvas(*canvas);
        for (GameObject* go : UiObjectsInDrawOrder(*canvas)) {
            const UiRect* given = walk.ParentRectOf(go);
            const auto* rect = go->GetComponent<RectTransform>();
            // A copy: the next line may move the walk's list.
            const UiRect parentRect = given != nullptr ? *given : UiRect{};
            const UiRect* parent = given != nullptr ? &parentRect : nullptr;
            const bool belowCanvas = nested && go != top && parent != nullptr;
            walk.Gives(go, TopDown::RectGivenBy(go, rect, parent, belowCanvas));
            if (rect == nullptr) {
                continue;
            }
            for (const auto& component : go->Components()) {
                if (!component->IsAlive()) {
                    continue;
                }
                auto* image = detail::ComponentAs<Image>(component.get());
                if (image != nullptr && image->Enabled() && image->raycastTarget &&
                    (belowCanvas         ? rect->BoundsOnScreenBelowCanvas(*parent)
                     : parent != nullptr ? rect->BoundsOnScreenWithin(*parent)
                                         : rect->BoundsOnScreen())
                        .Contains(screenPoint)) {
                    hits.push_back(image);
                }
            }
        }
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::vector<Image*> RaycastUi(Scene& scene, Vec2 screenPoint) {
    UpdateUiLayout(scene);
    return ui_detail::RaycastLaidOut(scene, screenPoint);
}

bool IsPointerOverUi(Scene& scene, Vec2 screenPoint) {
    return !RaycastUi(scene, screenPoint).empty();
}

}  // namespace engine
