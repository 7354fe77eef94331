#pragma once
// The island's grass cells as one typed grid: the grass area in metres, its texel size, the cell
// types, and the runtime grass materials.

#include "core/config/EGrass.h"
#include "world/grid/Map.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace game {

struct GrassMaterial;

class IGrassManager {
public:
    virtual ~IGrassManager() = default;

    // Rectangle of the grass area in whole metres.
    virtual const RectInt& GrassArea_w() const = 0;
    // GrassArea_w size times the mask density.
    virtual glm::ivec2 GrassArea_texels() const = 0;
    // Runtime materials in creation order.
    virtual const std::vector<std::shared_ptr<GrassMaterial>>& Materials() const = 0;
    // One entry per metre cell of GrassArea_w; None where no grass block stands.
    virtual const Map<EGrass>& GrassCells() const = 0;
};

}  // namespace game
