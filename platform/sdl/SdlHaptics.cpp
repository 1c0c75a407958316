/*
 * Plays each pattern as one rumble on every open controller. Start brings up SDL's controller
 * support and fills the list, HandleEvent keeps it current as devices come and go, and Play walks
 * it. The list owns one SDL reference per controller, given back on removal or in the destructor.
 * Before Start, or after it failed, the list is empty and Play does nothing.
 */
#include "platform/sdl/SdlHaptics.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace platform {

Rumble RumbleFor(engine::HapticPattern pattern) {
    using engine::HapticPattern;
    switch (pattern) {
        case HapticPattern::Success:
            return {0x3000, 0xB000, 120};
        case HapticPattern::Warning:
            return {0x8000, 0x8000, 200};
        case HapticPattern::Failure:
            return {0xC000, 0x4000, 300};
        case HapticPattern::LightImpact:
            return {0x2000, 0x6000, 40};
        case HapticPattern::MediumImpact:
            return {0x6000, 0x9000, 60};
        case HapticPattern::HeavyImpact:
            return {0xC000, 0xC000, 90};
        case HapticPattern::SoftImpact:
            return {0x5000, 0x2000, 70};
        case HapticPattern::RigidImpact:
            return {0x3000, 0xE000, 35};
        case HapticPattern::Selection:
            return {0x0000, 0x4000, 25};
    }
    // A value outside the enumeration gives zero strength for zero milliseconds, which SDL treats
    // as stopping the rumble.
    return {};
}

SdlHaptics::SdlHaptics() = default;

void SdlHaptics::Start() {
    if (started_) {
        return;
    }
    // Set before the attempt, so a failed start is not tried again by a later call.
    started_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        // Rumble is a nicety: without controller support the game plays on without it.
        engine::Log::Warning(std::string("haptics: no game controller support: ") + SDL_GetError());
        return;
    }
    // Kept apart from started_ so that the destructor quits the subsystem only if its
    // initialisation succeeded.
    initialised_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        Open(i);
    }
}

SdlHaptics::~SdlHaptics() {
    // Controllers are closed before the subsystem that owns them is shut down.
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlHaptics::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    // Opening an open controller again only counts one more reference to it; give that back.
    if (std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end()) {
        SDL_GameControllerClose(controller);
        return;
    }
    // Reached once per controller, so one close for each entry balances the opens.
    controllers_.push_back(controller);
}

void SdlHaptics::HandleEvent(const SDL_Event& event) {
    if (!initialised_) {
        return;
    }
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device `which` is a device index, as Open expects; for a removed one it is
        // an instance id, hence the search by SDL_JoystickInstanceID below.
        Open(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == event.cdevice.which;
        });
        if (it != controllers_.end()) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
        }
    }
}

void SdlHaptics::Play(engine::HapticPattern pattern) {
    const Rumble rumble = RumbleFor(pattern);
    for (SDL_GameController* controller : controllers_) {
        // A controller without motors answers -1; that is not an error worth a message.
        SDL_GameControllerRumble(controller, rumble.lowFrequency, rumble.highFrequency, rumble.milliseconds);
    }
}

}  // namespace platform
