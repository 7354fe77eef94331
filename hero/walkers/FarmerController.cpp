/*
 * Each tick maps the stick onto the ground plane and turns it into the steer.
 */
#include "hero/walkers/FarmerController.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void FarmerController::Tick() {
    const glm::vec2 stick = _joystick ? _joystick() : glm::vec2(0.0f);
    const glm::vec3 direction{stick.x, 0.0f, stick.y};
    const float yaw = _cameraYaw ? _cameraYaw() : 0.0f;
    _steer = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * direction;
    // Squared length: 1e-10 stands for a stick length of 0.00001.
    _isMoving.SetValue(glm::dot(direction, direction) >= 1e-10f);
}

}  // namespace game
