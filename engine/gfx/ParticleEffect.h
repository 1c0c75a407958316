#pragma once
// A burst effect: Play() emits `count` particles from the object's world position, spread evenly over a cone
// of `spreadAngle` degrees about the object's up axis (a fixed pattern, not random, so the shared random
// generator's sequence is left to the game). Each particle flies at up to `speed` world units per second,
// falls with `gravity`, and fades out over `lifetime` seconds of game time. The effect steps through Step;
// the frame loop calls StepAll once per frame with the game delta.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;

    // 1 when born, 0 when it dies.
    float Remaining() const { return lifetime > 0.0f ? 1.0f - age / lifetime : 0.0f; }
};

class ParticleEffect final : public Component {
    ENGINE_OBJECT(ParticleEffect, Component)

  public:
    // Particles one burst may emit, far above any effect's need (the fight uses a few dozen).
    static constexpr std::int32_t kMaxCount = 10000;

    std::int32_t count = 24;
    // Seconds; a burst with a lifetime of 0 or less emits nothing.
    float lifetime = 0.8f;
    float speed = 4.0f;
    // Edge length of a particle's square, world units.
    float size = 0.25f;
    Color color{1.0f, 0.85f, 0.3f, 1.0f};
    // Downward acceleration, world units per second squared.
    float gravity = 6.0f;
    // Half angle of the emission cone, degrees, clamped to 0..180.
    float spreadAngle = 60.0f;
    bool playOnAwake = false;

    // Adds a burst; particles of earlier bursts keep flying.
    void Play();
    // Removes every particle at once.
    void Stop();
    bool IsPlaying() const { return size_ > 0; }
    // Moves every particle by `deltaTime` seconds and drops those past their lifetime. Negative deltas are
    // ignored.
    void Step(float deltaTime);

    // The particles flying, in the order they were emitted, read as Particle values.
    class ParticleList {
      public:
        class Iterator {
          public:
            Particle operator*() const { return list_->At(index_, burst_); }
            Iterator& operator++();
            bool operator==(const Iterator& other) const { return index_ == other.index_; }
            bool operator!=(const Iterator& other) const { return index_ != other.index_; }

          private:
            friend class ParticleList;
            Iterator(const ParticleList* list, std::size_t index);
            const ParticleList* list_;
            std::size_t index_;
            std::size_t burst_ = 0;
            std::size_t burstEnd_ = 0;
        };

        std::size_t size() const { return effect_->size_; }
        bool empty() const { return effect_->size_ == 0; }
        Particle operator[](std::size_t index) const;
        Particle front() const { return (*this)[0]; }
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, effect_->size_); }

      private:
        friend class ParticleEffect;
        explicit ParticleList(const ParticleEffect& effect) : effect_(&effect) {}
        Particle At(std::size_t index, std::size_t burst) const;
        const ParticleEffect* effect_;
    };
    ParticleList Particles() const { return ParticleList(*this); }

    // Steps every particle effect attached to `scene`.
    static void StepAll(const Scene& scene, float deltaTime);

    void Describe(Fields& fields) override;
    std::optional<FieldProblem> CheckLoadedFields() const override;
    void Awake() override;
    void OnAttach() override;
    void OnDetach() override;

  private:
    // The particles of one Play, which age together and die together.
    struct Burst {
        std::size_t count;
        float age;
        float lifetime;
    };
    void Reserve(std::size_t capacity);
    float* Positions() const { return motion_.get(); }
    float* Velocities() const { return motion_.get() + 3 * capacity_; }

    std::vector<Burst> bursts_;
    // Every particle's position (x, y, z), then every particle's velocity, in one block: the step is two flat
    // loops over floats, and a burst is one block to grow.
    std::unique_ptr<float[]> motion_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace engine
