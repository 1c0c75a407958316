/*
 * Holds the one non-template helper, which keeps the generator's include out of the header.
 */
#include "framework/CorvexExtensions.h"

#include "engine/loop/Random.h"

namespace Vantor {

float CorvexExtensions::FromMinMax(engine::Vec2 range) {
    return engine::Random::Range(range.x, range.y);
}

}  // namespace Vantor
