/*
 * Erases the grass within a box collider: its ground bounds give the rectangle to search, and the
 * filter passes points at zero distance from the box, measured at this object's height.
 */
#include "farm/trolley/TrolleyEraser.h"

#include "farm/trolley/TrolleyZoneMath.h"
#include "world/grass/GrassRect.h"
#include "world/grass/IGrassMap.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace game {

void TrolleyEraser::Erase(IGrassMap* grassMap) const {
    if (grassMap == nullptr || _collider == nullptr) return;
    const TrolleyZoneMath box(*_collider);
    const glm::vec2 min = box.GroundMin();
    const glm::vec2 max = box.GroundMax();
    const float height = GetTransform().Position().y;
    grassMap->Erase(GrassRect{min, max}, [box, height](glm::vec2 p) { return box.SquaredDistance(p, height) == 0; });
}

}  // namespace game
