#pragma once
// An upright capsule collider (along local y): radius and total height, caps included. Walking
// bodies (the mower and farmer figures, buyers) use it.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider(float radius = 0.5f, float height = 2.0f) : _radius(radius), _height(height) {}

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    void SetRadius(float radius);
    void SetHeight(float height);  // below 2 * radius it is a sphere

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const override;

private:
    float _radius;
    float _height;
};

}  // namespace engine
