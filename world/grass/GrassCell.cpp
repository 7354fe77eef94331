/*
 * Takes the grid position from world x and z: 2.5 becomes 2, 3.5 becomes 4.
 */
#include "world/grass/GrassCell.h"

#include "engine/core/Transform.h"
#include "engine/text/rounding.h"

namespace game {

glm::ivec2 GrassCell::GridPos() const {
    const glm::vec3 p = GetTransform().Position();
    return {engine::RoundToInt(p.x), engine::RoundToInt(p.z)};
}

}  // namespace game
