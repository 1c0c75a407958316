#pragma once
// Notices an agent that follows a path but no longer gets on along it: held by other agents in a way that
// keeping apart cannot undo. Two agents walking at each other along one line push each other straight back
// and stand nose to nose for good; where crowds meet, a knot of them can do the same. Such an agent passes
// through the others (it ignores them; they still make room for it) until it has moved on, so every path
// ends. Fed with the crowd step's own numbers, so it is as reproducible as the step.
#include <cstddef>

#include "engine/core/Math.h"

namespace engine::nav {

class StallWatch {
  public:
    // Forgets what it measured: a new destination, a teleport, no path.
    void Restart() { *this = StallWatch{}; }
    // After a step of `h` seconds on a path: where the agent stands, where its path ends and how many
    // corridor polygons are left. Progress is coming `radius` closer to the end or reaching a polygon further
    // on; none for `stallTime` seconds starts passing, which lasts until the agent has moved `passDistance`.
    void Update(Vec3 position, Vec3 pathEnd, std::size_t polygonsLeft, float radius, float h, float stallTime,
                float passDistance);
    // True while the agent walks through other agents.
    bool Passing() const { return passing_; }

  private:
    Vec3 end_{0.0f};
    Vec3 passFrom_{0.0f};
    float closest_ = 0.0f;  // distance to the end when it last made progress
    float stalled_ = 0.0f;  // seconds without progress
    std::size_t fewestPolygons_ = 0;
    bool measuring_ = false;
    bool passing_ = false;
};

}  // namespace engine::nav
