#pragma once
// The one shared, seeded random generator of the game. Our own PCG32 and our own range mapping, so a seed
// gives the same draws on every platform and standard library.
#include <cstdint>

namespace engine {

class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Whole number in [min, max); returns min when max <= min.
    std::int32_t Range(std::int32_t min, std::int32_t max);
    // Number in the closed range [min, max].
    float Range(float min, float max);
    // Number in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    // The whole generator state, so a replay can continue the draws from where a recorded run stood.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
        bool operator==(const State&) const = default;
    };
    State GetState() const { return {state_, increment_}; }
    void SetState(const State& s) {
        state_ = s.state;
        increment_ = s.increment | 1u;
    }

  private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

// Static facade over the shared generator.
class Random {
  public:
    static void InitState(std::uint64_t seed) { Shared().Seed(seed); }
    static std::int32_t Range(std::int32_t min, std::int32_t max) { return Shared().Range(min, max); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static float Value() { return Shared().Value(); }
    static RandomGenerator& Shared();
};

}  // namespace engine
