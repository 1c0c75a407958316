#pragma once
// Haptic patterns as game-controller rumble, on every controller that is plugged in (none: nothing happens).
// Each pattern is one rumble of a low- and a high-frequency motor strength for a few milliseconds; a new
// pattern replaces the one still playing, as on a phone.
#include <cstdint>
#include <vector>

#include "engine/services/Haptics.h"

struct _SDL_GameController;
union SDL_Event;

namespace platform {

struct Rumble {
    std::uint16_t lowFrequency = 0;
    std::uint16_t highFrequency = 0;
    std::uint32_t milliseconds = 0;
};

// The rumble that stands for each pattern.
Rumble RumbleFor(engine::HapticPattern pattern);

class SdlHaptics final : public engine::IHaptics {
  public:
    // Does nothing until Start: bringing up controller support takes a few milliseconds a launch can do
    // without until its first frame is shown.
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Initialises SDL's controller support and opens the controllers already plugged in; once only.
    void Start();
    void Play(engine::HapticPattern pattern) override;
    // Follows controllers being plugged in and out (SDL_CONTROLLERDEVICEADDED / REMOVED); other events are
    // ignored.
    void HandleEvent(const SDL_Event& event);
    std::size_t ControllerCount() const { return controllers_.size(); }

  private:
    void Open(int deviceIndex);

    bool started_ = false;
    bool initialised_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace platform
