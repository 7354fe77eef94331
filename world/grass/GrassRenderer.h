#pragma once
// Draws the island's grass in the render stage, after the scene and before the interface: the
// baked chunk batches with the grass shader (the cut mask hides cut blades, the bender's values
// push blades aside), the nearer chunks at level 0 and the farther ones at level 1, fully cut
// and off-screen chunks skipped, then the cut particles, all through the Renderer's device. The
// mask is uploaded at most once per frame, when it changed. Headless runs keep the batches and
// counts but draw nothing.

#include "world/grass/GrassBatches.h"

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Renderer;
}  // namespace engine

namespace game {

class Features;
class GrassBender;
class GrassManager;
class GrassParticles;
class IGrassMap;
class IGrassMeshGen;
struct GrassConfig;

class GrassRenderer final : public engine::Component, public engine::di::IInjectable {
public:
    // Chunks whose centre is nearer the camera than this (metres) draw at level 0.
    float LodDistance = 16.0f;

    struct Collaborators {
        std::shared_ptr<GrassManager> grassManager;
        std::shared_ptr<IGrassMeshGen> grassMeshGen;
        std::shared_ptr<IGrassMap> grassMap;
        std::shared_ptr<const GrassConfig> grassConfig;
        std::shared_ptr<Features> features;        // optional
        GrassBender* grassBender = nullptr;        // optional, same scene
        GrassParticles* grassParticles = nullptr;  // optional, same scene
    };

    GrassRenderer();
    ~GrassRenderer() override;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators deps);
    void SetParticles(GrassParticles* particles) { _d.grassParticles = particles; }

    // Bakes the batches and follows cuts (the component's start).
    void Begin();
    // Draws through the device of the Application's Renderer (the render hook).
    void Draw();

    const GrassBatches& Batches() const { return _batches; }
    // Chunks drawn by the last Draw, per level.
    int DrawnChunks(int lod) const { return lod >= 0 && lod < 2 ? _drawn[lod] : 0; }
    int MaskUploads() const { return _maskUploads; }

protected:
    void Start() override { Begin(); }
    void OnDestroy() override;

private:
    void PrepareDrawing();
    void DrawParticles(engine::Renderer& renderer, const glm::mat4& viewProj, const glm::mat4& view);
    void ReleaseDrawing();

    Collaborators _d;
    GrassBatches _batches;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::HookHandle _drawHook;
    // Made on the first draw: the blades' material, the particles' (same shader), and each
    // chunk's mesh per level once it was drawn at that level.
    std::shared_ptr<engine::Material> _bladeMaterial;
    std::shared_ptr<engine::Material> _particleMaterial;
    std::vector<std::array<std::shared_ptr<engine::Mesh>, 2>> _chunkMeshes;
    std::vector<std::pair<float, size_t>> _order;  // the frame's chunks by distance, nearest first
    std::shared_ptr<engine::Mesh> _particleMesh;
    std::vector<GrassVertex> _particleVertices;
    std::uint64_t _maskVersion = 0;
    int _drawn[2] = {0, 0};
    int _maskUploads = 0;
    bool _begun = false;
};

}  // namespace game
