#pragma once
// Haptic patterns through navigator.vibrate (VibrationPatterns.h has the table). Browsers refuse to vibrate
// (and warn in the console) until the user has tapped or clicked the page, so nothing is asked of the browser
// before that: it knows through navigator.userActivation where it has it, otherwise the platform tells this
// back end through NoteUserGesture(). Where there is no vibration (desktops, iOS) patterns play nothing,
// silently.
#include "engine/services/Haptics.h"

namespace platform {

class WebHaptics final : public engine::IHaptics {
  public:
    void Play(engine::HapticPattern pattern) override;
    // A tap, click or key press reached the page.
    void NoteUserGesture() { gestured_ = true; }
    // Patterns the browser accepted.
    int Accepted() const { return accepted_; }

  private:
    bool gestured_ = false;
    int accepted_ = 0;
};

}  // namespace platform
