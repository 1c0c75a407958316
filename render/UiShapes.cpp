/*
 * Gathers UI shapes as quads in a list on the CPU and draws them all with one call. Add turns a
 * rectangle into six vertices that carry what mode 3 of the sprite shader needs, and Flush uploads
 * the list, draws it and empties it for the next batch. The vertex layout is recorded once, in the
 * constructor.
 */
#include "render/UiShapes.h"

#include <cstddef>

#include "render/GL.h"
#include "render/ShaderProgram.h"

namespace render {

namespace {

// The sprite program's mode for shapes (ShaderSources.h).
constexpr int kShapeMode = 3;

struct ShapeVertex {
    engine::Vec3 position;
    engine::Vec2 local;
    engine::Vec2 half;
    engine::Color color;
    float shape;
};

}  // namespace

const std::vector<std::string_view>& UiShapeNames() {
    // The position in this list is the id that the shader branches on: "gem" is at index 4 and
    // Shape tests shape == 4. Reordering the names would draw the wrong pictures, and a new name
    // needs a branch with its index.
    static const std::vector<std::string_view> names = {"panel", "pill",        "button", "coin", "gem",
                                                        "hex",   "hex_outline", "circle", "plus", "person",
                                                        "clock", "arrow_up",    "cross"};
    return names;
}

int UiShapeId(std::string_view sprite) {
    const auto& names = UiShapeNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == sprite) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct UiShapeBatch::Impl {
    explicit Impl(const ShaderProgram& spriteProgram) : program(spriteProgram) {}
    const ShaderProgram& program;
    GLuint vao = 0;
    GLuint vbo = 0;
    std::vector<ShapeVertex> vertices;
};

UiShapeBatch::UiShapeBatch(const ShaderProgram& spriteProgram)
    : impl_(std::make_unique<Impl>(spriteProgram)) {
    Impl& r = *impl_;
    glGenVertexArrays(1, &r.vao);
    glGenBuffers(1, &r.vbo);
    glBindVertexArray(r.vao);
    // The buffer must be bound before the attribute calls, because each glVertexAttribPointer
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    // The sprite program's inputs: position, the point in the shape as its uv, colour, half size, shape.
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(ShapeVertex)),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(ShapeVertex, position));
    attribute(1, 2, offsetof(ShapeVertex, local));
    attribute(2, 4, offsetof(ShapeVertex, color));
    attribute(3, 2, offsetof(ShapeVertex, half));
    attribute(4, 1, offsetof(ShapeVertex, shape));
    glBindVertexArray(0);
}

UiShapeBatch::~UiShapeBatch() {
    glDeleteVertexArrays(1, &impl_->vao);
    glDeleteBuffers(1, &impl_->vbo);
}

void UiShapeBatch::Add(int shape, const engine::UiRect& box, engine::Color color) {
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(box.size.x > 0.0f) || !(box.size.y > 0.0f)) {
        return;
    }
    const engine::Vec2 half = box.size * 0.5f;
    const engine::Vec2 centre = box.min + half;
    const auto s = static_cast<float>(shape);
    // A box at (10, 20) of size (40, 20) has half size (20, 10) and centre (30, 30), so corner(-1,
    // -1) has local (-20, -10) and position (10, 20).
    auto corner = [&](float sx, float sy) {
        const engine::Vec2 local(sx * half.x, sy * half.y);
        return ShapeVertex{engine::Vec3(centre + local, 0.0f), local, half, color, s};
    };
    const ShapeVertex a = corner(-1, -1), bb = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
    impl_->vertices.insert(impl_->vertices.end(), {a, bb, c, a, c, d});
}

bool UiShapeBatch::Empty() const {
    return impl_->vertices.empty();
}

int UiShapeBatch::Flush(const engine::Mat4& pixels) {
    Impl& r = *impl_;
    if (r.vertices.empty()) {
        return 0;
    }
    r.program.Use();
    r.program.Set("uViewProjection", pixels);
    r.program.Set("uMode", kShapeMode);
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.vertices.size() * sizeof(ShapeVertex)),
                 r.vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.vertices.size()));
    // GL has copied the vertices by now. Clearing keeps the vector's capacity, so later batches
    // can reuse the memory.
    r.vertices.clear();
    return 1;
}

}  // namespace render
