/*
 * Each surface owns a plane mesh and a material, while the shader is shared by all of them.
 * AddLand and SetColours only write material values, Update supplies the time, and a Render stage
 * hook, held while the component is enabled, does the drawing. Shore and waves are computed per
 * pixel from world position, so the mesh itself stays flat.
 */
#include "world/hub/WaterSurface.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/IGraphicsDevice.h"
#include "engine/render/LightingGlsl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <string>

namespace game {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorldPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    gl_Position = uProjection * uView * world;
}
)";

// Display-space colours; the far water fades into the fog like the land.
constexpr const char* kFragmentBody = R"(
in vec3 vWorldPos;
uniform vec4 uWater;
uniform vec4 uBorder;
uniform float uTime;
uniform vec4 uLand0;
uniform vec4 uLand1;
uniform vec4 uLand2;
uniform vec4 uLand3;
out vec4 fragColor;
float FromBox(vec2 p, vec4 box) {
    vec2 d = abs(p - (box.xy + box.zw) * 0.5) - (box.zw - box.xy) * 0.5;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
void main() {
    vec2 p = vWorldPos.xz;
    float shore = min(min(FromBox(p, uLand0), FromBox(p, uLand1)), min(FromBox(p, uLand2), FromBox(p, uLand3)));
    float wave = sin(p.x * 0.45 + uTime * 0.9) * sin(p.y * 0.35 - uTime * 0.7);
    float swell = sin((p.x + p.y) * 1.1 + uTime * 1.6 + wave * 1.5);
    vec3 c = uWater.rgb * (0.97 + 0.05 * wave + 0.03 * swell);
    float streak = smoothstep(0.82, 1.0, sin(p.x * 0.8 - p.y * 0.25 + uTime * 1.2 + 1.8 * wave));
    c = mix(c, vec3(1.0), streak * 0.16);
    // The lighter band along the land, its edge moving with the waves.
    float band = 1.0 - smoothstep(0.4, 1.8, shore + 0.35 * swell);
    c = mix(c, uBorder.rgb, band * 0.85);
    fragColor = vec4(FoggedDisplay(c, vWorldPos), 1.0);
}
)";

std::shared_ptr<engine::Shader> WaterShader() {
    // Compiled GLSL needs its version line first, and the lighting functions must precede the body
    // because it calls FoggedDisplay. The static is made on the first call, when the first surface
    // is built.
    static const auto shader = std::make_shared<engine::Shader>(
        "Water", kVertex,
        std::string("#version 330 core\n") + engine::lighting_glsl::kFragmentFunctions + kFragmentBody);
    return shader;
}

// A box far off, so unused rectangles add no shore.
constexpr glm::vec4 kNoLand{1e5f, 1e5f, 1e5f + 1.0f, 1e5f + 1.0f};

}  // namespace

WaterSurface& WaterSurface::Build(engine::GameObject& plane) {
    auto& surface = plane.AddComponent<WaterSurface>();
    plane.GetTransform().SetPosition({0.0f, kLevel, 0.0f});
    return surface;
}

WaterSurface::WaterSurface()
    : _material(std::make_shared<engine::Material>(WaterShader())),
      _mesh(std::make_shared<engine::Mesh>(engine::Mesh::Plane(glm::vec2(kSize)))) {
    _material->SetCastsShadows(false);
    // The shader takes the nearest of all four rectangles, used or not. A slot left at zero would
    // act as a point of land and draw a shore band at the origin.
    for (int i = 0; i < kMaxLand; ++i) _material->SetVector("uLand" + std::to_string(i), kNoLand);
    _material->SetFloat("uTime", 0.0f);
    SetColours(WaterColours{{0.36f, 0.66f, 0.9f, 1.0f}, {0.86f, 0.94f, 1.0f, 1.0f}});
}

void WaterSurface::AddLand(glm::vec2 min, glm::vec2 max) {
    if (static_cast<int>(_land.size()) >= kMaxLand) return;
    // Packed as (min.x, min.z, max.x, max.z), the layout FromBox splits into xy and zw. For land
    // from (-10, -5) to (10, 5), the point (11, 0) is 1 from the shore. With no swell the band
    // there is 1 - smoothstep(0.4, 1.8, 1), about 0.61, and at (13, 0) it is 0.
    const glm::vec4 box(min, max);
    _material->SetVector("uLand" + std::to_string(_land.size()), box);
    _land.push_back(box);
}

void WaterSurface::SetColours(const WaterColours& colours) {
    _material->SetColor("uWater", colours.water);
    _material->SetColor("uBorder", colours.border);
}

void WaterSurface::CentreOn(glm::vec2 at) {
    // The second component of `at` is world z. Land rectangles are in world coordinates too, so
    // moving the plane shifts neither the shore nor the waves.
    GetTransform().SetPosition({at.x, kLevel, at.y});
}

void WaterSurface::OnEnable() {
    // A headless run registers no hook, so Draw is never called there, though the material can
    // still be set and read.
    if (GetApplication().IsHeadless()) return;
    _drawHook = GetApplication().AddStageHook(
        engine::FrameStage::Render, [this] { Draw(); }, kDrawOrder);
}

void WaterSurface::OnDisable() {
    // The hook captures this, so it must not outlive the enabled state. Enabling again registers a
    // new one.
    _drawHook.Remove();
}

void WaterSurface::Draw() {
    engine::Renderer* renderer = engine::Renderer::Of(GetApplication());
    if (!renderer || !renderer->DrawingOn()) return;
    const glm::ivec2 size = renderer->FrameSize();
    if (size.x <= 0 || size.y <= 0) return;
    renderer->Device().Draw(*_mesh, *_material, GetTransform().LocalToWorldMatrix(), renderer->Frame());
}

void WaterSurface::Update() {
    // This is the clock's absolute value, not a step added up here, so missed updates cause no
    // lasting drift in the waves.
    _material->SetFloat("uTime", static_cast<float>(GetApplication().GetTime().ScaledTime()));
}

}  // namespace game
