#include "engine/gfx/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Fields.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Four floats the compiler keeps in one vector register where it has them (g++ and clang alike).
using Floats4 = float __attribute__((vector_size(16)));
}  // namespace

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
    const std::size_t emitted = pattern.directions.size();
    // Bursts played again while the last one still flies grow the block by doubling, not by the burst;
    // the first block has room for a few bursts of a fight's size.
    constexpr std::size_t kFirstCapacity = 64;
    if (size_ + emitted > capacity_) {
        Reserve(std::max({size_ + emitted, 2 * capacity_, kFirstCapacity}));
    }
    float* position = Positions() + 3 * size_;
    float* velocity = Velocities() + 3 * size_;
    for (std::size_t i = 0; i < emitted; ++i) {
        const Vec3 v = rotation * pattern.directions[i] * (speed * pattern.factors[i]);
        for (int axis = 0; axis < 3; ++axis) {
            position[3 * i + axis] = origin[axis];
            velocity[3 * i + axis] = v[axis];
        }
    }
    bursts_.push_back(Burst{emitted, 0.0f, lifetime});
    size_ += emitted;
}

void ParticleEffect::Reserve(std::size_t capacity) {
    // Not zeroed: only the particles' own floats are ever read.
    std::unique_ptr<float[]> motion(new float[6 * capacity]);
    if (size_ > 0) {
        std::memcpy(motion.get(), Positions(), 3 * size_ * sizeof(float));
        std::memcpy(motion.get() + 3 * capacity, Velocities(), 3 * size_ * sizeof(float));
    }
    motion_ = std::move(motion);
    capacity_ = capacity;
}

void ParticleEffect::Stop() {
    bursts_.clear();
    size_ = 0;
}

void ParticleEffect::Step(float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return;
    }
    float* position = Positions();
    float* velocity = Velocities();
    const float fall = gravity * deltaTime;
    // Gravity and the move in one flat pass over the floats (position and velocity have the same layout),
    // four particles (three vectors of four floats) at a time: every velocity float loses its share of the
    // fall, the x and z floats an exact zero, which leaves every value as it was (signed zeros too). Each
    // lane does the same single-precision operations as one float at a time.
    const std::size_t floats = 3 * size_;
    const std::size_t blocked = floats - floats % 12;
    const Floats4 shares[3] = {{0.0f, fall, 0.0f, 0.0f}, {fall, 0.0f, 0.0f, fall}, {0.0f, 0.0f, fall, 0.0f}};
    const Floats4 step = {deltaTime, deltaTime, deltaTime, deltaTime};
    for (std::size_t k = 0; k < blocked; k += 12) {
        for (std::size_t m = 0; m < 3; ++m) {
            Floats4 v;
            Floats4 p;
            std::memcpy(&v, velocity + k + 4 * m, sizeof v);
            std::memcpy(&p, position + k + 4 * m, sizeof p);
            v -= shares[m];
            p += v * step;
            std::memcpy(velocity + k + 4 * m, &v, sizeof v);
            std::memcpy(position + k + 4 * m, &p, sizeof p);
        }
    }
    for (std::size_t k = blocked; k < floats; ++k) {
        if (k % 3 == 1) {
            velocity[k] -= fall;
        }
        position[k] += velocity[k] * deltaTime;
    }
    bool anyDead = false;
    for (Burst& burst : bursts_) {
        burst.age += deltaTime;
        anyDead = anyDead || burst.age >= burst.lifetime;
    }
    if (!anyDead) {
        return;
    }
    // Close the gaps of the bursts that died, keeping the order of the others.
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t keptBursts = 0;
    for (const Burst& burst : bursts_) {
        if (!(burst.age >= burst.lifetime)) {
            if (to != from) {
                std::memmove(position + 3 * to, position + 3 * from, 3 * burst.count * sizeof(float));
                std::memmove(velocity + 3 * to, velocity + 3 * from, 3 * burst.count * sizeof(float));
            }
            to += burst.count;
            bursts_[keptBursts++] = burst;
        }
        from += burst.count;
    }
    bursts_.resize(keptBursts);
    size_ = to;
}

Particle ParticleEffect::ParticleList::At(std::size_t index, std::size_t burst) const {
    const float* position = effect_->Positions() + 3 * index;
    const float* velocity = effect_->Velocities() + 3 * index;
    Particle p;
    p.position = Vec3(position[0], position[1], position[2]);
    p.velocity = Vec3(velocity[0], velocity[1], velocity[2]);
    p.age = effect_->bursts_[burst].age;
    p.lifetime = effect_->bursts_[burst].lifetime;
    return p;
}

Particle ParticleEffect::ParticleList::operator[](std::size_t index) const {
    std::size_t burst = 0;
    for (std::size_t end = effect_->bursts_[0].count; index >= end; end += effect_->bursts_[burst].count) {
        ++burst;
    }
    return At(index, burst);
}

ParticleEffect::ParticleList::Iterator::Iterator(const ParticleList* list, std::size_t index)
    : list_(list), index_(index) {
    if (index_ < list_->size()) {
        burstEnd_ = list_->effect_->bursts_[0].count;
    }
}

ParticleEffect::ParticleList::Iterator& ParticleEffect::ParticleList::Iterator::operator++() {
    ++index_;
    if (index_ == burstEnd_ && index_ < list_->size()) {
        ++burst_;
        burstEnd_ += list_->effect_->bursts_[burst_].count;
    }
    return *this;
}

void ParticleEffect::StepAll(const Scene& scene, float deltaTime) {
    // Effects are independent of each other, so attach order is as good as any.
    for (ParticleEffect* effect : SceneRegistry<ParticleEffect>::In(&scene)) {
        if (effect->size_ > 0) {
            effect->Step(deltaTime);
        }
    }
}

}  // namespace engine
