// The board cell: "_FirstColor" with "_SecondColor" sweeping in from the side the change came from.
// "_Rotation_Degrees" + 30 is the yaw (degrees about +y, 0 along +z, growing towards +x) of the direction the
// change travels. Along it a point of the cell has the coordinate s = dot(offset, direction) / radius, -1 where
// the change enters and +1 on the far side; points with s below -"_Treshold" / 4 show "_SecondColor", so 4 (the
// unchanged cell) is all "_FirstColor" and -4 all "_SecondColor". The border is softened over kSoftness either
// side, and widened by twice the softness so that at +-4 even the outermost corner is fully on one side.
// render/HexSweep.cpp mirrors this for the CPU (tests and tools): change both together.
uniform vec4 _FirstColor;
uniform vec4 _SecondColor;
uniform float _Treshold; // default 4
uniform float _Rotation_Degrees; // default 0
uniform vec4 _OutlineColor;
uniform float _OutlineWidth; // default 0
uniform float uMeshRadius;
const float kSoftness = 0.02;
const float kApothem = 0.8660254;
void main() {
    float yaw = radians(_Rotation_Degrees + 30.0);
    vec2 direction = vec2(sin(yaw), cos(yaw));
    float s = dot(vOffset.xz, direction) / max(uMeshRadius, 1e-6);
    float edge = -(_Treshold / 4.0) * (1.0 + 2.0 * kSoftness);
    float second = 1.0 - smoothstep(edge - kSoftness, edge + kSoftness, s);
    vec4 color = mix(_FirstColor, _SecondColor, second);
    // A rim of "_OutlineColor" (its alpha how strongly) along the top face's sides, "_OutlineWidth" of the
    // apothem wide (corners point along z), so touching cells read apart.
    vec2 p = vOffset.xz / max(uMeshRadius, 1e-6);
    float side = max(abs(p.x), max(abs(dot(p, vec2(0.5, kApothem))), abs(dot(p, vec2(-0.5, kApothem)))));
    float rim = step(0.5, normalize(vNormal).y) * step(1e-6, _OutlineWidth) * step(kApothem * (1.0 - _OutlineWidth), side);
    color.rgb = mix(color.rgb, _OutlineColor.rgb, _OutlineColor.a * rim);
    fragColor = vec4(color.rgb * Lighting(), color.a);
}
