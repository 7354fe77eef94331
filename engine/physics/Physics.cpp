/*
 * Holds one gravity vector for the whole process behind a setter and getter.
 */
#include "engine/physics/Physics.h"

namespace engine {

glm::vec3 Physics::_gravity{0.0f, -9.81f, 0.0f};

void Physics::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
}

glm::vec3 Physics::Gravity() {
    return _gravity;
}

}  // namespace engine
