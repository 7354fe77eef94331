#pragma once
// What a ray found: the collider, the point and normal of the hit and the distance along the ray.

#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
