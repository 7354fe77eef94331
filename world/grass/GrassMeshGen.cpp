/*
 * Builds the blade meshes in the order of the configured levels, so a mesh's index is its level's
 * index. All levels draw from one random stream, which makes the result depend on the seed, the
 * level order and the order of draws inside Make. Running the step again replaces the meshes but
 * continues the stream.
 */
#include "world/grass/GrassMeshGen.h"

#include "core/config/GrassConfig.h"
#include "engine/di/Resolver.h"

namespace game {

GrassMeshGen::GrassMeshGen(engine::di::Resolver& resolver) : GrassMeshGen(resolver.Resolve<GrassConfig>()) {}

GrassMeshGen::GrassMeshGen(std::shared_ptr<const GrassConfig> grassConfig, std::uint64_t seed)
    : _grassConfig(std::move(grassConfig)), _random(seed) {}

void GrassMeshGen::Initialize() {
    _meshes.clear();
    for (const GrassLOD& lod : _grassConfig->LODs)
        _meshes.push_back(Make(lod.Density, lod.Width, _grassConfig->Height, _random));
}

GrassBladeMesh GrassMeshGen::Make(int n, float w, glm::vec2 height, engine::Random& random) {
    GrassBladeMesh mesh;
    // Three vertices per blade, none shared: n = 2 gives 12. Zero or negative n gives empty
    // arrays, and the loops that divide by n never run.
    const int count = n > 0 ? 3 * n * n : 0;
    mesh.positions.resize(count);
    mesh.uv0.resize(count);
    mesh.uv1.resize(count);
    mesh.triangles.resize(count);
    const float fn = static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int k = 3 * (i * n + j);
            mesh.positions[k] = {-w / 2, 0, w / 2};
            mesh.positions[k + 1] = {-w / 2, 0, -w / 2};
            mesh.positions[k + 2] = {0, 1, 0};
            const float u = random.Value();
            const float v = random.Value();
            const glm::vec2 r{2 * u - 1, 2 * v - 1};
            const float h = random.Range(height.x, height.y);
            const float cx = (j + 0.5f) / fn;
            const float cy = (i + 0.5f) / fn;
            // The jitter stays inside the blade's own slot. For n = 2, j = 0 the centre is 0.25
            // and the offset at most 0.2375, so x lies between 0.0125 and 0.4875.
            const glm::vec4 uv0{cx, cy, cx + 0.95f * 0.5f * r.x / fn, cy + 0.95f * 0.5f * r.y / fn};
            for (int m = 0; m < 3; ++m) {
                mesh.uv0[k + m] = uv0;
                mesh.uv1[k + m] = {h, 0};
            }
            mesh.triangles[k] = k + 2;
            mesh.triangles[k + 1] = k + 1;
            mesh.triangles[k + 2] = k;
        }
    const float side = 1 + w / 2;
    // The vertices all sit around the origin, so the bounds are set by hand to cover the cell.
    mesh.boundsCenter = {side / 2, height.y / 2, side / 2};
    mesh.boundsSize = {side, height.y, side};
    return mesh;
}

}  // namespace game
