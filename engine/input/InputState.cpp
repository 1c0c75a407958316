/*
 * Looks up one frame's input by touch index and by axis name.
 */
#include "engine/input/InputState.h"

#include <stdexcept>
#include <string>

namespace engine {

Touch InputState::GetTouch(int index) const {
    // Refusing negatives here keeps the cast below from turning them into huge indexes.
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("InputState::GetTouch: index " + std::to_string(index) + " with " +
                                std::to_string(TouchCount()) + " touches");
    }
    return touches_[static_cast<std::size_t>(index)];
}

float InputState::GetAxis(std::string_view axisName) const {
    return axisName == kScrollWheelAxis ? scrollWheel_ : 0.0f;
}

}  // namespace engine
