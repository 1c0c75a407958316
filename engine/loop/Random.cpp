/*
 * Steps a 64-bit state to draw 32-bit numbers, which the two Range overloads map to whole or real
 * ranges.
 */
#include "engine/loop/Random.h"

namespace engine {

void RandomGenerator::Seed(std::uint64_t seed) {
    state_ = 0;
    // The low bit keeps the increment odd, which the generator needs for its full period.
    increment_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t RandomGenerator::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask matters when rot is 0: a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t RandomGenerator::Range(std::int32_t min, std::int32_t max) {
    // Returns without drawing, so an empty range leaves the sequence unmoved.
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint32_t limit = (0u - span) % span;
    // With span 10, limit is 6: draws 0 to 5 are repeated, leaving a multiple of 10 values.
    std::uint32_t r;
    do {
        r = NextU32();
    } while (r < limit);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + (r % span));
}

float RandomGenerator::Range(float min, float max) {
    // 24 random bits over 2^24 - 1 reach both ends of the range exactly.
    const float unit = static_cast<float>(NextU32() >> 8u) / 16777215.0f;
    return min + (max - min) * unit;
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace engine
