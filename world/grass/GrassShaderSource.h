#pragma once
// Source of the grass shader (GLSL 3.30). Inputs per vertex: the unbent world position (the
// mesh's position), the blade root (x, z) with the tip weight and the colour (mesh channels at
// kRootInput and kColorInput). Per material: "_GrassMap" (cut mask, R8) with its offset and size
// in metres, "_Noise", "_BendForce", "_Density"; global: "_BendPoint", "_BendRadius",
// "_BendForce" of the bender; "uParticles" non-zero draws the cut particles' quads as they are.
// Mown blades (mask below one half) draw as short pale stubble; blades take the main light's
// shadow (one filtered tap) and the fog.

namespace game::grass_shader {

inline constexpr int kRootInput = 8;  // the layout locations in kVertexBody
inline constexpr int kColorInput = 9;

// Pasted after the version line and the engine's vertex lighting functions (LightingGlsl.h).
inline constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 8) in vec3 aRoot;
layout(location = 9) in vec3 aColor;
uniform mat4 uViewProj;
uniform sampler2D _GrassMap;
uniform vec2 _GrassMapOffset;
uniform vec2 _GrassMapSize;
uniform sampler2D _Noise;
uniform vec4 _BendPoint;
uniform float _BendRadius;
uniform float _BendForce;
uniform float uTime;
uniform int uParticles;
out vec3 vColor;
out float vTip;
out vec3 vShadow;
out vec3 vWorldPos;
out float vStubble;
void main() {
    vTip = aRoot.z;
    vColor = aColor;
    vShadow = vec3(-1.0);
    vWorldPos = aPos;
    vStubble = 0.0;
    if (uParticles != 0) {
        gl_Position = uViewProj * vec4(aPos, 1.0);
        return;
    }
    vec2 uv = (aRoot.xy - _GrassMapOffset) / _GrassMapSize;
    if (texture(_GrassMap, uv).r < 0.5) {
        // Cut: a short pale stub of the blade, so mown ground reads as mown.
        vec3 stub = vec3(mix(aRoot.x, aPos.x, 0.5), aPos.y * 0.2, mix(aRoot.y, aPos.z, 0.5));
        vShadow = ShadowCoord(stub, vec3(0.0, 1.0, 0.0));
        vWorldPos = stub;
        vStubble = 1.0;
        gl_Position = uViewProj * vec4(stub, 1.0);
        return;
    }
    vec3 p = aPos;
    float tip = aRoot.z;
    // Wind: a slow drift through the noise texture.
    vec4 n = texture(_Noise, aRoot.xy * 0.07 + vec2(uTime * 0.04, uTime * 0.025));
    p.xz += (n.rg - vec2(0.35)) * 0.09 * tip;
    // Bend away from the cutter's segment.
    vec2 a = _BendPoint.xy;
    vec2 ab = _BendPoint.zw - a;
    float ll = dot(ab, ab);
    float t = ll > 0.0 ? clamp(dot(aRoot.xy - a, ab) / ll, 0.0, 1.0) : 0.0;
    vec2 d = aRoot.xy - (a + ab * t);
    float dist = length(d);
    float k = _BendRadius > 0.0 ? clamp(1.0 - dist / _BendRadius, 0.0, 1.0) : 0.0;
    vec2 dir = dist > 1e-4 ? d / dist : vec2(0.0, 1.0);
    float push = k * k * _BendForce * tip;
    p.xz += dir * push * 0.25;
    p.y -= push * 0.12;
    vShadow = ShadowCoord(p, vec3(0.0, 1.0, 0.0));
    vWorldPos = p;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Pasted after the version line and the engine's fragment lighting functions (LightingGlsl.h).
inline constexpr const char* kFragmentBody = R"(
in vec3 vColor;
in float vTip;
in vec3 vShadow;
in vec3 vWorldPos;
in float vStubble;
out vec4 FragColor;
void main() {
    // Display-space colours straight: blades are most of the frame's fragments, so no gamma
    // round trip; the fog as the lit surfaces take it, so far lawns fade with the ground.
    float shadow = mix(0.6, 1.0, Shadow(vShadow));
    // Straw-pale stubble.
    vec3 straw = vec3(0.93, 0.87, 0.56) * (0.8 + 0.4 * dot(vColor, vec3(0.3, 0.59, 0.11)));
    // Darker at the root, a touch of sun at the tip: reads as a soft lawn from above.
    vec3 blade = vColor * mix(0.72, 1.08, vTip);
    FragColor = vec4(FoggedDisplay(mix(blade, straw, vStubble) * shadow, vWorldPos), 1.0);
}
)";

}  // namespace game::grass_shader
