#include "engine/render/Shader.h"

#include "engine/render/LightingGlsl.h"

namespace engine {

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : _name(std::move(name)), _vertexSource(std::move(vertexSource)), _fragmentSource(std::move(fragmentSource)) {}

namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 8) in vec4 aVertexColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorldPos;
out vec4 vVertexColor;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vVertexColor = aVertexColor;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    gl_Position = uProjection * uView * world;
}
)";

constexpr const char* kLitFragmentBody = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorldPos;
in vec4 vVertexColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uShading;
uniform float uRim;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor * texture(uMainTex, vUv);
    if (uShading == 2) albedo *= vVertexColor;
    if (uShading == 1) {
        fragColor = albedo;
        return;
    }
    vec3 lit = Fogged(Shade(ToLinear(albedo.rgb), vNormal, vWorldPos, uRim), vWorldPos);
    fragColor = vec4(ToDisplay(lit), albedo.a);
}
)";

}  // namespace

const std::string& Shader::LitFragmentSource() {
    static const std::string source = std::string("#version 330 core\n") + lighting_glsl::kFunctions + kLitFragmentBody;
    return source;
}

std::shared_ptr<Shader> Shader::Lit() {
    static const std::shared_ptr<Shader> shader = std::make_shared<Shader>("Lit", kLitVertex, LitFragmentSource());
    return shader;
}

}  // namespace engine
