#pragma once
// A sphere collider. Its radius is what the hero's gathering trigger widens and narrows.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : _radius(radius) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    // Scaled by the largest axis of the world scale.
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const override;

private:
    float _radius;
};

}  // namespace engine
