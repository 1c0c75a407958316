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
    // Initialises SDL's controller support and opens the controllers already plugged in.
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(engine::HapticPattern pattern) override;
    // Follows controllers being plugged in and out (SDL_CONTROLLERDEVICEADDED / REMOVED); other events are
    // ignored.
    void HandleEvent(const SDL_Event& event);
    std::size_t ControllerCount() const { return controllers_.size(); }

  private:
    void Open(int deviceIndex);

    bool initialised_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace platform
