#pragma once
// The straight path through a corridor of polygons ("simple stupid funnel"): the shortest line from start to
// goal that stays inside the corridor, as the list of corners where it turns. Portal ends that touch a wall
// are pulled in by `clearance` (at most half the portal), so an agent of that radius rounds a corner instead
// of scraping it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

// The edge between two consecutive corridor polygons, seen by a walker going from the first to the second.
struct NavPortal {
    Vec3 left{0.0f};
    Vec3 right{0.0f};
};

// The portal from polygon `from` into its neighbour `to`, ends pulled in by `clearance` where they touch a
// wall. False (portal untouched) when the two are not neighbours.
bool CorridorPortal(const NavMesh& mesh, std::uint32_t from, std::uint32_t to, float clearance,
                    NavPortal& portal);

// Appends up to `maxCorners` corners after `start` to `corners` (cleared first); the goal is the last corner
// when it is reached within that budget, and the return value says whether it was. The corridor runs from
// the polygon of `start` to that of `goal`. `cornerIndices` (optional) receives, per corner, the index in the
// corridor of the polygon the path goes on into from there.
bool StraightenCorridor(const NavMesh& mesh, Vec3 start, Vec3 goal, const std::uint32_t* corridor,
                        std::size_t count, float clearance, std::size_t maxCorners,
                        std::vector<Vec3>& corners, std::vector<std::uint32_t>* cornerIndices = nullptr);

// The same over portals worked out before (portals[i] joins corridor polygons i and i + 1), for agents that
// straighten the rest of their corridor every step.
bool StraightenPortals(Vec3 start, Vec3 goal, const NavPortal* portals, std::size_t portalCount,
                       std::size_t maxCorners, std::vector<Vec3>& corners);

// The same, with the corner indices of StraightenCorridor (the corridor polygon the path goes on into from
// each corner; portals[i] leads into polygon i + 1).
bool StraightenPortals(Vec3 start, Vec3 goal, const NavPortal* portals, std::size_t portalCount,
                       std::size_t maxCorners, std::vector<Vec3>& corners,
                       std::vector<std::uint32_t>& cornerIndices);

}  // namespace engine
