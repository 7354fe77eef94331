/*
 * Builds the GLSL text of the built-in lit shader and hands out one shared Shader made from it.
 * Each stage is joined as version line, lighting functions, then body: GLSL wants #version ahead
 * of other code and functions declared before they are called. The vertex stage works out two
 * colours, sunlit and shaded, and the fragment stage mixes them by shadow, multiplies by the
 * texture and adds fog.
 */
#include "engine/render/Shader.h"

#include "engine/render/LightingGlsl.h"

namespace engine {

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : _name(std::move(name)), _vertexSource(std::move(vertexSource)), _fragmentSource(std::move(fragmentSource)) {}

namespace {

// uShading 1 skips lighting, and 2 multiplies uColor by the vertex colour before lighting. The
// unlit branch still writes all the varyings, because the fragment stage reads them without
// knowing the mode. Location 8 has to match Shader::kVertexColorInput.
constexpr const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 8) in vec4 aVertexColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uColor;
uniform int uShading;
uniform float uRim;
out vec2 vUv;
out vec3 vWorldPos;
out vec3 vSunlit;
out vec3 vShaded;
out vec3 vShadow;
out float vAlpha;
out float vFog;
void main() {
    vec3 normal = uNormalMatrix * aNormal;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 albedo = uColor;
    if (uShading == 2) albedo *= aVertexColor;
    if (uShading == 1) {
        vSunlit = vShaded = albedo.rgb;
        vShadow = vec3(-1.0);
        vFog = 0.0;
    } else {
        LightVertex(albedo.rgb, normal, world.xyz, uRim, vSunlit, vShaded);
        vShadow = ShadowCoord(world.xyz, normal);
        vFog = 1.0;
    }
    vAlpha = albedo.a;
    vUv = aUv;
    vWorldPos = world.xyz;
    gl_Position = uProjection * uView * world;
}
)";

// Unlit surfaces come with sun and shade alike, outside the shadow map and out of the fog.
constexpr const char* kLitFragmentBody = R"(
in vec2 vUv;
in vec3 vWorldPos;
in vec3 vSunlit;
in vec3 vShaded;
in vec3 vShadow;
in float vAlpha;
in float vFog;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec3 c = mix(vShaded, vSunlit, Shadow(vShadow)) * tex.rgb;
    fragColor = vec4(mix(c, FoggedDisplay(c, vWorldPos), vFog), vAlpha * tex.a);
}
)";

}  // namespace

const std::string& Shader::LitFragmentSource() {
    static const std::string source =
        std::string("#version 330 core\n") + lighting_glsl::kFragmentFunctions + kLitFragmentBody;
    return source;
}

std::shared_ptr<Shader> Shader::Lit() {
    // Built on the first call and kept for the whole run, so callers share one source and one
    // GpuSlot.
    static const std::shared_ptr<Shader> shader = std::make_shared<Shader>(
        "Lit", std::string("#version 330 core\n") + lighting_glsl::kVertexFunctions + kLitVertexBody,
        LitFragmentSource());
    return shader;
}

}  // namespace engine
