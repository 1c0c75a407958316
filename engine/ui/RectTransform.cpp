/*
 * Works out where an element sits from its anchors, pivot and size, writes that to the Transform,
 * and reads rectangles back through it. Layout ends either in Place, which shifts the Transform by
 * the change in the anchor reference point, or in Canvas::ApplyScreen when the object carries a
 * root canvas. Place leaves behind the offset and parent it used; the anchored position is the
 * Transform's position minus that offset, so its getter and setter lay out the whole chain first.
 * Size is not stored in the Transform but derived from the parent's rectangle on each request.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER(RectTransform)

namespace {

Vec2 XY(Vec3 v) {
    return Vec2(v.x, v.y);
}

}  // namespace

void RectTransform::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("anchorMin", anchorMin);
    fields.Field("anchorMax", anchorMax);
    // The anchored position lives in the Transform; a loader or a copy that writes a different value here
    // leaves it pending for the next layout (see the header).
    Vec2 before;
    if (pending_) {
        before = pendingAnchored_;
    } else if (laidOut_) {
        // The offset of the last layout, not a fresh one: the anchors read just above may already
        // differ from those the Transform was placed with.
        before = XY(transform()->LocalPosition()) - usedOffset_;
    } else {
        before = XY(transform()->LocalPosition()) - ReferenceOffset(ParentLocalRect());
    }
    Vec2 value = before;
    fields.Field("anchoredPosition", value);
    // A visitor that leaves the value alone makes nothing pending, so the Transform stays in
    // charge.
    if (value != before) {
        pending_ = true;
        pendingAnchored_ = value;
        baselineSet_ = false;
    }
    // Also reached while a new element's initial (0, 0) is pending: the position held now becomes
    // the one a later move is measured against.
    if (pending_ && !baselineSet_) {
        pendingBaseline_ = XY(transform()->LocalPosition());
        baselineSet_ = true;
    }
    fields.Field("sizeDelta", sizeDelta);
    fields.Field("pivot", pivot);
}

// Notes where the Transform stands at attachment, unless Describe already did, so that Place can
// tell a move made before the first layout.
void RectTransform::OnAttach() {
    if (pending_ && !baselineSet_) {
        pendingBaseline_ = XY(transform()->LocalPosition());
        baselineSet_ = true;
    }
}

// Null for a canvas that is not a root one, so such an element is placed by its anchors like any
// other.
Canvas* RectTransform::OwnCanvas() const {
    Canvas* canvas = gameObject()->GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas() ? canvas : nullptr;
}

// Recurses through LocalRect up the ancestors until a root canvas, a parent with neither
// component, or the top object ends it.
UiRect RectTransform::ParentLocalRect() const {
    const GameObject* parent = gameObject()->Parent();
    if (parent == nullptr) {
        return UiRect{};
    }
    if (const auto* rect = parent->GetComponent<RectTransform>()) {
        return rect->LocalRect();
    }
    if (const auto* canvas = parent->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
        return canvas->ContentRect();
    }
    return UiRect{};
}

// For a parent with min (-100, -50) and size (200, 100), anchors both at (0, 1) give (-100, 50),
// its top-left corner, whatever the pivot. Anchors (0, 0) and (1, 1) with pivot (0.5, 0.5) give
// (0, 0).
Vec2 RectTransform::ReferenceOffset(const UiRect& parent) const {
    const Vec2 low = parent.min + parent.size * anchorMin;
    const Vec2 high = parent.min + parent.size * anchorMax;
    return low + (high - low) * pivot;
}

UiRect RectTransform::LocalRect() const {
    if (const Canvas* canvas = OwnCanvas()) {
        return canvas->ContentRect();
    }
    return LocalRectWithin(ParentLocalRect());
}

UiRect RectTransform::LocalRectWithin(const UiRect& parent) const {
    if (const Canvas* canvas = OwnCanvas()) {
        return canvas->ContentRect();
    }
    return LocalRectBelowCanvas(parent);
}

// Only the parent's size matters here. With a parent of (200, 100), anchors (0, 0) to (1, 1),
// sizeDelta (-20, -20) and a centred pivot, the size is (180, 80) and min is (-90, -40).
UiRect RectTransform::LocalRectBelowCanvas(const UiRect& parent) const {
    const Vec2 span = parent.size * (anchorMax - anchorMin);
    const Vec2 size = span + sizeDelta;
    return UiRect{-size * pivot, size};
}

void RectTransform::UpdateLayout() const {
    if (Canvas* canvas = OwnCanvas()) {
        canvas->ApplyScreen();
        return;
    }
    Place(ParentLocalRect());
}

void RectTransform::UpdateLayoutWithin(const UiRect& parent) const {
    if (Canvas* canvas = OwnCanvas()) {
        canvas->ApplyScreen();
        return;
    }
    Place(parent);
}

// Keeps the anchored position when the reference point moves. If a parent spanning x -100 to 100
// grows to -150 to 150, an element anchored to its right edge sees the offset go from 100 to 150,
// so x 90 becomes 140 and stays 10 short of the edge.
void RectTransform::Place(const UiRect& parentRect) const {
    Transform* t = transform();
    const GameObject* parent = gameObject()->Parent();
    const std::uint64_t parentId = parent ? parent->InstanceId() : 0;
    const Vec2 offset = ReferenceOffset(parentRect);
    const Vec3 local = t->LocalPosition();
    const Vec2 xy = XY(local);
    Vec2 target = xy;
    if (pending_) {
        // The comparison is exact: any move since the baseline wins over the pending value, which
        // is then dropped. Without a baseline the pending value applies.
        if (!baselineSet_ || xy == pendingBaseline_) {
            target = pendingAnchored_ + offset;
        }
        pending_ = false;
    } else if (laidOut_ && usedParent_ == parentId) {
        // Same parent, its rectangle or our anchors changed: keep the anchored position.
        target = xy + (offset - usedOffset_);
    }
    // Otherwise (first layout, or a new parent) the Transform is where it should be.
    usedOffset_ = offset;
    // Recorded even if nothing moved, so that after a re-parent the anchored position is measured
    // from the new parent.
    usedParent_ = parentId;
    laidOut_ = true;
    if (target != xy) {
        t->SetLocalPosition(Vec3(target, local.z));
    }
}

void RectTransform::LayoutChain() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* go = gameObject(); go != nullptr; go = go->Parent()) {
        chain.push_back(go);
    }
    // The list was gathered from the element upwards, so it is walked backwards: UpdateLayout
    // needs the parents laid out already.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const auto* rect = (*it)->GetComponent<RectTransform>()) {
            rect->UpdateLayout();
        } else if (auto* canvas = (*it)->GetComponent<Canvas>()) {
            canvas->ApplyScreen();
        }
    }
}

Vec2 RectTransform::AnchoredPosition() const {
    LayoutChain();
    // A root canvas drives this Transform and Place is not run for it, so usedOffset_ says nothing
    // about it.
    if (OwnCanvas() != nullptr) {
        return Vec2(0.0f);
    }
    return XY(transform()->LocalPosition()) - usedOffset_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Besides refreshing usedOffset_, this uses up a pending position, which could otherwise
    // replace the new one at the next layout.
    LayoutChain();
    if (OwnCanvas() != nullptr) {
        return;
    }
    Transform* t = transform();
    t->SetLocalPosition(Vec3(position + usedOffset_, t->LocalPosition().z));
}

// Stores the values only; the Transform follows at the next layout.
void RectTransform::SetAnchors(Vec2 min, Vec2 max, Vec2 pivotPoint) {
    anchorMin = min;
    anchorMax = max;
    pivot = pivotPoint;
}

UiRect RectTransform::BoundsOnScreen() const {
    return BoundsOfLocal(LocalRect());
}

UiRect RectTransform::BoundsOnScreenWithin(const UiRect& parent) const {
    return BoundsOfLocal(LocalRectWithin(parent));
}

// All four corners are needed, since under rotation any of them can be the outermost.
UiRect RectTransform::BoundsOfLocal(const UiRect& local) const {
    const Mat4& toWorld = transform()->LocalToWorld();
    const Vec2 corners[4] = {local.min, Vec2(local.Max().x, local.min.y), local.Max(),
                             Vec2(local.min.x, local.Max().y)};
    Vec2 low(0.0f);
    Vec2 high(0.0f);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = XY(Vec3(toWorld * Vec4(corners[i], 0.0f, 1.0f)));
        // The first corner seeds both limits; starting from (0, 0) would stretch the box to the
        // screen's origin.
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    // A rectangle turned inside out by a negative size stays empty rather than becoming a valid box.
    if (local.size.x <= 0.0f || local.size.y <= 0.0f) {
        return UiRect{low, Vec2(0.0f)};
    }
    return UiRect{low, high - low};
}

UiRect RectTransform::ScreenRect() const {
    LayoutChain();
    return BoundsOnScreen();
}

UiRect RectTransform::Rect() const {
    const UiRect screen = ScreenRect();
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Pixels to canvas units: at a scale factor of 2, 200 pixels are 100 units.
    return UiRect{screen.min / scale, screen.size / scale};
}

Canvas* RectTransform::GetCanvas() const {
    return Canvas::Of(gameObject());
}

}  // namespace engine
