#pragma once
// What both fight systems do with units: send every unit of a cell to another cell, and find the units that
// have come within the arrival distance of their target. Each side's system owns its own list; these helpers
// only create units into it and report arrivals from it.
#include <cstdint>
#include <vector>

#include "board/HexComponent.h"
#include "board/PeopleComponent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Scene.h"
#include "engine/scene_io/Prefab.h"
#include "model/EHexType.h"

namespace fight {

// World units within which a unit has reached its target cell (measured in three dimensions).
inline constexpr float kArrivalDistance = 3.0f;

// Creates `from`'s currentPeopleCount copies of `unitTemplate` at `from`'s position, each of side `side`
// walking to `to`, appends them to `list` in creation order, then empties `from` (count 0, label "0").
// A template without a PeopleComponent sends nothing but still empties the cell: the units are gone either
// way, and a cell never shows units it cannot send. Returns the number of units created.
template <class List>
std::int32_t SendAll(const engine::Prefab& unitTemplate, HexComponent& from, HexComponent& to, EHexType side,
                     List& list);

// Whether a unit at `unitAt` is within kArrivalDistance of a target at `targetAt`.
inline bool WithinArrival(engine::Vec3 unitAt, engine::Vec3 targetAt) {
    const engine::Vec3 d = unitAt - targetAt;
    return d.x * d.x + d.y * d.y + d.z * d.z <= kArrivalDistance * kArrivalDistance;
}

// Whether `unit` is within kArrivalDistance of its target. A unit whose target is gone counts as arrived, so
// the caller drops it instead of letting it walk forever.
bool HasArrived(const PeopleComponent& unit);

// Resolves every unit of `units` that has reached its target (as HasArrived says): `arrive(unit, target)`
// when the target cell still exists, then the unit is destroyed; gone and arrived entries leave the list,
// which is compacted in place so the rest keep their order and a frame in which thousands arrive stays
// linear.
template <class Arrive>
void ResolveArrivals(std::vector<engine::WeakRef<PeopleComponent>>& units, Arrive&& arrive) {
    // Units sent together walk to the same cell and sit together in the list, so the target's position is
    // read once for a run of them. Between two reads only `arrive` runs game code, so after an arrival the
    // next unit reads its target again.
    const HexComponent* lastTarget = nullptr;
    engine::Vec3 targetAt(0.0f);
    std::size_t kept = 0;
    // Each check reads the unit, then its object, then its transform, one miss after another in a crowd:
    // each of them is asked for a few units ahead, the object once the unit has come, the transform once
    // the object has.
    constexpr std::size_t kAhead = 4;
    const std::size_t count = units.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 3 * kAhead < count) {
            engine::PrefetchObject(units[i + 3 * kAhead].Get());
        }
        if (i + 2 * kAhead < count) {
            if (const PeopleComponent* ahead = units[i + 2 * kAhead].Get()) {
                engine::PrefetchObject(ahead->gameObject());
            }
        }
        if (i + kAhead < count) {
            if (const PeopleComponent* ahead = units[i + kAhead].Get()) {
                engine::PrefetchObject(ahead->transform());
            }
        }
        PeopleComponent* unit = units[i].Get();
        if (unit == nullptr) {
            continue;
        }
        HexComponent* target = unit->endHex.Get();
        if (target != nullptr) {
            if (target != lastTarget) {
                lastTarget = target;
                targetAt = target->transform()->Position();
            }
            if (!WithinArrival(unit->transform()->Position(), targetAt)) {
                if (kept != i) {
                    units[kept] = units[i];
                }
                ++kept;
                continue;
            }
            arrive(*unit, *target);
            lastTarget = nullptr;
        }
        engine::Destroy(unit->gameObject());
    }
    units.resize(kept);
}

// Sets the cell's count label to its count in decimal.
void ShowCount(HexComponent& hex);

// One unit of `unitTemplate` at `from`, of side `side`, walking to `to`; null when the template has no unit.
PeopleComponent* CreateUnit(const engine::Prefab& unitTemplate, HexComponent& from, HexComponent& to,
                            EHexType side);

template <class List>
std::int32_t SendAll(const engine::Prefab& unitTemplate, HexComponent& from, HexComponent& to, EHexType side,
                     List& list) {
    std::int32_t sent = 0;
    for (std::int32_t i = 0; i < from.currentPeopleCount; ++i) {
        PeopleComponent* unit = CreateUnit(unitTemplate, from, to, side);
        if (unit == nullptr) {
            break;
        }
        list.push_back(unit);
        ++sent;
    }
    from.currentPeopleCount = 0;
    ShowCount(from);
    return sent;
}

}  // namespace fight
