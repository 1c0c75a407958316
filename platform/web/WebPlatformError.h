#pragma once
// What the browser platform throws when it cannot start (no canvas, no WebGL2 context).
#include <stdexcept>
#include <string>

namespace platform {

class WebPlatformError : public std::runtime_error {
  public:
    explicit WebPlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
