#pragma once

#include <stdexcept>

namespace engine {

// A preference store could not be opened, read or written. The message names the file and the
// back end's own reason, so a log line alone is enough to find the fault.
class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
