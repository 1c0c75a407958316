#include "board/HexComponent.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "board/HexClickListenerComponent.h"
#include "engine/core/Fields.h"
#include "engine/core/LiveRefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"

ENGINE_REGISTER(HexComponent)

void HexComponent::Describe(engine::Fields& f) {
    Component::Describe(f);
    f.Field("developer", developer);
    f.Field("normalMaterial", normalMaterial);
    f.Field("colors", colors);
    f.Field("hexUpgrades", hexUpgrades);
    f.Field("peopleCountText", peopleCountText);
    f.Field("gemText", gemText);
    f.Field("selected", selected);
    f.Field("gem", gem);
    f.Field("border", border);
    f.Field("fightFX", fightFX);
    f.Field("unlockFX", unlockFX);
    f.Field("timeToGenerateGem", timeToGenerateGem);
    f.Field("timeToGeneratePeople", timeToGeneratePeople);
    f.Field("maxPeopleCount", maxPeopleCount);
    f.Field("hexType", hexType);
    f.Field("currentPeopleCount", currentPeopleCount, engine::kRuntime);
    f.Field("index", index, engine::kRuntime);
    f.Field("currentTimeGem", currentTimeGem, engine::kRuntime);
    f.Field("currentTimePeople", currentTimePeople, engine::kRuntime);
    f.Field("active", active, engine::kRuntime);
    f.Field("hexInstalled", hexInstalled, engine::kRuntime);
    f.Field("simple", simple, engine::kRuntime);
    f.Field("clickListener", clickListener, engine::kRuntime);
    f.Field("neighboringHexs", neighboringHexs, engine::kRuntime);
    f.Field("render", render, engine::kRuntime);
}

void HexComponent::Awake() {
    render = gameObject()->GetComponentInChildren<engine::MeshRenderer>();
    clickListener = gameObject()->GetComponentInChildren<HexClickListenerComponent>();
    CheckNeighboringHexs();
}

void HexComponent::CheckNeighboringHexs() {
    neighboringHexs.clear();
    engine::Scene* scene = GetScene();
    // A scene without a physics world has no colliders, so no neighbours either.
    engine::PhysicsWorld* world = scene != nullptr ? engine::PhysicsWorld::Find(*scene) : nullptr;
    if (world == nullptr) {
        return;
    }
    for (engine::Collider* collider : world->OverlapSphere(transform()->Position(), kNeighbourRadius)) {
        engine::GameObject* parent = collider->gameObject()->Parent();
        if (parent == nullptr) {
            continue;
        }
        HexComponent* other = parent->GetComponent<HexComponent>();
        if (other != nullptr && other != this && other->hexType != EHexType::inactive) {
            neighboringHexs.push_back(other);
        }
    }
}

bool HexComponent::CheckNeighboringTowers() const {
    return std::any_of(neighboringHexs.begin(), neighboringHexs.end(),
                       [](const engine::WeakRef<HexComponent>& ref) {
                           const HexComponent* n = ref.Get();
                           return n != nullptr && n->hexInstalled && !n->simple;
                       });
}

std::int32_t HexComponent::TowerLevel(std::int32_t count, std::int32_t max) {
    const std::int32_t perLevel = max / 3;
    if (perLevel == 0) {
        return 0;
    }
    return std::clamp(count / perLevel, 0, 2);
}

namespace {

engine::GameObject* GroupOf(const HexUpgrades& entry) {
    return entry.upgrades.empty() || entry.upgrades[0] == nullptr ? nullptr : entry.upgrades[0]->Parent();
}

// Sets the object's own active flag unless it is `keep` or already so.
void Show(engine::GameObject* object, bool visible, const engine::GameObject* keep = nullptr) {
    if (object != nullptr && object != keep && object->ActiveSelf() != visible) {
        object->SetActive(visible);
    }
}

}  // namespace

void HexComponent::SetModel() {
    if (hexType == EHexType::inactive || hexType == EHexType::purchased) {
        return;
    }
    const auto owner = static_cast<std::size_t>(static_cast<std::int32_t>(hexType) - 2);
    const bool hasModels = owner < hexUpgrades.size() && !hexUpgrades[owner].upgrades.empty();
    if (hasModels && !hexInstalled) {
        hexInstalled = true;
        simple = CheckNeighboringTowers();
    }
    const std::int32_t level = TowerLevel(currentPeopleCount, maxPeopleCount);
    const std::int32_t shown =
        !hasModels ? kNothingShown : static_cast<std::int32_t>(owner) * 4 + (simple ? 3 : level);
    // Most unit changes keep the tower level: then nothing is touched, so a frame where the timers of a
    // whole board come due stays cheap. Only SetModel changes the models' visibility.
    if (shownKnown_ && shown == shown_) {
        return;
    }

    // What stays visible: the owner's group and, unless the cell is a plain base, the tower of its level.
    engine::GameObject* group = nullptr;
    engine::GameObject* tower = nullptr;
    if (hasModels) {
        const std::vector<engine::GameObject*>& models = hexUpgrades[owner].upgrades;
        if (simple) {
            group = GroupOf(hexUpgrades[owner]);
        } else {
            tower = models[std::min(static_cast<std::size_t>(level), models.size() - 1)];
            group = tower != nullptr ? tower->Parent() : nullptr;
        }
    }
    // Everything else is hidden; objects already in the right state are left alone.
    for (const HexUpgrades& entry : hexUpgrades) {
        Show(GroupOf(entry), false, group);
        for (engine::GameObject* model : entry.upgrades) {
            Show(model, false, tower);
        }
    }
    Show(group, true);
    Show(tower, true);
    shown_ = shown;
    shownKnown_ = true;
}

float HexComponent::SweepYaw(const engine::Transform* origin, engine::Vec3 target) {
    // Step by step what a child of `origin` at its origin, unturned, would go through: its world position
    // from the parent's matrix, the turn stored as a rotation local to the parent and read back as a world
    // one, so the angle keeps every bit without an object made and destroyed for it on every capture.
    const engine::Quat unturned = glm::normalize(engine::QuatFromEuler(engine::Vec3(0.0f)));
    engine::Vec3 at(0.0f);
    engine::Quat parentRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (origin != nullptr) {
        const engine::Mat4 local = glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f)) *
                                   glm::mat4_cast(unturned) *
                                   glm::scale(engine::Mat4(1.0f), engine::Vec3(1.0f));
        at = engine::Vec3((origin->LocalToWorld() * local)[3]);
        parentRotation = origin->Rotation();
    } else {
        // A root's position is its local one plus the matrix's zeros.
        at = engine::Vec3(0.0f) + engine::Vec3(0.0f);
    }
    engine::Quat rotation = unturned;
    const engine::Vec3 direction = target - at;
    if (glm::length(direction) > 1e-6f) {
        const engine::Quat look = engine::LookRotation(direction, engine::Vec3(0.0f, 1.0f, 0.0f));
        rotation = glm::normalize(origin != nullptr ? glm::inverse(parentRotation) * look : look);
    }
    return engine::EulerFromQuat(origin != nullptr ? parentRotation * rotation : rotation).y;
}

void HexComponent::SetHexColor(engine::Color endColor, engine::Transform* startHex) {
    if (render == nullptr || GetScene() == nullptr) {
        return;
    }
    engine::Material* material = render->GetMaterial();
    // The renderer draws the main colour where "_SecondColor" was never set; the sweep starts from that.
    material->SetColor("_FirstColor", material->GetColor("_SecondColor", material->color));
    material->SetColor("_SecondColor", endColor);

    // The direction from the origin of the cell the change came from towards this cell.
    engine::Transform* origin = startHex;
    if (origin == nullptr) {
        // The last neighbour of the same owner, else the board's origin.
        for (HexComponent* neighbour : engine::Live(neighboringHexs)) {
            if (neighbour->hexType == hexType) {
                origin = neighbour->transform();
            }
        }
    }
    material->SetFloat("_Rotation_Degrees", SweepYaw(origin, transform()->Position()) - 30.0f);

    // The start value at once, so a frame drawn before the tween's first step shows the old colour.
    material->SetFloat("_Treshold", kSweepFrom);
    const engine::WeakRef<engine::MeshRenderer> surface(render);
    engine::TweenManager::Instance()
        .Float(kSweepFrom, kSweepTo, kSweepSeconds,
               [surface, slot = engine::Material::FloatSlot{}](float value) mutable {
                   if (engine::MeshRenderer* r = surface.Get()) {
                       r->GetMaterial()->SetFloat(slot, "_Treshold", value);
                   }
               })
        .SetTarget(this);
}

void HexComponent::AddGemEffect() {
    engine::StartRoutine(this, TimeToDisable());
}

engine::Routine HexComponent::TimeToDisable() {
    return engine::Routine()
        .Then([this] {
            if (gemText != nullptr) {
                gemText->SetText("+1");
            }
            Show(gem, true);
        })
        .WaitSeconds(kGemShowSeconds)
        .Then([this] { Show(gem, false); });
}
