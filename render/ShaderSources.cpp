#include "render/ShaderSources.h"

namespace render::shaders {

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

#define HEXHOLD_LIGHTING                                       \
    "uniform vec3 uLightDirection;\n"                          \
    "uniform float uAmbient;\n"                                \
    "float Lighting() {\n"                                     \
    "    vec3 n = normalize(vNormal);\n"                       \
    "    float diffuse = max(dot(n, uLightDirection), 0.0);\n" \
    "    return uAmbient + (1.0 - uAmbient) * diffuse;\n"      \
    "}\n"

const char* const kLitFragment =
    "in vec3 vNormal;\n"
    "in vec3 vOffset;\n"
    "out vec4 fragColor;\n"
    "uniform vec4 uColor;\n" HEXHOLD_LIGHTING
    "void main() {\n"
    "    fragColor = vec4(uColor.rgb * Lighting(), uColor.a);\n"
    "}\n";

const char* const kUnlitFragment = R"(
in vec3 vNormal;
in vec3 vOffset;
out vec4 fragColor;
uniform vec4 uColor;
void main() {
    fragColor = uColor;
}
)";

// Mirrors render/HexSweep.cpp.
const char* const kHexCellFragment =
    "in vec3 vNormal;\n"
    "in vec3 vOffset;\n"
    "out vec4 fragColor;\n"
    "uniform vec4 uFirstColor;\n"
    "uniform vec4 uSecondColor;\n"
    "uniform float uThreshold;\n"
    "uniform float uRotationDegrees;\n"
    "uniform float uSweepRadius;\n"
    "const float kSoftness = 0.02;\n" HEXHOLD_LIGHTING
    "void main() {\n"
    "    float yaw = radians(uRotationDegrees + 30.0);\n"
    "    vec2 direction = vec2(sin(yaw), cos(yaw));\n"
    "    float s = dot(vOffset.xz, direction) / max(uSweepRadius, 1e-6);\n"
    "    float edge = -(uThreshold / 4.0) * (1.0 + 2.0 * kSoftness);\n"
    "    float second = 1.0 - smoothstep(edge - kSoftness, edge + kSoftness, s);\n"
    "    vec4 color = mix(uFirstColor, uSecondColor, second);\n"
    "    fragColor = vec4(color.rgb * Lighting(), color.a);\n"
    "}\n";

#undef HEXHOLD_LIGHTING

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uMode 0: coverage from the font atlas (text; plain shapes sample its full strip); 1: a soft round dot
// (particles); 2: an RGBA picture tinted by the vertex colour (UI sprites).
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uMode;
void main() {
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
