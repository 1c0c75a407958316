#include "engine/scene_io/Prefab.h"

namespace engine {

ENGINE_REGISTER(Prefab)

}  // namespace engine
