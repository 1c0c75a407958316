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

const char* const kLitFragment = R"(
uniform vec4 uColor;
void main() {
    fragColor = vec4(uColor.rgb * Lighting(), uColor.a);
}
)";

const char* const kUnlitFragment = R"(
uniform vec4 uColor;
void main() {
    fragColor = uColor;
}
)";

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
