#include "engine/nav/NavMeshSource.h"

#include <cmath>
#include <cstring>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMath.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_REGISTER(NavMeshSource)

namespace {
constexpr std::int32_t kMaxSides = 64;

// The regular polygon made last, by any source: the cells of a board share their settings, so the first build
// after a level is placed works out the sines and cosines once instead of once per cell. Settings are
// compared bit for bit, so a hit gives exactly the corners the source would have made itself.
struct LastPolygon {
    std::int32_t sides = 0;
    std::uint32_t radiusBits = 0;
    std::uint32_t angleBits = 0;
    bool valid = false;
    std::vector<Vec2> corners;
};
LastPolygon& LastMade() {
    static LastPolygon last;
    return last;
}
std::uint32_t Bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
}  // namespace

void NavMeshSource::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("vertices", vertices);
    fields.Field("sides", sides);
    fields.Field("radius", radius);
    fields.Field("angleOffsetDegrees", angleOffsetDegrees);
    fields.Field("height", height);
}

const std::vector<Vec2>& NavMeshSource::RegularPolygon() const {
    cache_.clear();
    cachedSides_ = sides;
    cachedRadius_ = radius;
    cachedAngle_ = angleOffsetDegrees;
    cacheValid_ = true;
    if (sides < 3 || sides > kMaxSides || !(radius > 0.0f) || !std::isfinite(radius) ||
        !std::isfinite(angleOffsetDegrees)) {
        return cache_;
    }
    LastPolygon& last = LastMade();
    if (last.valid && last.sides == sides && last.radiusBits == Bits(radius) &&
        last.angleBits == Bits(angleOffsetDegrees)) {
        cache_ = last.corners;
        return cache_;
    }
    const double step = 360.0 / sides;
    for (std::int32_t k = 0; k < sides; ++k) {
        double s = 0.0;
        double c = 1.0;
        nav::SinCosDegrees(static_cast<double>(angleOffsetDegrees) + step * k, s, c);
        cache_.emplace_back(static_cast<float>(radius * c), static_cast<float>(radius * s));
    }
    last.sides = sides;
    last.radiusBits = Bits(radius);
    last.angleBits = Bits(angleOffsetDegrees);
    last.corners = cache_;
    last.valid = true;
    return cache_;
}

bool NavMeshSource::AppendWorldPolygon(NavPolygonSoup& soup) const {
    const std::vector<Vec2>& local = LocalPolygon();
    if (local.size() < 3) {
        return false;
    }
    const Mat4& m = transform()->LocalToWorld();
    const Vec3 base = Vec3(m[3]) + Vec3(m[1]) * height;
    const Vec3 ax = Vec3(m[0]);
    const Vec3 az = Vec3(m[2]);
    for (const Vec2& p : local) {
        soup.points.push_back(base + ax * p.x + az * p.y);
    }
    soup.ends.push_back(static_cast<std::uint32_t>(soup.points.size()));
    return true;
}

void NavMeshSource::OnAttach() {
    NavWorld::For(*GetScene()).AddSource(this);
}

void NavMeshSource::OnDetach() {
    if (NavWorld* world = NavWorld::Find(*GetScene())) {
        world->RemoveSource(this);
    }
}

}  // namespace engine
