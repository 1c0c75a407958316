/*
 * Builds tweens from getter and setter pairs, keeps them in one list in creation order and moves
 * them on frame by frame. The factory calls append to that list, Step advances the entries that
 * were there when it began, and Compact then drops the finished ones and those a sequence has
 * taken in. Killing leaves the entry in place, so between steps the list can hold finished and
 * nested tweens, which is why its loops test IsActive and IsNested.
 */
#include "engine/tween/TweenManager.h"

#include <exception>

#include "engine/core/Transform.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

TweenManager::~TweenManager() {
    for (const auto& core : tweens_) {
        // A nested tween can still be listed if no Step has run since its sequence took it in; it
        // is left to that sequence.
        if (!core->IsNested()) {
            core->Kill(false);
            core->Release();
        }
    }
}

// The instance is built on the first call and lives until the program exits.
TweenManager& TweenManager::Instance() {
    static TweenManager instance;
    return instance;
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    // A callback that steps the manager again would play tweens twice in one frame.
    if (stepping_) {
        return;
    }
    stepping_ = true;
    std::exception_ptr error;
    // Tweens made by callbacks during this step are appended and wait for the next one.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The list owns the tween for the whole step: callbacks only append to it (it may move, the tween
        // does not), and nothing leaves it before Compact below.
        detail::TweenCore* core = tweens_[i].get();
        // Tested when its turn comes, not up front: a callback of an earlier tween in this same
        // loop may have killed this one or put it into a sequence.
        if (!core->IsActive() || core->IsNested()) {
            continue;
        }
        try {
            core->Advance(core->unscaledTime ? unscaledDeltaTime : deltaTime);
        } catch (...) {
            if (!error) {
                error = std::current_exception();
            }
        }
    }
    // The list is compacted and the flag cleared before any rethrow. An exception leaving with
    // `stepping_` still true would make each later Step return at once.
    Compact();
    stepping_ = false;
    if (error) {
        std::rethrow_exception(error);
    }
}

// Closes the gaps in place and keeps creation order. With A active, B complete and C active, A
// stays in slot 0, B is released, C moves from slot 2 to slot 1, and the list is cut to 2 entries.
void TweenManager::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<detail::TweenCore>& core = tweens_[i];
        // Dropped without Release: the sequence that took it in still needs its callbacks and
        // accessors.
        if (core->IsNested()) {
            continue;
        }
        if (!core->IsActive()) {
            core->Release();
            continue;
        }
        if (kept != i) {
            tweens_[kept] = std::move(core);
        }
        ++kept;
    }
    tweens_.resize(kept);
}

// The list gets a copy of the pointer and the handle gets the original, so both refer to the same
// tween. The target is set before either can be used.
Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core, const Object* target) {
    core->SetTarget(target);
    tweens_.push_back(core);
    return Tween(std::move(core));
}

// The lambdas hold a bare pointer to the transform. Naming it as the target as well is what lets
// the clock notice its destruction before calling them.
Tween TweenManager::Move(Transform* transform, Vec3 worldPosition, float duration) {
    if (transform == nullptr) {
        return Tween();
    }
    return Add(std::make_shared<detail::ValueTween<Vec3>>([transform] { return transform->Position(); },
                                                          [transform](Vec3 v) { transform->SetPosition(v); },
                                                          worldPosition, duration),
               transform);
}

Tween TweenManager::LocalMove(Transform* transform, Vec3 localPosition, float duration) {
    if (transform == nullptr) {
        return Tween();
    }
    return Add(std::make_shared<detail::ValueTween<Vec3>>(
                   [transform] { return transform->LocalPosition(); },
                   [transform](Vec3 v) { transform->SetLocalPosition(v); }, localPosition, duration),
               transform);
}

Tween TweenManager::Scale(Transform* transform, Vec3 localScale, float duration) {
    if (transform == nullptr) {
        return Tween();
    }
    return Add(std::make_shared<detail::ValueTween<Vec3>>(
                   [transform] { return transform->LocalScale(); },
                   [transform](Vec3 v) { transform->SetLocalScale(v); }, localScale, duration),
               transform);
}

// The null check is left to the overload this forwards to.
Tween TweenManager::Scale(Transform* transform, float uniformScale, float duration) {
    return Scale(transform, Vec3(uniformScale), duration);
}

// Works on the local position, so a parent that moves during the punch still carries the object
// along.
Tween TweenManager::PunchPosition(Transform* transform, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    if (transform == nullptr) {
        return Tween();
    }
    return Add(
        std::make_shared<detail::PunchTween<Vec3>>([transform] { return transform->LocalPosition(); },
                                                   [transform](Vec3 v) { transform->SetLocalPosition(v); },
                                                   punch, duration, vibrato, elasticity),
        transform);
}

Tween TweenManager::PunchScale(Transform* transform, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    if (transform == nullptr) {
        return Tween();
    }
    return Add(
        std::make_shared<detail::PunchTween<Vec3>>([transform] { return transform->LocalScale(); },
                                                   [transform](Vec3 v) { transform->SetLocalScale(v); },
                                                   punch, duration, vibrato, elasticity),
        transform);
}

// `std::type_identity_t` keeps the accessors out of template deduction: T comes from `end` alone,
// so plain lambdas can be passed and convert to `std::function`.
template <TweenValue T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    // Calling an empty `std::function` throws, so this is caught here and not in the middle of a
    // step.
    if (!getter || !setter) {
        return Tween();
    }
    // Nothing is known about what the accessors reach, so the tween has no target until the caller
    // sets one.
    return Add(std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration),
               nullptr);
}

template <TweenValue T>
Tween TweenManager::Punch(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T punch, float duration,
                          int vibrato, float elasticity) {
    if (!getter || !setter) {
        return Tween();
    }
    return Add(std::make_shared<detail::PunchTween<T>>(std::move(getter), std::move(setter), punch, duration,
                                                       vibrato, elasticity),
               nullptr);
}

// The template bodies live in this source file, so other files can link only against the
// instantiations listed here. A type added to TweenValue needs a line for To and another for
// Punch.
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenManager::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween TweenManager::Punch<float>(std::function<float()>, std::function<void(float)>, float, float,
                                          int, float);
template Tween TweenManager::Punch<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float, int,
                                         float);
template Tween TweenManager::Punch<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float, int,
                                         float);
template Tween TweenManager::Punch<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float, int,
                                         float);

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // The start value is read once, when the tween begins and before anything is set, so it is `from`.
    if (!onValue) {
        // Without a listener the tween still runs, so it can serve as a plain timer with its own
        // completion callback.
        onValue = [](float) {};
    }
    return Add(std::make_shared<detail::ValueTween<float>>([from] { return from; }, std::move(onValue), to,
                                                           duration),
               nullptr);
}

// Listed at once like any tween, but without a target of its own.
Sequence TweenManager::NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    tweens_.push_back(core);
    return Sequence(std::move(core));
}

// A sequence is killed whole and counts once: if it holds three tweens and two of them target the
// object, the result is 1. The id is read before the loop, so a callback that destroys the target
// does not matter to later comparisons.
int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    const std::uint64_t id = target->InstanceId();
    int killed = 0;
    // Completing may run callbacks that make tweens; those are new and not this call's business.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference: callbacks run by Kill may append tweens and make
        // the vector reallocate.
        const std::shared_ptr<detail::TweenCore> core = tweens_[i];
        if (core->IsActive() && !core->IsNested() && core->Targets(id)) {
            core->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// Tweens made by completion callbacks lie beyond `count` and survive, so ActiveCount can be above
// 0 right after KillAll(true).
int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<detail::TweenCore> core = tweens_[i];
        if (core->IsActive() && !core->IsNested()) {
            core->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// A tween still waiting out its delay counts too, since it is active from the moment it is made.
bool TweenManager::IsTweening(const Object* target) const {
    if (target == nullptr) {
        return false;
    }
    const std::uint64_t id = target->InstanceId();
    for (const auto& core : tweens_) {
        if (core->IsActive() && !core->IsNested() && core->Targets(id)) {
            return true;
        }
    }
    return false;
}

// Counted one by one because the list's size would include finished and nested entries that
// Compact has yet to drop.
int TweenManager::ActiveCount() const {
    int active = 0;
    for (const auto& core : tweens_) {
        if (core->IsActive() && !core->IsNested()) {
            ++active;
        }
    }
    return active;
}

}  // namespace engine
