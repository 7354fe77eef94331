#pragma once
// GLSL 3.30 functions every lit fragment stage shares, pasted after its #version line: the
// main light with its shadow map (four filtered taps, soft edges), the sky and ground ambient,
// sRGB decode and encode, rim light and the distance fog. The device sets their uniforms on
// every draw (FrameUniforms).
//
//   vec3 ToLinear(vec3 srgb) / vec3 ToDisplay(vec3 linear)
//   float ShadowAt(vec3 worldPos, vec3 normal)       1 lit, 0 in shadow
//   float ShadowQuick(vec3 worldPos)                 the same from one filtered tap
//   vec3 Shade(vec3 albedoLinear, vec3 normal, vec3 worldPos, float rim)
//   vec3 Fogged(vec3 linear, vec3 worldPos)

namespace engine::lighting_glsl {

inline constexpr const char* kFunctions = R"(
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uShadowOn;
uniform mat4 uShadowViewProj;
uniform sampler2DShadow uShadowMap;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float ShadowAt(vec3 worldPos, vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec4 p = uShadowViewProj * vec4(worldPos + n * 0.05, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float z = s.z - 0.0015;
    float sum = texture(uShadowMap, vec3(s.xy + vec2(-0.75, -0.75) * texel, z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.75, -0.75) * texel, z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(-0.75, 0.75) * texel, z));
    sum += texture(uShadowMap, vec3(s.xy + vec2(0.75, 0.75) * texel, z));
    return sum * 0.25;
}

// One tap (the hardware's 2x2 filter only), for fragments as many as grass blades.
float ShadowQuick(vec3 worldPos) {
    if (uShadowOn == 0) return 1.0;
    vec4 p = uShadowViewProj * vec4(worldPos, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    return texture(uShadowMap, vec3(s.xy, s.z - 0.002));
}

vec3 Shade(vec3 albedo, vec3 normal, vec3 worldPos, float rim) {
    vec3 n = normalize(normal);
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uLightDir), 0.0);
    if (diffuse > 0.0) diffuse *= ShadowAt(worldPos, n);
    vec3 lit = albedo * (ambient + uLightColor * diffuse);
    if (rim > 0.0) {
        vec3 v = normalize(uCameraPos - worldPos);
        lit += uAmbient * rim * pow(1.0 - max(dot(n, v), 0.0), 3.0);
    }
    return lit;
}

vec3 Fogged(vec3 c, vec3 worldPos) {
    if (uFogRange.y <= uFogRange.x) return c;
    float f = clamp((distance(worldPos, uCameraPos) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    return mix(c, uFogColor, f * f);
}
)";

}  // namespace engine::lighting_glsl
