#include "framework/Installer.h"

namespace Vantor {

ENGINE_REGISTER(Installer)

}  // namespace Vantor
