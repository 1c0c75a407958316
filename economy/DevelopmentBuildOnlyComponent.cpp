/*
 * Deactivates its own game object in Awake when the development build flag is off.
 */
#include "economy/DevelopmentBuildOnlyComponent.h"

#include "engine/core/DevelopmentBuild.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(DevelopmentBuildOnlyComponent)

void DevelopmentBuildOnlyComponent::Awake() {
    if (!engine::DevelopmentBuild::IsOn()) {
        gameObject()->SetActive(false);
    }
}
