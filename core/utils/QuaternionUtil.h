#pragma once
// Rotations moved by angular velocity and smoothed towards a target, treating a quaternion's
// four components as a vector: for steady, critically damped turning of objects.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

class QuaternionUtil {
public:
    // 0.5 * (angVel as a quaternion with w 0) * current.
    static glm::quat AngVelToDeriv(const glm::quat& current, const glm::vec3& angVel);
    // The vector part of 2 * deriv * inverse(current).
    static glm::vec3 DerivToAngVel(const glm::quat& current, const glm::quat& deriv);
    // rotation + AngVelToDeriv * deltaTime, normalised; unchanged for a zero time step.
    static glm::quat IntegrateRotation(const glm::quat& rotation, const glm::vec3& angularVelocity, float deltaTime);
    // One frame of smoothing towards target over `time` seconds, with deriv as the per-component
    // velocity (updated). The frame's time step comes from the current Application; the second
    // form takes it.
    static glm::quat SmoothDamp(const glm::quat& rot, glm::quat target, glm::quat& deriv, float time);
    static glm::quat SmoothDamp(const glm::quat& rot, glm::quat target, glm::quat& deriv, float time, float deltaTime);

    // Normalised as a 4D vector; one no longer than 0.00001 becomes all zero.
    static glm::quat Normalize(const glm::quat& q);
};

}  // namespace game
