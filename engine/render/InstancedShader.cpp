#include "engine/render/InstancedShader.h"

#include "engine/render/LightingGlsl.h"
#include "engine/render/Shader.h"

namespace engine {

namespace {

constexpr const char* kInstancedVertex = R"(#version 330 core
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
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vLocalPos = aPosition;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * uView * world;
}
)";

constexpr const char* kInstancedLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uShading;
uniform float uRim;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor * vColor * texture(uMainTex, vUv);
    if (uShading == 1) {
        fragColor = albedo;
        return;
    }
    vec3 lit = Fogged(Shade(ToLinear(albedo.rgb), vNormal, vWorldPos, uRim), vWorldPos);
    fragColor = vec4(ToDisplay(lit), albedo.a);
}
)";

}  // namespace

const std::string& InstancedShader::VertexSource() {
    static const std::string source = kInstancedVertex;
    return source;
}

std::shared_ptr<Shader> InstancedShader::Make(std::string name, std::string fragmentSource) {
    return std::make_shared<Shader>(std::move(name), VertexSource(), std::move(fragmentSource));
}

std::shared_ptr<Shader> InstancedShader::MakeLit(std::string name, const std::string& fragmentBody) {
    return Make(std::move(name), std::string("#version 330 core\n") + lighting_glsl::kFunctions + fragmentBody);
}

std::shared_ptr<Shader> InstancedShader::Lit() {
    static const std::shared_ptr<Shader> shader = MakeLit("InstancedLit", kInstancedLitFragment);
    return shader;
}

}  // namespace engine
