#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void MeshCollider::SetPoints(std::vector<glm::vec3> points) {
    _points = std::move(points);
    Changed();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& worldScale) const {
    if (_points.empty()) return std::make_unique<btSphereShape>(1e-3f);
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : _points) hull->addPoint(btVector3(p.x, p.y, p.z), false);
    hull->setLocalScaling(btVector3(worldScale.x, worldScale.y, worldScale.z));
    hull->recalcLocalAabb();
    // Bullet's default margin (4 cm) would swell small parts; keep it below their size.
    hull->setMargin(0.01f);
    return hull;
}

}  // namespace engine
