/*
 * Turns the cells into a bounding rectangle, a typed grid and a table of materials. Construct only
 * stores its inputs. Initialize then filters the cells, and it has to run before SetupMaterials,
 * which fills the runtime slots that Initialize left null in the table. The cells are held as raw
 * pointers and are also written to, since their LODs receive the mesh index and the material.
 */
#include "world/grass/GrassManager.h"

#include "world/grass/GrassCell.h"
#include "world/grass/IGrassMaterialFactory.h"
#include "world/grass/IGrassMeshGen.h"

#include "core/config/GrassConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"

#include <algorithm>
#include <climits>

namespace game {

void GrassManager::Inject(engine::di::Resolver& resolver) {
    std::vector<GrassCell*> cells;
    for (auto& cell : resolver.ResolveAll<GrassCell>()) cells.push_back(cell.get());
    Construct(std::move(cells), resolver.Resolve<GrassConfig>(), resolver.TryResolve<IGrassMeshGen>(),
              resolver.TryResolve<IGrassMaterialFactory>());
}

void GrassManager::Construct(std::vector<GrassCell*> grassCells, std::shared_ptr<const GrassConfig> grassConfig,
                             std::shared_ptr<IGrassMeshGen> grassMeshGen,
                             std::shared_ptr<IGrassMaterialFactory> grassMaterialFactory) {
    _cells = std::move(grassCells);
    _grassConfig = std::move(grassConfig);
    _grassMeshGen = std::move(grassMeshGen);
    _grassMaterialFactory = std::move(grassMaterialFactory);
}

void GrassManager::Initialize() {
    std::erase_if(_cells, [](GrassCell* c) { return c == nullptr || !c->GetGameObject().ActiveSelf(); });
    if (_cells.empty()) {
        engine::Log::Warning("GrassManager: the island has no active grass cell");
        _grassArea_w = RectInt{};
        _grassCells = Map<EGrass>(_grassArea_w);
        return;
    }
    // The extremes start reversed so that the first cell sets both. Cells at (2,3) and (5,3) give
    // min (2,3), max (5,3) and, with the +1 that counts the last cell, a size of (4,1).
    glm::ivec2 min{INT_MAX, INT_MAX};
    glm::ivec2 max{INT_MIN, INT_MIN};
    _materials.clear();
    for (GrassCell* cell : _cells) {
        const glm::ivec2 p = cell->GridPos();
        min = glm::min(min, p);
        max = glm::max(max, p);
        if (!cell->LODs.empty()) {
            const MaterialName& source = cell->LODs.front().SourceMaterial;
            const bool known = std::any_of(_materials.begin(), _materials.end(),
                                           [&](const auto& entry) { return entry.first == source; });
            if (!known) _materials.emplace_back(source, nullptr);
        }
    }
    _grassArea_w = RectInt(min, max - min + glm::ivec2(1, 1));
    _grassCells = Map<EGrass>(_grassArea_w);
    for (GrassCell* cell : _cells) _grassCells.Set(cell->GridPos(), cell->Type);
}

// Scales the area by the first LOD's density per axis: 4 x 1 cells at density 8 make 32 x 8
// texels. Without a config or without LODs the result is 0 x 0.
glm::ivec2 GrassManager::GrassArea_texels() const {
    const int d = (_grassConfig && !_grassConfig->LODs.empty()) ? _grassConfig->LODs.front().Density : 0;
    return _grassArea_w.size * d;
}

void GrassManager::SetupMaterials() {
    // The flag is set only when a factory exists, so repeated calls cannot create a second set of
    // materials.
    if (_materialsMade || !_grassMaterialFactory) return;
    _materialsMade = true;
    _materialList.clear();
    for (auto& [source, runtime] : _materials) {
        runtime = _grassMaterialFactory->Create(source);
        _materialList.push_back(runtime);
    }
    const int levels = _grassConfig ? static_cast<int>(_grassConfig->LODs.size()) : 0;
    const int meshes = _grassMeshGen ? static_cast<int>(_grassMeshGen->Meshes().size()) : 0;
    for (GrassCell* cell : _cells) {
        if (cell->LODs.empty()) continue;
        std::shared_ptr<GrassMaterial> material;
        for (auto& [source, runtime] : _materials)
            if (source == cell->LODs.front().SourceMaterial) material = runtime;
        for (int l = 0; l < levels && l < static_cast<int>(cell->LODs.size()); ++l) {
            // A level without a generated mesh gets -1. Cell levels beyond the config's count keep
            // what they had.
            cell->LODs[l].MeshIndex = l < meshes ? l : -1;
            cell->LODs[l].Material = material;
        }
    }
}

}  // namespace game
