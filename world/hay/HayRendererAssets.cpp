#include "world/hay/HayRendererAssets.h"

#include "engine/render/InstancedShader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

#include <string>

namespace game {

namespace {

constexpr glm::vec3 kHaySize{0.3f, 0.24f, 0.3f};

// Straw gold mixed half and half with the grass type's hay colour, so every type reads as hay.
constexpr const char* kStraw = R"(
const vec3 kStraw = vec3(0.93, 0.78, 0.34);
vec3 Straw(vec3 hayColor) { return mix(kStraw, hayColor, 0.5); }
in vec3 vWorldPos;
in vec3 vSunLight;
in vec3 vShadeLight;
in vec3 vShadow;
// The scene's light, shadow and fog on a display-space albedo.
vec3 Lit(vec3 albedo) { return FoggedDisplay(albedo * mix(vShadeLight, vSunLight, Shadow(vShadow)), vWorldPos); }
)";

// A bale: straw with two darker binding bands across its top and sides.
constexpr const char* kHayFragment = R"(
in vec3 vLocalPos;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec3 albedo = Straw(vColor.rgb);
    float u = abs(vLocalPos.x) / 0.15;
    float band = abs(u - 0.5) < 0.1 ? 0.72 : 1.0;
    float strands = 0.92 + 0.08 * sin(vLocalPos.z * 140.0 + vLocalPos.y * 60.0);
    fragColor = vec4(Lit(albedo * band * strands), 1.0);
}
)";

// Full layers: the cube spans X x L x Z hay; each fragment finds its hay's voxel (column,
// layer, row) and draws that colour with a darker outline at the bale borders. Layers above the
// texture reuse its top layer. "_FullColor" is laid over with its own alpha (the full blink).
constexpr const char* kCubeFragment = R"(
in vec3 vLocalPos;
uniform sampler3D _HaysTex;
uniform vec4 _Size;
uniform vec4 _HayScale;
uniform vec4 _FullColor;
out vec4 fragColor;
void main() {
    vec3 size = max(_Size.xyz, vec3(1.0));
    vec3 cell = clamp(vLocalPos + 0.5, 0.0, 1.0) * size;
    ivec3 voxel = clamp(ivec3(floor(cell)), ivec3(0), ivec3(size) - 1);
    ivec3 texSize = textureSize(_HaysTex, 0);
    voxel = min(voxel, texSize - 1);
    vec3 hay = texelFetch(_HaysTex, voxel, 0).rgb;

    vec3 a = abs(vLocalPos);
    vec3 f = fract(cell);
    vec3 edge = min(f, 1.0 - f);
    float border;
    if (a.x >= a.y && a.x >= a.z) border = min(edge.y, edge.z);
    else if (a.y >= a.z) border = min(edge.x, edge.z);
    else border = min(edge.x, edge.y);
    float outline = mix(0.7, 1.0, smoothstep(0.02, 0.09, border));

    vec3 albedo = Straw(hay) * outline;
    albedo = mix(albedo, _FullColor.rgb, clamp(_FullColor.a, 0.0, 1.0));
    fragColor = vec4(Lit(albedo), 1.0);
}
)";

std::string Fragment(const char* body) {
    return std::string(kStraw) + body;
}

}  // namespace

std::shared_ptr<engine::Mesh> HayRendererAssets::HayMesh() {
    static const auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(kHaySize));
    return mesh;
}

glm::vec3 HayRendererAssets::HaySize() {
    const auto& mesh = *HayMesh();
    return mesh.BoundsMax() - mesh.BoundsMin();
}

std::shared_ptr<engine::Material> HayRendererAssets::HayMaterial() {
    static const auto material =
        std::make_shared<engine::Material>(engine::InstancedShader::MakeLit("Hay", Fragment(kHayFragment)));
    return material;
}

std::shared_ptr<engine::Mesh> HayRendererAssets::CubeMesh() {
    static const auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(1.0f)));
    return mesh;
}

std::shared_ptr<engine::Material> HayRendererAssets::CubeMaterial() {
    static const auto material =
        std::make_shared<engine::Material>(engine::InstancedShader::MakeLit("HayStackCube", Fragment(kCubeFragment)));
    return material;
}

}  // namespace game
