/*
 * Holds the points, width and color of a line; indexed reads and writes both go through
 * CheckedIndex, which throws before the vector is touched.
 */
#include "engine/gfx/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

ENGINE_REGISTER(LineRenderer)

namespace {
std::size_t CheckedIndex(int index, std::size_t size) {
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw std::out_of_range("LineRenderer: position " + std::to_string(index) + " of " +
                                std::to_string(size));
    }
    return static_cast<std::size_t>(index);
}
}  // namespace

void LineRenderer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Field("positions", positions);
    fields.Field("width", width);
    fields.Field("color", color);
}

void LineRenderer::SetPositionCount(int count) {
    // The sign is tested before the cast, since a negative int would turn into a huge size. From
    // three points, a count of 5 keeps them and appends two.
    positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u, Vec3(0.0f));
}

Vec3 LineRenderer::GetPosition(int index) const {
    return positions[CheckedIndex(index, positions.size())];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    positions[CheckedIndex(index, positions.size())] = position;
}

}  // namespace engine
