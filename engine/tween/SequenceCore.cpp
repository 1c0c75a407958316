/*
 * Keeps child tweens and callbacks in a list sorted by start time and plays it by sending each
 * child to the time relative to its own start. Items can be added only until the sequence starts.
 * A step is cut into stops, and at each stop the items that are due play in list order. Between
 * loops the core has FinishLoop play out the remainder and reset the items. Callbacks can stop the
 * sequence while it plays, so the playing code checks Interrupted before it goes on.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Negative, infinite and NaN times become 0, so Insert(-1, tween) places the tween at the very
// start.
double Time(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}
}  // namespace

// A child must be fresh and belong to one sequence only, as its time is driven from here. A
// sequence holding itself would make LoopDuration recurse without end.
bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& tween) const {
    return Open() && tween != nullptr && tween.get() != this && tween->IsActive() && !tween->HasStarted() &&
           !tween->IsNested();
}

void SequenceCore::Place(Item item) {
    // upper_bound lands behind items with the same start, which keeps them in the order they were
    // added. PlayTo needs the sorting to stop at the first item that is not due.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                     [](double start, const Item& other) { return start < other.start; });
    items_.insert(at, std::move(item));
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    Insert(LoopDuration(), tween);
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    // Callbacks and intervals do not move lastTweenStart_; before the first tween it is 0.
    Insert(lastTweenStart_, tween);
}

void SequenceCore::Insert(double time, const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts(tween)) {
        return;
    }
    // Also cuts an endless child down to one loop, without which the timeline would have no real
    // end.
    tween->MarkNested();
    Item item;
    item.start = Time(time);
    item.tween = tween;
    lastTweenStart_ = item.start;
    Place(std::move(item));
}

void SequenceCore::InsertCallback(double time, std::function<void()> callback) {
    if (!Open()) {
        return;
    }
    Item item;
    item.start = Time(time);
    item.callback = std::move(callback);
    Place(std::move(item));
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
    InsertCallback(LoopDuration(), std::move(callback));
}

void SequenceCore::AppendInterval(double seconds) {
    if (Open()) {
        // An absolute time, not a length: after a tween of 2 seconds, an interval of 0.5 stores
        // 2.5, and the next append starts there.
        intervalEnd_ = LoopDuration() + Time(seconds);
    }
}

double SequenceCore::LoopDuration() const {
    double end = intervalEnd_;
    for (const Item& item : items_) {
        end = std::max(end, item.start + (item.tween ? item.tween->TotalDuration() : 0.0));
    }
    return end;
}

bool SequenceCore::Targets(std::uint64_t id) const {
    if (TweenCore::Targets(id)) {
        return true;
    }
    return std::any_of(items_.begin(), items_.end(),
                       [id](const Item& item) { return item.tween && item.tween->Targets(id); });
}

bool SequenceCore::TargetsAlive() const {
    if (!TweenCore::TargetsAlive()) {
        return false;
    }
    // Tweens already played this loop no longer touch their targets.
    return std::all_of(items_.begin(), items_.end(), [](const Item& item) {
        return item.done || !item.tween || item.tween->TargetsAlive();
    });
}

void SequenceCore::Render(long long /*loop*/, double localTime) {
    // A step from 0 to 1 across tweens that end at 0.4 and 0.7 plays to 0.4, 0.7 and then 1. On a
    // loop's first step played_ is -1, so items at time 0 get a stop too.
    std::vector<double> stops;
    const auto stopAt = [&](double time) {
        if (time > played_ + kTimeEpsilon && time + kTimeEpsilon < localTime) {
            stops.push_back(time);
        }
    };
    for (const Item& item : items_) {
        if (!item.done) {
            stopAt(item.start);
            if (item.tween) {
                // A child reads its start value when its delay ends, so earlier items must have
                // been played up to just that moment.
                stopAt(item.start + item.tween->Delay());
                stopAt(item.start + item.tween->TotalDuration());
            }
        }
    }
    std::sort(stops.begin(), stops.end());
    for (double stop : stops) {
        PlayTo(stop);
        if (Interrupted()) {
            return;
        }
    }
    PlayTo(localTime);
}

void SequenceCore::PlayTo(double localTime) {
    played_ = localTime;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.done) {
            continue;
        }
        if (localTime + kTimeEpsilon < item.start) {
            break;
        }
        if (item.tween) {
            if (!item.tween->GoTo(localTime - item.start)) {
                // Its target died: the sequence cannot play on without it.
                KillQuietly();
                return;
            }
            item.done = item.tween->IsComplete();
        } else {
            // Set before the call: if the callback asks for a jump to the end, the finishing pass
            // must not call it a second time.
            item.done = true;
            if (item.callback) {
                const auto callback = item.callback;
                callback();
            }
        }
        if (Interrupted()) {
            return;
        }
    }
}

void SequenceCore::FinishLoop(long long loop) {
    Render(loop, LoopDuration());
    // An interrupted loop keeps its done flags, so a finishing pass resumes it rather than
    // replaying items.
    if (Interrupted()) {
        return;
    }
    played_ = -1.0;
    for (Item& item : items_) {
        item.done = false;
        if (item.tween) {
            // Rewinding leaves the child's start value as first read, so every loop plays from the
            // same values.
            item.tween->Rewind();
        }
    }
}

void SequenceCore::Rewind() {
    TweenCore::Rewind();
    played_ = -1.0;
    for (Item& item : items_) {
        item.done = false;
        if (item.tween) {
            item.tween->Rewind();
        }
    }
}

void SequenceCore::OnKilled() {
    // Children still active are killed without completing, so their handles turn inactive and
    // their OnComplete callbacks stay silent.
    for (Item& item : items_) {
        if (item.tween) {
            item.tween->Kill(false);
        }
    }
}

// Drops the callbacks of the whole tree. One that captures a handle to this sequence would
// otherwise keep it alive through itself.
void SequenceCore::Release() {
    TweenCore::Release();
    for (Item& item : items_) {
        item.callback = nullptr;
        if (item.tween) {
            item.tween->Release();
        }
    }
}

}  // namespace engine::detail
