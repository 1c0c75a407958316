#include "engine/core/Transform.h"

#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

ENGINE_REGISTER(Transform)

void Transform::SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        const Transform* parent = Parent();
        localToWorld_ = parent ? parent->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

Vec3 Transform::Position() const {
    // Units move and are asked where they are every frame, so a root's position skips the matrix: its last
    // column adds only exact zeros to the local position (which turns -0 into +0, hence the + 0); a pose
    // that is not finite takes the matrix, whose NaNs callers may rely on. Watchers hear of a change only
    // when the transform goes from built to stale, so one with watchers always builds.
    // The pose is finite when the sum of its seven floats is: an infinity or a NaN anywhere makes the sum
    // one; a sum that overflows only sends a finite pose the long way, to the same bits.
    const GameObject* self = gameObject();
    if (dirty_ && self != nullptr && self->Parent() == nullptr && self->transformWatchers_.empty() &&
        std::isfinite(localPosition_.x + localPosition_.y + localPosition_.z + localRotation_.x +
                      localRotation_.y + localRotation_.z + localRotation_.w)) {
        return localPosition_ + Vec3(0.0f);
    }
    return Vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat rotation) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - Position();
    if (glm::length(direction) > 1e-6f) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

Transform* Transform::Parent() const {
    GameObject* parent = gameObject() ? gameObject()->Parent() : nullptr;
    return parent ? parent->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* self = gameObject();
    if (parent == Parent()) {
        return;
    }
    for (Transform* t = parent; t != nullptr; t = t->Parent()) {
        if (t == this) {
            throw std::invalid_argument("SetParent: '" + self->Name() +
                                        "' cannot become a child of its own descendant");
        }
    }
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    Scene* scene = self->GetScene();
    std::unique_ptr<GameObject> owned = scene->Detach(self);
    if (parent != nullptr) {
        GameObject* newParent = parent->gameObject();
        owned->parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        owned->parent_ = nullptr;
        scene->AdoptRoot(std::move(owned));
    }
    ++scene->structureVersion_;

    if (worldPositionStays) {
        if (parent != nullptr) {
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            const Vec3 parentScale = parent->LossyScale();
            localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    dirty_ = false;  // force the walk below to reach the whole subtree
    MarkDirty();
    // A reparented object that becomes active in the hierarchy wakes its pending components.
    if (self->ActiveInHierarchy()) {
        self->SetActive(true);
    }
}

int Transform::ChildCount() const {
    return static_cast<int>(gameObject()->Children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->Children();
    if (index < 0 || index >= static_cast<int>(children.size())) {
        throw std::out_of_range("GetChild: index " + std::to_string(index) + " out of range for '" +
                                gameObject()->Name() + "'");
    }
    return children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    const GameObject* self = gameObject();
    if (self->Parent() == nullptr) {
        return self->GetScene()->RootIndexOf(self);
    }
    const auto& siblings = self->Parent()->Children();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == self) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    Scene* scene = self->GetScene();
    GameObject* parent = self->Parent();
    std::unique_ptr<GameObject> owned = scene->Detach(self);
    owned->parent_ = parent;
    if (parent != nullptr) {
        auto& siblings = parent->children_;
        const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
        siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    } else {
        scene->AdoptRoot(std::move(owned), index);
    }
    ++scene->structureVersion_;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject()->FindChild(path);
    return found ? found->transform() : nullptr;
}

void Transform::MarkDirty() {
    if (dirty_) {
        // Invariant: a dirty transform's whole subtree is dirty and was told already.
        return;
    }
    dirty_ = true;
    GameObject* self = gameObject();
    if (self == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < self->transformWatchers_.size(); ++i) {
        self->transformWatchers_[i]->OnTransformChanged();
    }
    for (const auto& child : self->children_) {
        child->transform_->MarkDirty();
    }
}

}  // namespace engine
