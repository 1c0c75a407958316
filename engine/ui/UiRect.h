#pragma once
// An axis-aligned rectangle: `min` is its bottom-left corner, `size` its width and height (y up, like the
// screen). A rectangle with a negative or zero side contains no point.
#include "engine/core/Math.h"

namespace engine {

struct UiRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // Bottom and left edges belong to the rectangle, top and right ones do not, so two rectangles that share
    // an edge never both contain a point on it.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
    }

    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
