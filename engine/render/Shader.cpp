#include "engine/render/Shader.h"

namespace engine {

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : _name(std::move(name)), _vertexSource(std::move(vertexSource)), _fragmentSource(std::move(fragmentSource)) {}

namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor * texture(uMainTex, vUv);
    float diffuse = max(dot(normalize(vNormal), normalize(uLightDir)), 0.0);
    fragColor = vec4(albedo.rgb * (uAmbient + uLightColor * diffuse), albedo.a);
}
)";

}  // namespace

std::shared_ptr<Shader> Shader::Lit() {
    static const std::shared_ptr<Shader> shader = std::make_shared<Shader>("Lit", kLitVertex, kLitFragment);
    return shader;
}

}  // namespace engine
