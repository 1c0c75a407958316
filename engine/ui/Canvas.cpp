/*
 * Works out how canvas units map to screen pixels and keeps root canvases placed to match.
 * ScaleFactor is the base: Size, LocalRect and ContentRect divide pixels by it, and ApplyScreen
 * writes it to the Transform. Attached canvases sit in a per-scene registry, from which
 * InDrawOrder picks and sorts the roots.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyOrder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/gfx/Screen.h"

namespace engine {

ENGINE_REGISTER(Canvas)

void Canvas::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("referenceResolution", referenceResolution);
    fields.Field("matchWidthOrHeight", matchWidthOrHeight);
    fields.Field("sortOrder", sortOrder);
    fields.Field("fitSafeArea", fitSafeArea);
}

void Canvas::OnAttach() {
    SceneRegistry<Canvas>::Add(GetScene(), this);
}

void Canvas::OnDetach() {
    SceneRegistry<Canvas>::Remove(GetScene(), this);
}

// Blending logarithms makes opposite ratios cancel out. A 1920 x 1080 screen with the default
// reference gives ratios 1.78 and 0.5625, logs of about 0.83 and -0.83, and at a match of 0.5 a
// scale of 1.
float Canvas::ScaleFactor() const {
    const float refW = referenceResolution.x;
    const float refH = referenceResolution.y;
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(refW > 0.0f) || !(refH > 0.0f) || !std::isfinite(refW) || !std::isfinite(refH)) {
        return 1.0f;
    }
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    const float logW = std::log2(static_cast<float>(Screen::Width()) / refW);
    const float logH = std::log2(static_cast<float>(Screen::Height()) / refH);
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return Vec2(static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale);
}

UiRect Canvas::LocalRect() const {
    const Vec2 size = Size();
    return UiRect{-size * 0.5f, size};
}

UiRect Canvas::ContentRect() const {
    const UiRect whole = LocalRect();
    if (!fitSafeArea) {
        return whole;
    }
    const SafeAreaInsets insets = Screen::SafeArea();
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // In pixels first: insets wider than the screen leave nothing rather than a rectangle turned inside out.
    const float left = std::min(static_cast<float>(insets.left), width);
    // The left inset is served first and the right one gets what remains: on a width of 100,
    // insets of 80 and 50 become 80 and 20, leaving a width of 0.
    const float right = std::min(static_cast<float>(insets.right), width - left);
    const float bottom = std::min(static_cast<float>(insets.bottom), height);
    const float top = std::min(static_cast<float>(insets.top), height - bottom);
    const float scale = ScaleFactor();
    return UiRect{whole.min + Vec2(left, bottom) / scale,
                  Vec2(width - left - right, height - bottom - top) / scale};
}

// The walk starts at the parent, so the canvas does not count itself. An ancestor canvas counts
// whether or not it is enabled.
bool Canvas::IsRootCanvas() const {
    for (const GameObject* go = gameObject()->Parent(); go != nullptr; go = go->Parent()) {
        if (go->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

// Walks all the way up and overwrites the result at each canvas found, so the last one, nearest
// the root, wins.
Canvas* Canvas::Of(const GameObject* object) {
    Canvas* outermost = nullptr;
    for (const GameObject* go = object; go != nullptr; go = go->Parent()) {
        if (Canvas* c = go->GetComponent<Canvas>()) {
            outermost = c;
        }
    }
    return outermost;
}

std::vector<Canvas*> Canvas::InDrawOrder(const Scene& scene) {
    std::vector<std::pair<std::vector<int>, Canvas*>> ordered;
    for (Canvas* canvas : SceneRegistry<Canvas>::In(&scene)) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            // The path is built once per canvas, not in each comparison of the sort.
            ordered.emplace_back(HierarchyPath(canvas->gameObject()), canvas);
        }
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.second->sortOrder != b.second->sortOrder) {
            return a.second->sortOrder < b.second->sortOrder;
        }
        // Vectors compare lexicographically, so path {0, 2} comes before {1}, and a parent's {0}
        // before its child's {0, 2}.
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    out.reserve(ordered.size());
    for (auto& entry : ordered) {
        out.push_back(entry.second);
    }
    return out;
}

void Canvas::ApplyScreen() {
    // A nested canvas keeps the place its outer canvas gives it.
    if (!IsRootCanvas()) {
        return;
    }
    Transform* t = transform();
    // LocalRect is centred on this point, so its lower-left corner lands on pixel (0, 0): at 1080
    // x 1920 and scale 1, 540 - 540 and 960 - 960.
    const Vec3 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f,
                      0.0f);
    const float scale = ScaleFactor();
    // Written only on change, so a still screen leaves the UI's cached world matrices alone.
    if (t->LocalScale() != Vec3(scale, scale, 1.0f)) {
        t->SetLocalScale(Vec3(scale, scale, 1.0f));
    }
    if (t->Rotation() != IdentityQuat()) {
        t->SetRotation(IdentityQuat());
    }
    if (t->Position() != centre) {
        t->SetPosition(centre);
    }
}

}  // namespace engine
