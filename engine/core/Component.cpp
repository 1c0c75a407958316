/*
 * Answers a component's questions through the object that owns it, and keeps its entry in that
 * object's list of transform watchers. Without an owner the lookups give null and the component
 * counts as inactive.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_REGISTER(Component)

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

Scene* Component::GetScene() const {
    return gameObject_ ? gameObject_->GetScene() : nullptr;
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject_ != nullptr && gameObject_->ActiveInHierarchy();
}

void Component::Describe(Fields& fields) {
    Object::Describe(fields);
    fields.Field("enabled", enabled_);
}

// Needs an owning object, which UnwatchTransform does not. The search keeps one entry per
// component, however often it asks.
void Component::WatchTransform() {
    auto& watchers = gameObject_->transformWatchers_;
    if (std::find(watchers.begin(), watchers.end(), this) == watchers.end()) {
        watchers.push_back(this);
    }
}

void Component::UnwatchTransform() {
    if (gameObject_ == nullptr) {
        return;
    }
    auto& watchers = gameObject_->transformWatchers_;
    watchers.erase(std::remove(watchers.begin(), watchers.end(), this), watchers.end());
}

}  // namespace engine
