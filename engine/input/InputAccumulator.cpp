/*
 * Folds a stream of input events into one snapshot per frame. Add() updates the running pointer,
 * button, wheel and touch state as events arrive; BuildFrame() copies it into state_ and then
 * resets what belongs to a single frame. Mouse and first finger share one primary button, and
 * touchHoldsPointer_ tells whether a finger is driving it. Press and release edges are latched, so
 * a click that starts and ends between two frames still reports both.
 */
#include "engine/input/InputAccumulator.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

// Finished touches stay listed until BuildFrame(), so they are skipped here: a finger id reused
// within the frame gets a new entry beside the ended one.
InputAccumulator::TrackedTouch* InputAccumulator::FindActiveTouch(int fingerId) {
    for (TrackedTouch& touch : touches_) {
        if (touch.fingerId == fingerId && !touch.finished) {
            return &touch;
        }
    }
    return nullptr;
}

void InputAccumulator::PressPrimary(Vec2 at) {
    pointer_ = at;
    // A repeated press moves the pointer but raises no second down edge.
    if (!held_) {
        held_ = true;
        down_ = true;
    }
}

void InputAccumulator::ReleasePrimary(Vec2 at) {
    pointer_ = at;
    if (held_) {
        held_ = false;
        up_ = true;
    }
}

void InputAccumulator::Add(const InputEvent& event) {
    if (observer_) {
        observer_(event);
    }
    // The observer has already seen the event; a NaN or infinity is dropped here before it can
    // spread into touch deltas or the wheel sum.
    if (!IsFinite(event.position) || !std::isfinite(event.wheelNotches)) {
        return;
    }
    switch (event.type) {
        case InputEventType::PointerDown:
            // While a finger holds the button, mouse events must not move the pointer or release
            // it.
            if (!touchHoldsPointer_) {
                PressPrimary(event.position);
            }
            break;
        case InputEventType::PointerMove:
            if (!touchHoldsPointer_) {
                pointer_ = event.position;
            }
            break;
        case InputEventType::PointerUp:
            if (!touchHoldsPointer_) {
                ReleasePrimary(event.position);
            }
            break;
        case InputEventType::Wheel:
            wheelNotches_ += event.wheelNotches;
            break;
        case InputEventType::TouchBegin: {
            if (TrackedTouch* existing = FindActiveTouch(event.touchId)) {
                // A lost end event: keep the one touch rather than inventing a second finger.
                existing->position = event.position;
                if (existing->primary) {
                    pointer_ = event.position;
                }
                break;
            }
            TrackedTouch touch;
            touch.fingerId = event.touchId;
            touch.position = event.position;
            touch.frameStart = event.position;
            touch.began = true;
            // Like a mouse: the first finger down presses the primary button; later fingers do not,
            // nor does one that lands while the mouse button is held.
            touch.primary = !held_;
            if (touch.primary) {
                touchHoldsPointer_ = true;
                PressPrimary(event.position);
            }
            touches_.push_back(touch);
            break;
        }
        case InputEventType::TouchMove:
            if (TrackedTouch* touch = FindActiveTouch(event.touchId)) {
                touch->position = event.position;
                if (touch->primary) {
                    pointer_ = event.position;
                }
            }
            break;
        case InputEventType::TouchEnd:
        case InputEventType::TouchCancel:
            if (TrackedTouch* touch = FindActiveTouch(event.touchId)) {
                touch->position = event.position;
                touch->finished = true;
                touch->endPhase =
                    event.type == InputEventType::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                if (touch->primary) {
                    // A cancel releases too, or a drag in progress would wait for a release forever.
                    touch->primary = false;
                    // Fingers still down are not promoted; the next one to land while the button
                    // is up becomes primary.
                    touchHoldsPointer_ = false;
                    ReleasePrimary(event.position);
                }
            }
            break;
    }
}

const InputState& InputAccumulator::BuildFrame() {
    state_.down_ = down_;
    state_.held_ = held_;
    state_.up_ = up_;
    state_.pointer_ = pointer_;
    state_.scrollWheel_ = wheelNotches_ * kScrollWheelAxisPerNotch;
    state_.touches_.clear();
    for (const TrackedTouch& t : touches_) {
        TouchPhase phase = TouchPhase::Stationary;
        // Finished is tested before began, so a tap that fits inside one frame appears once, as
        // Ended or Canceled.
        if (t.finished) {
            phase = t.endPhase;
        } else if (t.began) {
            phase = TouchPhase::Began;
        } else if (t.position != t.frameStart) {
            phase = TouchPhase::Moved;
        }
        // A touch that began this frame has a delta too: landing at x 100 and moved to 112, it is
        // Began with 12.
        state_.touches_.push_back(Touch{t.fingerId, t.position, t.position - t.frameStart, phase});
    }

    // Start the next frame: edges clear, finished touches leave, the rest measure from here.
    down_ = false;
    // held_ and pointer_ carry over, since a button stays down until its release arrives.
    up_ = false;
    wheelNotches_ = 0.0f;
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [](const TrackedTouch& t) { return t.finished; }),
        touches_.end());
    for (TrackedTouch& t : touches_) {
        t.began = false;
        t.frameStart = t.position;
    }
    // The next call overwrites this same object, so copy it to keep a frame.
    return state_;
}

}  // namespace engine
