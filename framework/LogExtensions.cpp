#include "framework/LogExtensions.h"

namespace Vantor::Extensions {

void LogExtensions::Log(std::string_view /*line*/) {}

}  // namespace Vantor::Extensions
