#include "render/UiShapes.h"

#include <cstddef>

#include "render/GL.h"
#include "render/ShaderProgram.h"

namespace render {

namespace {

const char* const kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aShape;
uniform mat4 uPixels;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out float vShape;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vShape = aShape;
    gl_Position = uPixels * vec4(aPosition, 1.0);
}
)";

// Distances are in screen pixels, negative inside. Each shape gives a distance and a shaded colour.
const char* const kShapeFragment = R"(
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in float vShape;
out vec4 fragColor;

float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Circle(vec2 p, float r) { return length(p) - r; }
// Pointy-top hexagon of inradius r (flat sides left and right).
float Hexagon(vec2 p, float r) {
    const vec3 k = vec3(-0.866025404, 0.5, 0.577350269);
    p = abs(p.yx);
    p -= 2.0 * min(dot(k.xy, p), 0.0) * k.xy;
    p -= vec2(clamp(p.x, -k.z * r, k.z * r), r);
    return length(p) * sign(p.y);
}
// Signed distance to the line through a and b; inside is to the left of a -> b (counter-clockwise polygons).
float Edge(vec2 p, vec2 a, vec2 b) {
    vec2 e = normalize(b - a);
    vec2 n = vec2(e.y, -e.x);
    return dot(p - a, n);
}
float Segment(vec2 p, vec2 a, vec2 b, float w) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - w;
}
vec3 Darker(vec3 c, float f) { return c * f; }
vec3 Lighter(vec3 c, float f) { return mix(c, vec3(1.0), f); }

void main() {
    vec2 p = vLocal;
    vec2 b = vHalf;
    float m = min(b.x, b.y);
    int shape = int(vShape + 0.5);
    vec3 base = vColor.rgb;
    vec3 col = base;
    float d = 1e5;
    if (shape == 0 || shape == 1 || shape == 2) {
        // panel, pill, button
        float r = shape == 1 ? m : min(m * 0.45, 28.0);
        d = RoundBox(p, b, r);
        float rim = shape == 2 ? 4.0 : 3.0;
        col = mix(Lighter(base, 0.10), Darker(base, 0.92), clamp(0.5 - p.y / (2.0 * b.y), 0.0, 1.0));
        if (shape == 2) {
            float bevel = max(b.y * 0.16, 6.0);
            col = mix(col, Darker(base, 0.68), smoothstep(-b.y + bevel + 1.0, -b.y + bevel - 1.0, p.y));
        }
        col = mix(col, Darker(base, 0.6), smoothstep(-rim - 0.75, -rim + 0.75, d));
    } else if (shape == 3) {
        // coin
        float R = m;
        d = Circle(p, R);
        float rr = length(p);
        col = base;
        col = mix(col, Darker(base, 0.72), smoothstep(R * 0.80 - 0.75, R * 0.80 + 0.75, rr));
        float ring = abs(rr - R * 0.62) - max(R * 0.035, 0.75);
        col = mix(col, Darker(base, 0.8), smoothstep(0.75, -0.75, ring));
        float stamp = RoundBox(p, vec2(R * 0.11, R * 0.34), R * 0.1);
        col = mix(col, Darker(base, 0.7), smoothstep(0.75, -0.75, stamp));
        float shine = Circle(p - vec2(-R * 0.35, R * 0.38), R * 0.16);
        col = mix(col, Lighter(base, 0.6), 0.8 * smoothstep(0.75, -0.75, shine));
        col = mix(col, Darker(base, 0.5), smoothstep(-2.25, -0.75, d));
    } else if (shape == 4) {
        // gem: flat table, two shoulders, a point below
        float R = min(b.x, b.y * 1.05);
        vec2 t0 = vec2(-0.55, 0.62) * R, t1 = vec2(0.55, 0.62) * R;
        vec2 s0 = vec2(-R, 0.18 * R), s1 = vec2(R, 0.18 * R);
        vec2 tip = vec2(0.0, -0.95 * R);
        d = max(max(Edge(p, s0, tip), Edge(p, tip, s1)), max(max(Edge(p, s1, t1), Edge(p, t1, t0)), Edge(p, t0, s0)));
        if (p.y > 0.18 * R) {
            col = Lighter(base, 0.35);
            if (abs(p.x) < 0.25 * R) col = Lighter(base, 0.55);
        } else {
            col = p.x < -0.02 * R ? base : Darker(base, 0.72);
            if (abs(p.x) < 0.22 * R * (p.y + 0.95 * R) / (1.13 * R)) col = Lighter(base, 0.15);
        }
        float shine = Circle(p - vec2(-0.3 * R, 0.4 * R), 0.1 * R);
        col = mix(col, vec3(1.0), 0.85 * smoothstep(0.75, -0.75, shine));
        col = mix(col, Darker(base, 0.5), smoothstep(-2.25, -0.75, d));
    } else if (shape == 5 || shape == 6) {
        // hex, hex_outline
        float r = min(b.x, b.y * 0.8660254);
        d = Hexagon(p, r);
        float rim = max(r * 0.09, 2.5);
        if (shape == 6) {
            d = abs(d + rim * 0.5) - rim * 0.5;
            col = base;
        } else {
            col = mix(Lighter(base, 0.18), Darker(base, 0.85), clamp(0.5 - p.y / (2.0 * b.y), 0.0, 1.0));
            col = mix(col, Darker(base, 0.6), smoothstep(-rim - 0.75, -rim + 0.75, d));
        }
    } else if (shape == 7) {
        d = Circle(p, m);
    } else if (shape == 8) {
        float w = m * 0.2;
        d = min(RoundBox(p, vec2(m, w), w * 0.5), RoundBox(p, vec2(w, m), w * 0.5));
    } else if (shape == 9) {
        // person: head and shoulders
        float head = Circle(p - vec2(0.0, 0.42 * m), 0.32 * m);
        float body = RoundBox(p - vec2(0.0, -0.5 * m), vec2(0.62 * m, 0.42 * m), 0.38 * m);
        d = min(head, max(body, -p.y - 0.92 * m));
        col = mix(base, Darker(base, 0.8), smoothstep(0.0, -m, p.y));
    } else if (shape == 10) {
        // clock
        float ring = abs(Circle(p, m * 0.86)) - m * 0.14;
        float hands = min(Segment(p, vec2(0.0), vec2(0.0, 0.55 * m), 0.09 * m),
                          Segment(p, vec2(0.0), vec2(0.4 * m, 0.0), 0.09 * m));
        d = min(ring, hands);
    } else if (shape == 11) {
        // arrow_up
        vec2 a = vec2(-0.9, 0.05) * m, c = vec2(0.9, 0.05) * m, top = vec2(0.0, 0.95) * m;
        float head = max(max(Edge(p, a, c), Edge(p, c, top)), Edge(p, top, a));
        float stem = RoundBox(p - vec2(0.0, -0.45 * m), vec2(0.32 * m, 0.55 * m), 0.12 * m);
        d = min(head, stem);
    } else if (shape == 12) {
        // cross: the plus turned by 45 degrees
        vec2 q = vec2(p.x + p.y, p.y - p.x) * 0.70710678;
        float w = m * 0.17;
        d = min(RoundBox(q, vec2(m * 0.95, w), w * 0.5), RoundBox(q, vec2(w, m * 0.95), w * 0.5));
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    fragColor = vec4(col, vColor.a * coverage);
}
)";

struct ShapeVertex {
    engine::Vec3 position;
    engine::Vec2 local;
    engine::Vec2 half;
    engine::Color color;
    float shape;
};

}  // namespace

const std::vector<std::string_view>& UiShapeNames() {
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
    ShaderProgram program{"ui_shape", kShapeVertex, kShapeFragment};
    GLuint vao = 0;
    GLuint vbo = 0;
    std::vector<ShapeVertex> vertices;
};

UiShapeBatch::UiShapeBatch() : impl_(std::make_unique<Impl>()) {
    Impl& r = *impl_;
    glGenVertexArrays(1, &r.vao);
    glGenBuffers(1, &r.vbo);
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(ShapeVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShapeVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShapeVertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShapeVertex, half)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShapeVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShapeVertex, shape)));
    glBindVertexArray(0);
}

UiShapeBatch::~UiShapeBatch() {
    glDeleteVertexArrays(1, &impl_->vao);
    glDeleteBuffers(1, &impl_->vbo);
}

void UiShapeBatch::Add(int shape, const engine::UiRect& box, engine::Color color) {
    if (!(box.size.x > 0.0f) || !(box.size.y > 0.0f)) {
        return;
    }
    const engine::Vec2 half = box.size * 0.5f;
    const engine::Vec2 centre = box.min + half;
    const auto s = static_cast<float>(shape);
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
    r.program.Set("uPixels", pixels);
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.vertices.size() * sizeof(ShapeVertex)),
                 r.vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.vertices.size()));
    r.vertices.clear();
    return 1;
}

}  // namespace render
