#pragma once
// The generated blade meshes, one per grass level of detail (index = level).

#include "world/grass/GrassBladeMesh.h"

#include <vector>

namespace game {

class IGrassMeshGen {
public:
    virtual ~IGrassMeshGen() = default;
    virtual const std::vector<GrassBladeMesh>& Meshes() const = 0;
};

}  // namespace game
