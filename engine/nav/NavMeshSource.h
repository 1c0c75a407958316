#pragma once
// A piece of walkable ground: one convex polygon in its object's local XZ plane (at local y = `height`),
// taken into the surface by NavSurface::Build while the object is active in the hierarchy and the component
// enabled. The polygon is either `vertices` (local x, z; three or more, either winding) or, when that list
// is empty, a regular polygon of `sides` corners at distance `radius` from the object's origin, the first
// corner at `angleOffsetDegrees` from local +x towards local +z. Hexagons whose centres are `spacing` apart
// touch when radius = spacing / sqrt(3): angle offset 0 gives flat-top cells (an edge facing ±z), 30 gives
// pointy-top ones.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct NavPolygonSoup;

class NavMeshSource : public Component {
    ENGINE_OBJECT(NavMeshSource, Component)

  public:
    std::vector<Vec2> vertices;
    std::int32_t sides = 6;
    float radius = 1.0f;
    float angleOffsetDegrees = 0.0f;
    float height = 0.0f;

    void Describe(Fields& fields) override;

    // The corners in local (x, z); empty when the settings describe no polygon (fewer than three corners or
    // a radius that is not positive).
    const std::vector<Vec2>& LocalPolygon() const {
        if (vertices.size() >= 3) {
            return vertices;
        }
        if (cacheValid_ && cachedSides_ == sides && cachedRadius_ == radius &&
            cachedAngle_ == angleOffsetDegrees) {
            return cache_;
        }
        return RegularPolygon();
    }
    // Appends the polygon in world space; returns false (appending nothing) when there is none.
    bool AppendWorldPolygon(NavPolygonSoup& soup) const;

    void OnAttach() override;
    void OnDetach() override;

  private:
    // Works out the regular polygon of the settings into the cache.
    const std::vector<Vec2>& RegularPolygon() const;
    // The regular polygon is cached until its settings change.
    mutable std::vector<Vec2> cache_;
    mutable std::int32_t cachedSides_ = 0;
    mutable float cachedRadius_ = 0.0f;
    mutable float cachedAngle_ = 0.0f;
    mutable bool cacheValid_ = false;
};

}  // namespace engine
