#pragma once
// GLSL 3.30 functions the lit shaders share, pasted after their #version line. The device sets
// their uniforms on every draw (FrameUniforms).
//
// The lighting is worked out per vertex and only the shadow, the texture and the fog per
// fragment: llvmpipe runs every branch of a fragment stage for every pixel, and the frame holds
// several screens' worth of lit pixels. The meshes are low-poly with flat faces, so a
// directional light and the hemisphere ambient are the same at the vertices as inside the face.
// The light is still added in linear space: a vertex hands on its colour in full sun and in
// shade, both encoded for display, and a pixel mixes the two by its shadow (exact where a pixel
// is wholly lit or wholly shaded). A texture multiplies in display space, which for a power
// curve is the same as multiplying before encoding.
//
// Vertex stage (kVertexFunctions):
//   vec3 ToLinear(vec3 srgb) / vec3 ToDisplay(vec3 linear)
//   void LightVertex(vec3 albedo, vec3 normal, vec3 worldPos, float rim, out vec3 sunlit, out vec3 shaded)
//   vec3 ShadowCoord(vec3 worldPos, vec3 normal)     where to look in the shadow map
// Fragment stage (kFragmentFunctions):
//   float Shadow(vec3 coord)                         1 lit, 0 in shadow, filtered
//   vec3 FoggedDisplay(vec3 display, vec3 worldPos)  the distance fog towards the sky

namespace engine::lighting_glsl {

inline constexpr const char* kVertexFunctions = R"(
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadowOn;
uniform mat4 uShadowViewProj;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

void LightVertex(vec3 albedo, vec3 normal, vec3 worldPos, float rim, out vec3 sunlit, out vec3 shaded) {
    vec3 n = normalize(normal);
    vec3 a = ToLinear(albedo);
    vec3 base = a * mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    if (rim > 0.0) {
        vec3 v = normalize(uCameraPos - worldPos);
        base += uAmbient * rim * pow(1.0 - max(dot(n, v), 0.0), 3.0);
    }
    shaded = ToDisplay(base);
    sunlit = ToDisplay(base + a * uLightColor * max(dot(n, uLightDir), 0.0));
}

// Outside the map (every pixel lit) while shadows are off. The map's projection is
// orthographic, so the coordinate interpolates exactly across a face.
vec3 ShadowCoord(vec3 worldPos, vec3 normal) {
    if (uShadowOn == 0) return vec3(-1.0);
    vec4 p = uShadowViewProj * vec4(worldPos + normalize(normal) * 0.05, 1.0);
    return p.xyz / p.w * 0.5 + 0.5;
}
)";

inline constexpr const char* kFragmentFunctions = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogDisplay;
uniform vec2 uFogScaleOffset;
uniform sampler2DShadow uShadowMap;

float Outside(vec3 s) {
    return float(s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0);
}

// One tap of the map's 2x2 compare filter (soft edges a texel wide): each further tap costs
// llvmpipe about as much as the rest of the lit pixel.
float Shadow(vec3 s) {
    return max(texture(uShadowMap, vec3(s.xy, s.z - 0.0015)), Outside(s));
}

// Mixed in display space towards the fog colour encoded for display.
vec3 FoggedDisplay(vec3 c, vec3 worldPos) {
    float f = clamp(distance(worldPos, uCameraPos) * uFogScaleOffset.x + uFogScaleOffset.y, 0.0, 1.0);
    return mix(c, uFogDisplay, f * f);
}
)";

}  // namespace engine::lighting_glsl
