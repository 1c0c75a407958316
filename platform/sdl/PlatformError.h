#pragma once
// What the desktop platform throws when it cannot start (no video driver, no OpenGL 3.3 context), with SDL's
// own message.
#include <stdexcept>
#include <string>

namespace platform {

class PlatformError : public std::runtime_error {
  public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
