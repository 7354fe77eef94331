/*
 * Builds a Bullet box from a full size and a world scale.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& worldScale) const {
    // Size 2 at scale -3 gives a half extent of 3; a zero axis becomes 1e-4.
    glm::vec3 half = glm::max(glm::abs(_size * worldScale) * 0.5f, glm::vec3(1e-4f));
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace engine
