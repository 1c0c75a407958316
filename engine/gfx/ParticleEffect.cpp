#include "engine/gfx/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Fields.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER(ParticleEffect)

void ParticleEffect::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("count", count);
    fields.Field("lifetime", lifetime);
    fields.Field("speed", speed);
    fields.Field("size", size);
    fields.Field("color", color);
    fields.Field("gravity", gravity);
    fields.Field("spreadAngle", spreadAngle);
    fields.Field("playOnAwake", playOnAwake);
}

void ParticleEffect::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleEffect::OnAttach() {
    SceneRegistry<ParticleEffect>::Add(GetScene(), this);
}

void ParticleEffect::OnDetach() {
    SceneRegistry<ParticleEffect>::Remove(GetScene(), this);
}

std::optional<Component::FieldProblem> ParticleEffect::CheckLoadedFields() const {
    if (count > kMaxCount) {
        return FieldProblem{"count", "a burst emits at most " + std::to_string(kMaxCount) +
                                         " particles, got " + std::to_string(count)};
    }
    return std::nullopt;
}

namespace {

// The directions and speed factors of one burst's particles, in the effect's own frame: they depend on the
// particle count and the cone alone, and the fight plays the same few effects hundreds of times, so the
// last few patterns are kept instead of taking a cosine, a sine and a remainder per particle every burst.
struct BurstPattern {
    std::int32_t count = 0;
    float spreadAngle = 0.0f;
    std::vector<Vec3> directions;
    std::vector<float> factors;
};

const BurstPattern& PatternFor(std::int32_t count, float spreadAngle) {
    static std::vector<BurstPattern> kept;
    for (const BurstPattern& pattern : kept) {
        // Compared by bits: any angle the field can hold, a NaN included, names one pattern.
        if (pattern.count == count && std::memcmp(&pattern.spreadAngle, &spreadAngle, sizeof(float)) == 0) {
            return pattern;
        }
    }
    constexpr std::size_t kKept = 4;
    if (kept.size() == kKept) {
        kept.erase(kept.begin());
    }
    BurstPattern& pattern = kept.emplace_back();
    pattern.count = count;
    pattern.spreadAngle = spreadAngle;
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad);
    // A Fibonacci spiral over the cap of the cone: even coverage for any count, the same every time.
    constexpr float kGoldenAngle = 2.39996323f;
    pattern.directions.reserve(static_cast<std::size_t>(count));
    pattern.factors.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float cosTheta = 1.0f - t * (1.0f - cosSpread);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = kGoldenAngle * static_cast<float>(i);
        pattern.directions.emplace_back(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        // Speeds vary in a fixed pattern between 60% and 100% so the burst does not fly as one shell.
        pattern.factors.push_back(0.6f + 0.4f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f));
    }
    return pattern;
}

}  // namespace

void ParticleEffect::Play() {
    if (count <= 0 || lifetime <= 0.0f) {
        return;
    }
    const Vec3 origin = transform()->Position();
    const Quat rotation = transform()->Rotation();
    const BurstPattern& pattern = PatternFor(count, spreadAngle);
    // Bursts played again while the last one still flies grow the buffer by doubling, not by the burst.
    const std::size_t needed = particles_.size() + static_cast<std::size_t>(count);
    if (needed > particles_.capacity()) {
        particles_.reserve(std::max(needed, 2 * particles_.capacity()));
    }
    for (std::size_t i = 0; i < pattern.directions.size(); ++i) {
        Particle p;
        p.position = origin;
        p.velocity = rotation * pattern.directions[i] * (speed * pattern.factors[i]);
        p.lifetime = lifetime;
        particles_.push_back(p);
    }
}

void ParticleEffect::Stop() {
    particles_.clear();
}

void ParticleEffect::Step(float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return;
    }
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        p.age += deltaTime;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

void ParticleEffect::StepAll(const Scene& scene, float deltaTime) {
    // Effects are independent of each other, so attach order is as good as any.
    for (ParticleEffect* effect : SceneRegistry<ParticleEffect>::In(&scene)) {
        if (!effect->particles_.empty()) {
            effect->Step(deltaTime);
        }
    }
}

}  // namespace engine
