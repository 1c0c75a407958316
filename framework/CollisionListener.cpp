/*
 * Registers both listener components; their relaying is inline in the header.
 */
#include "framework/CollisionListener.h"

namespace Vantor {

ENGINE_REGISTER(CollisionListener)
ENGINE_REGISTER(CollisionListener2D)

}  // namespace Vantor
