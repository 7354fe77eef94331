#pragma once
// What the hero's motion controller hands to the view each frame: the wanted velocity and facing
// and how strongly to turn. The view applies them in the physics step.

#include <glm/vec3.hpp>

namespace game {

class IHeroMotionView {
public:
    virtual ~IHeroMotionView() = default;

    virtual void SetTargetVelocity(const glm::vec3& targetVelocity) = 0;
    virtual void SetTargetLookDir(const glm::vec3& targetLookDir) = 0;
    virtual void SetCanRotate(bool canRotate) = 0;
    virtual void SetRotationSpeed_01(float rotationSpeed_01) = 0;
};

}  // namespace game
