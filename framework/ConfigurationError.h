#pragma once
// A fault in how the scene is put together (two systems of one class, two states with one id, an unknown
// state id, no player-data installer). Thrown during start-up; it stops the start-up at that point and its
// message names the fault and where it is.
#include <stdexcept>

namespace Vantor {

class ConfigurationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vantor
