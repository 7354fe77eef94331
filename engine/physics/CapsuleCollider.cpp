/*
 * Builds an upright Bullet capsule from a radius and total height under world scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Changed();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& worldScale) const {
    float r = std::max(_radius * std::max(std::abs(worldScale.x), std::abs(worldScale.z)), 1e-4f);
    float h = std::abs(_height * worldScale.y);
    // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1, height
    // 0.8 gives 0.
    float cylinder = std::max(h - 2.0f * r, 0.0f);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
