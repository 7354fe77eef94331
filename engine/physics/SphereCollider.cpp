/*
 * Builds a Bullet sphere from the stored radius and the world scale, and calls Changed() only when
 * a new radius differs.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius) return;
    _radius = radius;
    Changed();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& worldScale) const {
    // Absolute values keep a mirrored axis from shrinking the sphere: radius 0.5 at scale (1, -3,
    // 2) gives 1.5.
    float s = std::max({std::abs(worldScale.x), std::abs(worldScale.y), std::abs(worldScale.z)});
    return std::make_unique<btSphereShape>(std::max(_radius * s, 1e-4f));
}

}  // namespace engine
