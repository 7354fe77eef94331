#pragma once
// The hero's root object as the farm's zones, parking and purchases (and the camera rig) see it:
// where it stands, and showing or hiding it. The hero's facade implements it.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class IHeroPlacement {
public:
    virtual ~IHeroPlacement() = default;

    // The hero's root transform.
    virtual engine::Transform& Transform() const = 0;

    // --- Showing the hero
    virtual void SetActive(bool state) = 0;
    // Keeps the hero's height: only x and z of the position are used.
    virtual void SetActive(bool state, const glm::vec3& position, const glm::quat& rotation) = 0;
};

}  // namespace game
