/*
 * Builds the shaders for instanced draws by joining strings: a version line, the lighting
 * functions and a stage body. Make pairs the common vertex stage with a caller's complete fragment
 * source, and MakeLit puts the version line and lighting functions before a bare body and then
 * goes through Make. Lit skips both and joins a vertex stage of its own, because it mixes the
 * colours in per vertex and so hands on different outputs.
 */
#include "engine/render/InstancedShader.h"

#include "engine/render/LightingGlsl.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

// The normal goes through the inverse transpose of the model matrix, so it stays square to its
// face under uneven scale: with x scaled by 2, its x part is halved. It is handed on without being
// normalised; LightVertex and ShadowCoord normalise their own copies.
constexpr const char* kInstancedVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorldPos;
out vec3 vLocalPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vSunLight;
out vec3 vShadeLight;
out vec3 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vLocalPos = aPosition;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    LightVertex(vec3(1.0), vNormal, vWorldPos, 0.0, vSunLight, vShadeLight);
    vShadow = ShadowCoord(vWorldPos, vNormal);
    gl_Position = uProjection * uView * world;
}
)";

// The lit draw's own vertex stage: the light worked out per vertex as Shader::Lit does, for
// Shader::Lit's fragment stage.
constexpr const char* kInstancedLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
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
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 normal = transpose(inverse(mat3(aModel))) * aNormal;
    vec4 albedo = uColor * aColor;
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

}  // namespace

const std::string& InstancedShader::VertexSource() {
    // Joined on the first call and kept from then on, so the returned reference stays good between
    // calls.
    static const std::string source =
        std::string("#version 330 core\n") + lighting_glsl::kVertexFunctions + kInstancedVertexBody;
    return source;
}

std::shared_ptr<Shader> InstancedShader::Make(std::string name, std::string fragmentSource) {
    return std::make_shared<Shader>(std::move(name), VertexSource(), std::move(fragmentSource));
}

std::shared_ptr<Shader> InstancedShader::MakeLit(std::string name, const std::string& fragmentBody) {
    // The body must not bring its own #version line, which GLSL takes only ahead of everything
    // else.
    return Make(std::move(name), std::string("#version 330 core\n") + lighting_glsl::kFragmentFunctions + fragmentBody);
}

std::shared_ptr<Shader> InstancedShader::Lit() {
    static const std::shared_ptr<Shader> shader = std::make_shared<Shader>(
        "InstancedLit", std::string("#version 330 core\n") + lighting_glsl::kVertexFunctions + kInstancedLitVertexBody,
        Shader::LitFragmentSource());
    return shader;
}

}  // namespace engine
