#pragma once
// Point tests against the station's box collider (axis-aligned in its object's frame): the
// squared distance from a ground point, placed at a height, to the box's closest point.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class BoxCollider;
}

namespace game {

class TrolleyZoneMath {
public:
    explicit TrolleyZoneMath(const engine::BoxCollider& box);
    TrolleyZoneMath(const glm::mat4& localToWorld, glm::vec3 center, glm::vec3 size);

    float SquaredDistance(glm::vec2 groundPoint, float height) const;
    // The box's world bounds on the ground plane (x, z).
    glm::vec2 GroundMin() const;
    glm::vec2 GroundMax() const;
    // The collider's centre height.
    float Height() const;

private:
    glm::mat4 _toWorld{1.0f};
    glm::mat4 _toLocal{1.0f};
    glm::vec3 _center{0.0f};
    glm::vec3 _half{0.5f};
};

}  // namespace game
