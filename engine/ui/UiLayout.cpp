#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/gfx/Screen.h"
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

// What the last layout pass of a scene read, kept with the scene. Objects are held by weak reference, so a
// check reads nothing of an object that was destroyed and freed since.
class LayoutInputs {
  public:
    explicit LayoutInputs(Scene& scene) : scene_(scene) {}

    void Begin() {
        known_ = false;
        canvases_.clear();
        objects_.clear();
        drawn_.clear();
    }
    // `go` was walked, with `rect` its RectTransform; the children it stopped at (dead or inactive) count
    // too, since one turning active would be laid out.
    void Walked(GameObject* go, RectTransform* rect) {
        Add(go, rect);
        for (const auto& child : go->Children()) {
            if (!child->IsAlive() || !child->ActiveSelf()) {
                Add(child.get(), nullptr);
            }
        }
    }
    void Drawn(Canvas* canvas) { drawn_.push_back(canvas); }
    void End() {
        for (Canvas* canvas : SceneRegistry<Canvas>::In(&scene_)) {
            canvases_.push_back(CanvasInput{canvas, canvas->IsActiveAndEnabled(), canvas->sortOrder,
                                            canvas->referenceResolution, canvas->matchWidthOrHeight,
                                            canvas->fitSafeArea});
        }
        version_ = scene_.HookVersion(kHookUiLayout);
        width_ = Screen::Width();
        height_ = Screen::Height();
        safeArea_ = Screen::SafeArea();
        known_ = true;
    }

    // Whether another pass would read the same: no RectTransform or Canvas added, removed or moved, the
    // same screen, canvases, activity and rectangles.
    bool Unchanged() const {
        if (!known_ || version_ != scene_.HookVersion(kHookUiLayout) || width_ != Screen::Width() ||
            height_ != Screen::Height() || !(safeArea_ == Screen::SafeArea())) {
            return false;
        }
        // The registry drops a canvas as it leaves the scene, so its pointers are live ones.
        const std::vector<Canvas*>& canvases = SceneRegistry<Canvas>::In(&scene_);
        if (canvases.size() != canvases_.size()) {
            return false;
        }
        for (std::size_t i = 0; i < canvases.size(); ++i) {
            const Canvas* canvas = canvases[i];
            const CanvasInput& was = canvases_[i];
            if (canvas != was.canvas || !canvas->IsAlive() || canvas->IsActiveAndEnabled() != was.drawn ||
                canvas->sortOrder != was.sortOrder ||
                canvas->referenceResolution != was.referenceResolution ||
                canvas->matchWidthOrHeight != was.matchWidthOrHeight ||
                canvas->fitSafeArea != was.fitSafeArea) {
                return false;
            }
        }
        for (const ObjectInput& was : objects_) {
            const GameObject* go = was.object.Get();
            if (go == nullptr ? was.alive : (!was.alive || go->ActiveSelf() != was.active)) {
                return false;
            }
            if (was.hasRect) {
                const RectTransform* rect = was.rect.Get();
                if (rect == nullptr || !rect->LayoutSettled() || rect->anchorMin != was.anchorMin ||
                    rect->anchorMax != was.anchorMax || rect->pivot != was.pivot ||
                    rect->sizeDelta != was.sizeDelta) {
                    return false;
                }
            }
        }
        return true;
    }
    // Live while Unchanged() holds.
    const std::vector<Canvas*>& DrawnCanvases() const { return drawn_; }

  private:
    // Every canvas of the scene, drawn or not (one may turn active), in the registry's order.
    struct CanvasInput {
        const Canvas* canvas;
        bool drawn;
        int sortOrder;
        Vec2 referenceResolution;
        float matchWidthOrHeight;
        bool fitSafeArea;
    };
    struct ObjectInput {
        WeakRef<GameObject> object;
        bool alive;
        bool active;
        bool hasRect;
        WeakRef<RectTransform> rect;
        Vec2 anchorMin;
        Vec2 anchorMax;
        Vec2 pivot;
        Vec2 sizeDelta;
    };

    void Add(GameObject* go, RectTransform* rect) {
        ObjectInput input{go,         go->IsAlive(), go->ActiveSelf(), rect != nullptr, rect,
                          Vec2(0.0f), Vec2(0.0f),    Vec2(0.0f),       Vec2(0.0f)};
        if (rect != nullptr) {
            input.anchorMin = rect->anchorMin;
            input.anchorMax = rect->anchorMax;
            input.pivot = rect->pivot;
            input.sizeDelta = rect->sizeDelta;
        }
        objects_.push_back(input);
    }

    Scene& scene_;
    bool known_ = false;
    std::uint64_t version_ = 0;
    int width_ = 0;
    int height_ = 0;
    SafeAreaInsets safeArea_{};
    std::vector<CanvasInput> canvases_;
    std::vector<ObjectInput> objects_;
    std::vector<Canvas*> drawn_;
};

}  // namespace

void UpdateUiLayout(Scene& scene) {
    LayoutInputs& inputs = scene.Context().Get<LayoutInputs>();
    inputs.Begin();
    for (Canvas* canvas : Canvas::InDrawOrder(scene)) {
        canvas->ApplyScreen();
        inputs.Drawn(canvas);
        TopDown walk;
        const GameObject* top = canvas->gameObject();
        const bool nested = TopDown::WalkBelowCanvas(*canvas);
        for (GameObject* go : UiObjectsInDrawOrder(*canvas)) {
            const UiRect* parent = walk.ParentRectOf(go);
            auto* rect = go->GetComponent<RectTransform>();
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
            inputs.Walked(go, rect);
        }
    }
    inputs.End();
}

void UpdateUiLayoutIfChanged(Scene& scene) {
    const LayoutInputs* inputs = scene.Context().Find<LayoutInputs>();
    if (inputs == nullptr || !inputs->Unchanged()) {
        UpdateUiLayout(scene);
        return;
    }
    for (Canvas* canvas : inputs->DrawnCanvases()) {
        canvas->ApplyScreen();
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
