#pragma once
// What the renderer throws when it cannot start: a shader that does not compile or link (with the driver's
// log), a font that cannot be read, a missing GL context.
#include <stdexcept>
#include <string>

namespace render {

class RenderError : public std::runtime_error {
  public:
    explicit RenderError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace render
