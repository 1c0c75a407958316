/*
 * Judges progress by ground-plane distance to the path's end and by corridor polygons left, each
 * call either starting a measurement, waiting out a pass, recording progress or adding to the
 * stall time.
 */
#include "engine/nav/StallWatch.h"

#include <algorithm>
#include <cmath>

namespace engine::nav {

namespace {

float FlatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void StallWatch::Update(Vec3 position, Vec3 pathEnd, std::size_t polygonsLeft, float radius, float h,
                        float stallTime, float passDistance) {
    const float toEnd = FlatDistance(position, pathEnd);
    if (!measuring_ || !(pathEnd == end_)) {
        // A path to somewhere else: progress counts from here.
        Restart();
        measuring_ = true;
        end_ = pathEnd;
        closest_ = toEnd;
        fewestPolygons_ = polygonsLeft;
        return;
    }
    if (passing_) {
        if (!(FlatDistance(position, passFrom_) < passDistance)) {
            passing_ = false;
            stalled_ = 0.0f;
            // Measured afresh, since passing may have led the agent further from the end than its
            // old closest distance.
            closest_ = toEnd;
            fewestPolygons_ = polygonsLeft;
        }
        return;
    }
    // The floor keeps a zero radius from counting standing still as progress. With radius 0.5 and
    // closest_ 10, a distance of 9.5 counts.
    const float step = std::max(radius, 1e-3f);
    if (toEnd <= closest_ - step || polygonsLeft < fewestPolygons_) {
        stalled_ = 0.0f;
        closest_ = toEnd;
        fewestPolygons_ = std::min(fewestPolygons_, polygonsLeft);
        return;
    }
    stalled_ += h;
    if (stalled_ >= stallTime) {
        passing_ = true;
        passFrom_ = position;
    }
}

}  // namespace engine::nav
