#pragma once
// Paints an island's ground colour texture: one pixel per grass cell in its type's ground colour
// (GroundLightLine), black where no block stands, over the blocks' bounding rectangle. Runs when
// an island scene starts and after every generation; the ground material gets the texture and
// its offset through the material hook.

#include "world/gen/GrassBlockData.h"
#include "world/gen/GroundTexture.h"
#include "world/gen/IGroundTexGen.h"
#include "world/grid/Map.h"

#include "core/config/GrassTypesConfig.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace game {

class GroundTexGen : public IGroundTexGen {
public:
    // The ground material's texture property.
    static constexpr std::string_view kColorTex = "_ColorTex";
    // Larger spans are bad data (no island is that big): the texture stays empty.
    static constexpr long long kMaxSide = 1 << 14;
    // Receives the new texture and the offset (in cells) of "_ColorTex".
    using MaterialHook = std::function<void(const std::shared_ptr<const GroundTexture>&, glm::vec2 offset)>;

    GroundTexGen(std::shared_ptr<const GrassTypesConfig> grassTypesConfig, std::vector<GrassBlockData> grassCells);

    // Rebuilds the map and the texture from the blocks (the previous texture is released) and
    // hands it to the material. No blocks give an empty 0 x 0 texture at offset (0, 0).
    void Start() override;
    // Releases the texture.
    void Destroy();
    void Init() {}

    void SetGrassCells(std::vector<GrassBlockData> grassCells) { _grassCells = std::move(grassCells); }
    void SetMaterialHook(MaterialHook hook) { _groundMaterial = std::move(hook); }

    const std::shared_ptr<const GroundTexture>& Texture() const { return _texture; }
    const Map<EGrass>& GrassMap() const { return _grassMap; }

private:
    std::shared_ptr<const GrassTypesConfig> _grassTypesConfig;
    std::vector<GrassBlockData> _grassCells;
    MaterialHook _groundMaterial;
    std::shared_ptr<const GroundTexture> _texture;
    Map<EGrass> _grassMap{RectInt{}};
};

}  // namespace game
