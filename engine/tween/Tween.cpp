/*
 * Forwards the calls made on handles to the core they share, so a change made through one copy of
 * a handle shows in all of them. An empty handle is allowed throughout: queries answer false, null
 * or 0, and setters do nothing but still return the handle for chaining. Sequence calls reach
 * their timeline by downcasting the same pointer, and the checks on what may be added are left to
 * the core.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Object.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"

namespace engine {

bool TweenBase::IsActive() const {
    return core_ != nullptr && core_->IsActive();
}

bool TweenBase::IsComplete() const {
    return core_ != nullptr && core_->IsComplete();
}

void TweenBase::Kill(bool complete) {
    // A tween inside a sequence is left alone: once killed, its GoTo would return false and PlayTo
    // would stop the whole sequence.
    if (core_ != nullptr && !core_->IsNested()) {
        core_->Kill(complete);
    }
}

Object* TweenBase::Target() const {
    // Only an id is stored, so the object is looked up on each call and no pointer can dangle. Id
    // 0 means no target.
    return core_ != nullptr && core_->TargetId() != 0 ? Object::FindById(core_->TargetId()) : nullptr;
}

float TweenBase::Duration() const {
    return core_ != nullptr ? static_cast<float>(core_->LoopDuration()) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        // Render reads the ease on every step, so changing it during play can make the value jump.
        core_->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) {
        // Elapsed time includes the delay, so changing the delay of a running tween shifts its
        // position.
        core_->SetDelay(seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (core_) {
        core_->SetLoops(count, type);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (core_) {
        core_->unscaledTime = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (core_) {
        core_->SetTarget(target);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) {
        // There is one slot for each kind of callback; a second call replaces the first.
        core_->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) {
        core_->onComplete = std::move(callback);
    }
    return *this;
}

detail::SequenceCore* Sequence::Core() const {
    // The cast is unchecked and relies on TweenManager, which alone can reach the private
    // constructor, passing in a SequenceCore.
    return static_cast<detail::SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const TweenBase& tween) {
    if (core_) {
        // An empty tween handle arrives as a null pointer, which Accepts turns away.
        Core()->Append(tween.core_);
    }
    return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
    if (core_) {
        Core()->Join(tween.core_);
    }
    return *this;
}

Sequence& Sequence::Insert(float time, const TweenBase& tween) {
    if (core_) {
        Core()->Insert(time, tween.core_);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (core_) {
        Core()->AppendCallback(std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (core_) {
        Core()->InsertCallback(time, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core_) {
        Core()->AppendInterval(seconds);
    }
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    if (core_) {
        core_->SetDelay(seconds);
    }
    return *this;
}

Sequence& Sequence::SetLoops(int count) {
    if (core_) {
        // Restart is the only choice, because SequenceCore::Render ignores the loop number and
        // cannot run backwards.
        core_->SetLoops(count, LoopType::Restart);
    }
    return *this;
}

Sequence& Sequence::SetUpdate(bool unscaledTime) {
    if (core_) {
        core_->unscaledTime = unscaledTime;
    }
    return *this;
}

Sequence& Sequence::SetTarget(const Object* target) {
    if (core_) {
        core_->SetTarget(target);
    }
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    if (core_) {
        // Runs after the items of a step have played, so it sees the values they set.
        core_->onUpdate = std::move(callback);
    }
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (core_) {
        core_->onComplete = std::move(callback);
    }
    return *this;
}

}  // namespace engine
