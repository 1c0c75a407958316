/*
 * Runs a tween from active to complete or killed, while subclasses supply what a moment of a loop
 * looks like. Advance adds to the elapsed time and GoTo takes a time from an enclosing sequence;
 * both pass through PlayGuarded, which marks the tween busy and turns an exception into a kill.
 * Play then waits out the delay, reads the start value, works out the loop, renders and runs the
 * callbacks. Game code may kill the tween in between, so Play checks for that between its stages.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace engine::detail {

namespace {
// Negative, infinite and NaN values count as 0, so Advance never moves a tween backwards.
double Seconds(double value) {
    return std::isfinite(value) && value > 0.0 ? value : 0.0;
}
}  // namespace

void TweenCore::SetDelay(float seconds) {
    delay_ = Seconds(seconds);
}

void TweenCore::SetLoops(int count, LoopType type) {
    if (count == 0) {
        count = 1;
    }
    // A tween in a sequence must end for the sequence to go on.
    if (count < 0) {
        count = nested_ ? 1 : -1;
    }
    loops_ = count;
    loopType_ = type;
}

void TweenCore::SetTarget(const Object* target) {
    targetId_ = target != nullptr ? target->InstanceId() : 0;
    targetSlot_ = target != nullptr ? target->LiveSlot() : 0;
}

void TweenCore::MarkNested() {
    nested_ = true;
    // Covers SetLoops(-1) called before nesting; SetLoops itself handles a call made afterwards.
    if (loops_ < 0) {
        loops_ = 1;
    }
}

double TweenCore::TotalDuration() const {
    // A delay of 0.5 and 3 loops of 2 seconds give 6.5. An endless tween counts as one loop.
    return delay_ + LoopDuration() * (loops_ < 0 ? 1 : loops_);
}

bool TweenCore::Targets(std::uint64_t id) const {
    return id != 0 && id == targetId_;
}

bool TweenCore::TargetsAlive() const {
    return targetId_ == 0 || detail::LiveObjectAt(targetSlot_, targetId_) != nullptr;
}

void TweenCore::Advance(double seconds) {
    // While busy_ is set, a callback of this tween may be running, and playing again from inside
    // it would disturb the loop bookkeeping.
    if (state_ != State::Active || busy_) {
        return;
    }
    elapsed_ += Seconds(seconds);
    PlayGuarded(elapsed_, false);
}

bool TweenCore::GoTo(double time) {
    if (state_ == State::Active && !busy_) {
        PlayGuarded(time, false);
    }
    // A completed tween also answers true; false tells the enclosing sequence that it cannot go
    // on.
    return state_ != State::Killed;
}

void TweenCore::Kill(bool complete) {
    if (state_ != State::Active) {
        return;
    }
    if (!complete) {
        KillQuietly();
        return;
    }
    if (finishing_) {
        return;
    }
    if (busy_) {
        // Asked from inside a callback, the jump has to wait until Play returns to PlayGuarded.
        finishRequested_ = true;
        return;
    }
    // With finish set, Play ignores the time and skips what is left of the delay.
    PlayGuarded(0.0, true);
}

// started_ stays set, so OnStart does not run again and a replay reuses the first start value.
void TweenCore::Rewind() {
    state_ = State::Active;
    loopsDone_ = 0;
    elapsed_ = 0.0;
    finishRequested_ = false;
}

void TweenCore::Release() {
    onUpdate = nullptr;
    onComplete = nullptr;
}

void TweenCore::KillQuietly() {
    if (state_ == State::Active) {
        state_ = State::Killed;
        OnKilled();
    }
}

void TweenCore::PlayGuarded(double time, bool finish) {
    busy_ = true;
    finishing_ = finish;
    try {
        Play(time, finish);
        while (finishRequested_ && state_ == State::Active) {
            finishRequested_ = false;
            // Makes Kill ignore further requests during the finishing pass, so this loop ends.
            finishing_ = true;
            Play(time, true);
        }
    } catch (...) {
        // A tween whose game code threw is stopped, so it cannot throw again every frame.
        busy_ = false;
        finishing_ = false;
        finishRequested_ = false;
        KillQuietly();
        throw;
    }
    busy_ = false;
    finishing_ = false;
    finishRequested_ = false;
}

void TweenCore::Play(double time, bool finish) {
    if (!TargetsAlive()) {
        KillQuietly();
        return;
    }
    // The tolerance lets a step that rounding leaves just short of the delay start the tween.
    if (!finish && time + kTimeEpsilon < delay_) {
        return;
    }
    if (!started_) {
        started_ = true;
        OnStart();
        if (Interrupted()) {
            return;
        }
    }

    const double length = LoopDuration();
    // An endless tween of no length could never get through its loops by time, so it plays one and
    // completes.
    const bool forever = loops_ < 0 && length > kTimeEpsilon;
    const long long count = loops_ < 0 ? 1 : loops_;
    long long loop = 0;
    double local = length;
    bool end = true;
    if (finish) {
        loop = forever ? loopsDone_ : count - 1;
    } else if (length <= kTimeEpsilon) {
        loop = count - 1;
    } else {
        // With delay 0.5, length 2 and 3 loops, time 5 gives played 4.5, index 2 and local 0.5. At
        // time 6.5 the index is 3, so the last loop is rendered at its full length as the end. The
        // tolerance can round up into the next loop, where local would be slightly negative, hence
        // the max.
        const double played = std::max(0.0, time - delay_);
        const double index = std::floor((played + kTimeEpsilon) / length);
        if (forever || index < static_cast<double>(count)) {
            loop = static_cast<long long>(index);
            local = std::max(0.0, played - index * length);
            end = false;
        } else {
            loop = count - 1;
        }
    }

    if (loop > loopsDone_) {
        // Loops with work of their own are finished one by one, so a long step skips none of their
        // callbacks; others just jump to the loop number.
        if (HasLoopWork()) {
            while (loopsDone_ < loop) {
                FinishLoop(loopsDone_);
                if (Interrupted()) {
                    return;
                }
                ++loopsDone_;
            }
        } else {
            loopsDone_ = loop;
        }
    }

    // A jump to the end asked for on the step that ends the tween anyway is served by this very step.
    const auto stop = [&] {
        if (end && state_ == State::Active) {
            finishRequested_ = false;
        }
        return Interrupted();
    };
    Render(loop, local);
    if (stop()) {
        return;
    }
    if (onUpdate) {
        // A copy: the callback may replace the tween's callbacks through a handle while it runs.
        const auto callback = onUpdate;
        callback();
        if (stop()) {
            return;
        }
    }
    if (end) {
        // Set before the callback, so inside it IsComplete() is true and Kill() does nothing.
        state_ = State::Complete;
        if (onComplete) {
            const auto callback = onComplete;
            callback();
        }
    }
}

}  // namespace engine::detail
