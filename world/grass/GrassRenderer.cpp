/*
 * Turns grass cells into chunk batches once, then draws them from a render hook. Begin bakes the
 * batches, subscribes to cut texels so the standing counts follow, and installs the hook unless
 * the run is headless. Each Draw makes the materials if they are missing, sets the frame's
 * uniforms, sorts the visible chunks by distance and draws them from a lazily filled mesh cache,
 * with the particle quads last. Cuts leave the cached meshes alone: the shader reads the mask to
 * shorten cut blades. OnDestroy undoes the hook and subscription before dropping the drawing
 * objects.
 */
#include "world/grass/GrassRenderer.h"

#include "world/grass/GrassBender.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMaskTexture.h"
#include "world/grass/GrassMaterial.h"
#include "world/grass/GrassNoiseTexture.h"
#include "world/grass/GrassParticles.h"
#include "world/grass/GrassShaderSource.h"
#include "world/grass/IGrassBender.h"
#include "world/grass/IGrassMap.h"
#include "world/grass/IGrassMeshGen.h"

#include "core/config/GrassConfig.h"
#include "core/features/Features.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/di/Resolver.h"
#include "engine/render/IGraphicsDevice.h"
#include "engine/render/LightingGlsl.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace game {

namespace {

std::shared_ptr<engine::Shader> GrassShader() {
    // One shader is built on the first call and shared by both materials. The version directive
    // comes first because GLSL requires it ahead of the pasted functions.
    static const auto shader = std::make_shared<engine::Shader>(
        "Grass",
        std::string("#version 330 core\n") + engine::lighting_glsl::kVertexFunctions + grass_shader::kVertexBody,
        std::string("#version 330 core\n") + engine::lighting_glsl::kFragmentFunctions + grass_shader::kFragmentBody);
    return shader;
}

// The vertices as a mesh drawn in their order: the unbent position as the vertex's own, the
// root and the colour as the shader's channels.
void Fill(engine::Mesh& mesh, const std::vector<GrassVertex>& vertices) {
    const size_t n = vertices.size();
    std::vector<engine::Vertex> positions(n);
    std::vector<glm::vec3> roots(n), colours(n);
    std::vector<std::uint32_t> indices(n);
    // Indices simply count up, so vertices are not shared and every three in a row form a
    // triangle.
    for (size_t i = 0; i < n; ++i) {
        positions[i].position = vertices[i].position;
        roots[i] = vertices[i].root;
        colours[i] = vertices[i].color;
        indices[i] = static_cast<std::uint32_t>(i);
    }
    mesh.SetData(std::move(positions), std::move(indices));
    mesh.SetChannel(grass_shader::kRootInput, roots);
    mesh.SetChannel(grass_shader::kColorInput, colours);
}

// The sway noise as an RGBA8 texture (bilinear, repeating); a mid grey texel without one.
std::shared_ptr<engine::Texture2D> NoiseTexture(const GrassNoiseTexture* noise) {
    // The shader subtracts 0.35 from red and green, and 90/255 is about 0.353, so this texel
    // leaves the blades practically still.
    if (!noise || noise->Size() <= 0)
        return std::make_shared<engine::Texture2D>(1, 1, engine::Color32{90, 90, 128, 128});
    auto texture = std::make_shared<engine::Texture2D>(noise->Size(), noise->Size());
    // The byte count comes from the texture, so the noise data must hold at least Size x Size
    // RGBA8 texels.
    std::memcpy(texture->EditBytes(), noise->Data(), texture->Bytes().size());
    texture->Apply();
    return texture;
}

}  // namespace

GrassRenderer::GrassRenderer() = default;
GrassRenderer::~GrassRenderer() = default;

void GrassRenderer::Inject(engine::di::Resolver& r) {
    Collaborators d;
    // Begin needs members of the concrete manager, such as Cells; another implementation casts to
    // null and Begin then does nothing.
    d.grassManager = std::dynamic_pointer_cast<GrassManager>(r.Resolve<IGrassManager>());
    d.grassMeshGen = r.Resolve<IGrassMeshGen>();
    d.grassMap = r.Resolve<IGrassMap>();
    d.grassConfig = r.Resolve<GrassConfig>();
    d.features = r.TryResolve<Features>();
    // Only a raw pointer is kept, so the bender must be owned elsewhere for as long as this
    // component draws.
    if (auto bender = r.TryResolve<IGrassBender>()) d.grassBender = dynamic_cast<GrassBender*>(bender.get());
    // Construct replaces the whole set, so a pointer given earlier through SetParticles is carried
    // over here.
    d.grassParticles = _d.grassParticles;
    Construct(std::move(d));
}

void GrassRenderer::Construct(Collaborators deps) {
    _d = std::move(deps);
}

void GrassRenderer::Begin() {
    // A repeated call does nothing, while a call with a missing collaborator leaves _begun false,
    // so Begin can still succeed later.
    if (_begun || !_d.grassManager || !_d.grassMeshGen || !_d.grassMap) return;
    _begun = true;
    _d.grassManager->SetupMaterials();
    const int density = _d.grassConfig->LODs.empty() ? 0 : _d.grassConfig->LODs.front().Density;
    _batches.Build(_d.grassManager->Cells(), _d.grassMeshGen->Meshes(), _d.grassManager->GrassArea_w(),
                   _d.grassMap->Texture(), density, _d.grassConfig->Height.y);
    // Subscribed before the headless return, so chunk counts follow cuts even when nothing is
    // drawn.
    _d.grassMap->ErasedOne()
        .Subscribe([this](const ErasedTexel& e) { _batches.OnCut(e.pos); })
        .AddTo(_lifetimeDisposables);
    if (GetApplication().IsHeadless()) return;
    _drawHook = GetApplication().AddStageHook(
        engine::FrameStage::Render, [this] { Draw(); }, engine::Renderer::kCoverOrder);
}

void GrassRenderer::OnDestroy() {
    // The hook captures this, so it goes first: no Draw can then run on released objects.
    _drawHook.Remove();
    _lifetimeDisposables.Dispose();
    ReleaseDrawing();
}

void GrassRenderer::PrepareDrawing() {
    if (_bladeMaterial) return;
    std::shared_ptr<const GrassNoiseTexture> noise;
    // There is no early exit, so the last material that has noise supplies the texture.
    for (const auto& m : _d.grassManager->Materials())
        if (m && m->Noise) noise = m->Noise;
    _bladeMaterial = std::make_shared<engine::Material>(GrassShader());
    _bladeMaterial->SetCull(engine::ECullMode::Off);
    // The shader is shared, so this switch is what separates blades from particles.
    _bladeMaterial->SetInt("uParticles", 0);
    _bladeMaterial->SetTexture("_Noise", NoiseTexture(noise.get()));
    _particleMaterial = std::make_shared<engine::Material>(GrassShader());
    _particleMaterial->SetCull(engine::ECullMode::Off);
    // No noise or mask is set here because the vertex shader returns before sampling them when
    // uParticles is non-zero.
    _particleMaterial->SetInt("uParticles", 1);
}

void GrassRenderer::Draw() {
    // Cleared ahead of the early returns, so a skipped frame reports zero drawn chunks.
    _drawn[0] = _drawn[1] = 0;
    if (_d.features && _d.features->IsFeatureDisabled(EFeature::GrassRender)) return;
    engine::Renderer* renderer = engine::Renderer::Of(GetApplication());
    if (!renderer || !renderer->DrawingOn() || !_d.grassManager || !_d.grassMap) return;
    const glm::ivec2 size = renderer->FrameSize();
    // A zero height would also make the aspect division below invalid.
    if (size.x <= 0 || size.y <= 0) return;
    PrepareDrawing();
    engine::Camera& camera = renderer->MainCamera();
    const glm::mat4 view = camera.View();
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 viewProj = camera.Projection(aspect) * view;
    const glm::mat4 culling = camera.CullingMatrix(aspect);
    const bool selectLod = renderer->LodSelection();

    const GrassMaskTexture& mask = _d.grassMap->Texture();
    if (_maskVersion != mask.Version() && mask.Width() > 0 && mask.Height() > 0) {
        _maskVersion = mask.Version();
        ++_maskUploads;  // the device uploads it on the first draw below
    }
    engine::Material& m = *_bladeMaterial;
    m.SetMatrix("uViewProj", viewProj);
    m.SetTexture("_GrassMap", mask.AsTexture());
    const RectInt area = _d.grassManager->GrassArea_w();
    m.SetVector("_GrassMapOffset", glm::vec2(area.min));
    // The shader computes (root - offset) / size: with minimum (10, 20) and size (40, 40), a root
    // at (20, 30) samples (0.25, 0.25). The floor of 1 prevents division by zero.
    m.SetVector("_GrassMapSize", glm::vec2(std::max(1, area.size.x), std::max(1, area.size.y)));
    const GrassBendValues bend = _d.grassBender ? _d.grassBender->Values() : GrassBendValues{};
    m.SetVector("_BendPoint", bend.BendPoint);
    m.SetFloat("_BendRadius", bend.BendRadius);
    m.SetFloat("_BendForce", bend.BendForce);
    m.SetFloat("uTime", static_cast<float>(GetApplication().GetTime().ScaledTime()));

    engine::IGraphicsDevice& device = renderer->Device();
    const glm::mat4 identity(1.0f);
    const glm::vec3 eye = camera.Position();
    auto& chunks = _batches.Chunks();
    // Meshes are matched to chunks by index, so a changed chunk count discards the whole cache.
    if (_chunkMeshes.size() != chunks.size()) _chunkMeshes.assign(chunks.size(), {});
    // Nearest first: blades behind nearer ones then fail the depth test before they are shaded.
    _order.clear();
    for (size_t i = 0; i < chunks.size(); ++i) {
        const GrassChunk& chunk = chunks[i];
        if (chunk.standing <= 0 || chunk.lods.empty()) continue;
        if (engine::Renderer::OutsideView(culling, chunk.boundsMin, chunk.boundsMax)) continue;
        _order.emplace_back(glm::distance(eye, (chunk.boundsMin + chunk.boundsMax) * 0.5f), i);
    }
    // Pairs compare by distance first and then by index, so equal distances keep a fixed order.
    std::sort(_order.begin(), _order.end());
    for (const auto& [distance, i] : _order) {
        GrassChunk& chunk = chunks[i];
        auto drawLevel = [&](int lod) {
            if (chunk.lods[lod].empty()) return;
            std::shared_ptr<engine::Mesh>& mesh = _chunkMeshes[i][lod];
            if (!mesh) {
                mesh = std::make_shared<engine::Mesh>();
                Fill(*mesh, chunk.lods[lod]);
            }
            // Blade vertices are already in world space, hence the identity model matrix.
            device.Draw(*mesh, m, identity, renderer->Frame());
            ++_drawn[lod];
        };
        // Capped at 2 because _drawn and each cache entry have two slots.
        const int levels = std::min<int>(2, static_cast<int>(chunk.lods.size()));
        if (!selectLod) {  // every level, so each one's mesh reaches the device
            for (int lod = 0; lod < levels; ++lod) drawLevel(lod);
            continue;
        }
        // With the default 16, a centre 10 m away picks level 0 and one exactly 16 m away picks
        // level 1.
        int lod = distance < LodDistance ? 0 : 1;
        // A chunk with a single level stays at 0, and the loop below falls back to a finer level
        // when the chosen one is empty.
        lod = std::min<int>(lod, levels - 1);
        while (lod > 0 && chunk.lods[lod].empty()) --lod;
        drawLevel(lod);
    }
    DrawParticles(*renderer, viewProj, view);
}

void GrassRenderer::DrawParticles(engine::Renderer& renderer, const glm::mat4& viewProj, const glm::mat4& view) {
    if (!_d.grassParticles) return;
    _particleVertices.clear();
    // The rows of the view rotation are the camera's right and up axes in world space; glm indexes
    // column first, so the row is the second index. Quads built on them face the camera.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    for (GrassParticleEmitter* emitter : {&_d.grassParticles->Emitter1(), &_d.grassParticles->Emitter2()}) {
        for (const auto& p : emitter->Particles()) {
            // Half the quad's side, shrinking linearly with age: 0.05 at birth, 0.025 at half the
            // lifetime, 0 at its end.
            const float s = 0.05f * (1.0f - p.age / emitter->Lifetime());
            const glm::vec3 c = glm::vec3(p.color[0], p.color[1], p.color[2]) / 255.0f;
            const glm::vec3 r = right * s, u = up * s;
            const glm::vec3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            // Two triangles share the diagonal from corner 0 to 2. The root's z of 1 is the tip
            // weight, giving particles the full tip brightness.
            for (int k : {0, 1, 2, 0, 2, 3}) _particleVertices.push_back(GrassVertex{q[k], {0, 0, 1}, c});
        }
    }
    if (_particleVertices.empty()) return;
    _particleMaterial->SetMatrix("uViewProj", viewProj);
    if (!_particleMesh) _particleMesh = std::make_shared<engine::Mesh>();
    // Particles move and shrink, so this one mesh is refilled on each draw that has any.
    Fill(*_particleMesh, _particleVertices);
    renderer.Device().Draw(*_particleMesh, *_particleMaterial, glm::mat4(1.0f), renderer.Frame());
}

void GrassRenderer::ReleaseDrawing() {
    _chunkMeshes.clear();
    _particleMesh.reset();
    // A null blade material is also what tells PrepareDrawing to build both materials again.
    _bladeMaterial.reset();
    _particleMaterial.reset();
}

}  // namespace game
