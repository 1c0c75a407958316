#pragma once
// The framework's log hook. Callers format their line first; the hook takes it and discards it, so release
// builds pay only for the formatting.
#include <string_view>

namespace Vantor::Extensions {

class LogExtensions {
  public:
    LogExtensions() = delete;
    static void Log(std::string_view line);
};

}  // namespace Vantor::Extensions
