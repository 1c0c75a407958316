/*
 * Holds the GLSL for meshes and for 2D drawing. The mesh vertex stage feeds a fragment stage made
 * of kMeshFragmentPrelude plus a body with main, while the sprite pair needs only the version
 * prelude and branches on uMode. In mode 3, Shape works out a distance d in pixels and a colour,
 * then takes clamp(0.5 - d, 0, 1) as coverage: d = -0.5 is fully covered, d = 0 is half covered
 * and d = 0.5 is discarded. Attribute locations are fixed here, so the vertex arrays that feed
 * these programs must use the same numbers.
 */
#include "render/ShaderSources.h"

namespace render::shaders {

// vOffset is the world position minus the translation column of uModel, so it turns and scales
// with the object but does not change when the object moves. With a translation of (5, 0, 0) and
// no rotation or scale, a vertex at (1, 0, 0) lands at (6, 0, 0) and has the offset (1, 0, 0).
// Normals have their own matrix because uneven scaling in uModel would tilt them off the surface.
// They are not normalized here, since Lighting does that per fragment.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vOffset;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vOffset = world.xyz - uModel[3].xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// A body placed after this text must supply main and must not declare these names again. The
// normal is normalized per fragment because interpolating between vertices shortens it.
// uLightDirection is used as it comes, so it has to be a unit vector pointing from the surface
// towards the light for the result to stay between uAmbient and 1. With uAmbient at 0.3, a dot
// product of 0.5 gives 0.3 + 0.7 * 0.5 = 0.65, and a face turned away gets 0.3.
const char* const kMeshFragmentPrelude = R"(
in vec3 vNormal;
in vec3 vOffset;
out vec4 fragColor;
uniform vec3 uLightDirection;
uniform float uAmbient;
float Lighting() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    return uAmbient + (1.0 - uAmbient) * diffuse;
}
)";

// Only the colour is multiplied by the light; alpha is passed on unchanged, so a surface in shade
// does not become more transparent. fragColor and Lighting come from the mesh prelude, without
// which this does not compile.
const char* const kLitFragment = R"(
uniform vec4 uColor;
void main() {
    fragColor = vec4(uColor.rgb * Lighting(), uColor.a);
}
)";

// Never calls Lighting, so the linker can drop the light uniforms as inactive. Uniform then gives
// -1 for them and setting them does nothing, which lets a caller set the same uniforms for lit and
// unlit meshes.
const char* const kUnlitFragment = R"(
uniform vec4 uColor;
void main() {
    fragColor = uColor;
}
)";

// Flat outputs take their value from one vertex of each triangle, so all vertices of a shape must
// carry the same half size, colour and id. The id travels as a float and Shape rounds it with
// int(vShape + 0.5); an id without a branch keeps d at 1e5 and draws nothing. Sizes follow from
// the half size: for a hex with half size 50 by 50 the inradius is min(50, 50 * 0.866) = 43.3,
// which puts its top and bottom points at 43.3 / 0.866 = 50, just on the box edge.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in float aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vHalf;
flat out vec4 vFlatColor;
flat out float vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vHalf = aHalf;
    vFlatColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uMode 0: coverage from the font atlas (text; plain shapes sample its full strip); 1: a soft round dot
// (particles); 2: an RGBA picture tinted by the vertex colour (UI sprites); 3: a UI shape (UiShapes.h),
// vShape its id, vUv the point from the shape's centre and vHalf its half size, both in screen pixels, with
// distances in pixels, negative inside: each shape gives a distance and a shaded colour.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec2 vHalf;
flat in vec4 vFlatColor;
flat in float vShape;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uMode;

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

void Shape() {
    vec2 p = vUv;
    vec2 b = vHalf;
    float m = min(b.x, b.y);
    int shape = int(vShape + 0.5);
    vec3 base = vFlatColor.rgb;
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
    fragColor = vec4(col, vFlatColor.a * coverage);
}

void main() {
    if (uMode == 3) {
        Shape();
        return;
    }
    if (uMode == 2) {
        fragColor = texture(uTexture, vUv) * vColor;
        return;
    }
    float alpha;
    if (uMode == 1) {
        float d = length(vUv * 2.0 - 1.0);
        alpha = 1.0 - smoothstep(0.7, 1.0, d);
    } else {
        alpha = texture(uTexture, vUv).r;
    }
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace render::shaders
