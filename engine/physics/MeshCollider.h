#pragma once
// A convex collider around a cloud of points (a part mesh's vertices), scaled with the object.
// Only convex hulls: a moving body needs a convex shape, and the props' flying parts are bodies.

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

class MeshCollider : public Collider {
public:
    explicit MeshCollider(std::vector<glm::vec3> points = {}) : _points(std::move(points)) {}

    const std::vector<glm::vec3>& Points() const { return _points; }
    void SetPoints(std::vector<glm::vec3> points);

    // A hull of fewer than one point is a tiny sphere, so a body never lacks a shape.
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const override;

private:
    std::vector<glm::vec3> _points;
};

}  // namespace engine
