#pragma once
// Collects an island's grass cells, fixes the grass area and builds the typed cell grid (initialize
// step); when it starts, makes one runtime material per source material and hands every cell
// level its blade mesh and material. Island scene; bound from the hierarchy by its interfaces.

#include "world/grass/IGrassManager.h"

#include "core/config/ConfigTypes.h"
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"

#include <memory>
#include <utility>
#include <vector>

namespace game {

class GrassCell;
class IGrassMaterialFactory;
class IGrassMeshGen;
struct GrassConfig;

class GrassManager final : public engine::Component,
                           public IGrassManager,
                           public engine::di::IInjectable,
                           public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<IGrassManager, engine::di::IInitializable>;

    // --- Wiring: Inject resolves these; tests call Construct directly.
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::vector<GrassCell*> grassCells, std::shared_ptr<const GrassConfig> grassConfig,
                   std::shared_ptr<IGrassMeshGen> grassMeshGen = nullptr,
                   std::shared_ptr<IGrassMaterialFactory> grassMaterialFactory = nullptr);

    // Area and cell grid from the active cells.
    void Initialize() override;

    // --- IGrassManager
    const RectInt& GrassArea_w() const override { return _grassArea_w; }
    glm::ivec2 GrassArea_texels() const override;
    const std::vector<std::shared_ptr<GrassMaterial>>& Materials() const override { return _materialList; }
    const Map<EGrass>& GrassCells() const override { return _grassCells; }

    // The active cells (after Initialize).
    const std::vector<GrassCell*>& Cells() const { return _cells; }
    // Makes the runtime materials and gives every cell level its mesh and material (the
    // component's start; callable directly where no scene runs).
    void SetupMaterials();

protected:
    void Start() override { SetupMaterials(); }

private:
    std::shared_ptr<IGrassMeshGen> _grassMeshGen;
    std::shared_ptr<IGrassMaterialFactory> _grassMaterialFactory;
    std::vector<GrassCell*> _cells;
    std::shared_ptr<const GrassConfig> _grassConfig;
    // Source material to runtime material, in the order first seen.
    std::vector<std::pair<MaterialName, std::shared_ptr<GrassMaterial>>> _materials;
    std::vector<std::shared_ptr<GrassMaterial>> _materialList;
    RectInt _grassArea_w;
    Map<EGrass> _grassCells{RectInt{}};
    bool _materialsMade = false;
};

}  // namespace game
