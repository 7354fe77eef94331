/*
 * Treats quaternions as 4D vectors so that they can be added, scaled and damped per component,
 * then normalises the result back to a rotation. IntegrateRotation steps by a derivative from
 * AngVelToDeriv. SmoothDamp runs four independent dampers and hands the new velocity back in
 * deriv, which the caller must pass in again next frame for the motion to stay continuous.
 */
#include "core/utils/QuaternionUtil.h"

#include "engine/core/Application.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

glm::vec4 V(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm's constructor takes w first, while the vector keeps it last.
glm::quat Q(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

// The engine's critically damped smoothing of one value, without a speed limit.
float SmoothDampValue(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of e^-x: smoothTime 0.2 and dt 0.02 give x = 0.2 and about 0.819.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // The velocity becomes 0; dt is above 0 here because SmoothDamp returns early otherwise.
        velocity = (output - originalTo) / dt;
    }
    return output;
}
}  // namespace

glm::quat QuaternionUtil::Normalize(const glm::quat& q) {
    const glm::vec4 v = V(q);
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    if (length <= 0.00001f) return glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    return Q(v / length);
}

glm::quat QuaternionUtil::AngVelToDeriv(const glm::quat& current, const glm::vec3& angVel) {
    const glm::quat spin(0.0f, angVel.x, angVel.y, angVel.z);
    return Q(V(spin * current) * 0.5f);
}

glm::vec3 QuaternionUtil::DerivToAngVel(const glm::quat& current, const glm::quat& deriv) {
    // Undoes AngVelToDeriv: the 2 cancels its 0.5 and the inverse removes the rotation.
    const glm::quat result = Q(V(deriv) * 2.0f) * glm::inverse(current);
    return {result.x, result.y, result.z};
}

glm::quat QuaternionUtil::IntegrateRotation(const glm::quat& rotation, const glm::vec3& angularVelocity,
                                            float deltaTime) {
    if (deltaTime < kSmallest) return rotation;
    const glm::quat deriv = AngVelToDeriv(rotation, angularVelocity);
    // The sum leaves the unit sphere, hence the normalising: identity turned at (0, 0, 2) for 0.1
    // gives z 0.1, w 1, then about z 0.0995, w 0.995.
    return Normalize(Q(V(rotation) + V(deriv) * deltaTime));
}

glm::quat QuaternionUtil::SmoothDamp(const glm::quat& rot, glm::quat target, glm::quat& deriv, float time) {
    engine::Application* app = engine::Application::Current();
    const float dt = app ? app->GetTime().DeltaTime() : 0.0f;
    return SmoothDamp(rot, target, deriv, time, dt);
}

glm::quat QuaternionUtil::SmoothDamp(const glm::quat& rot, glm::quat target, glm::quat& deriv, float time,
                                     float deltaTime) {
    if (deltaTime < kSmallest) return rot;
    // The nearer of the two quaternions for the same rotation.
    const float dot = glm::dot(V(rot), V(target));
    // q and -q are the same rotation, so flipping the sign avoids damping the long way round.
    if (!(dot > 0.0f)) target = Q(-V(target));
    glm::vec4 velocity = V(deriv);
    const glm::vec4 from = V(rot), to = V(target);
    glm::vec4 out;
    for (int i = 0; i < 4; ++i) out[i] = SmoothDampValue(from[i], to[i], velocity[i], time, deltaTime);
    const glm::quat result = Normalize(Q(out));
    // Keep the velocity tangent to the unit sphere.
    const glm::vec4 r = V(result);
    const float rr = glm::dot(r, r);
    // rr is 0 when Normalize returned all zeros, and dividing by it would turn the velocity into
    // NaN.
    if (rr > 0.0f) velocity -= r * (glm::dot(r, velocity) / rr);
    deriv = Q(velocity);
    return result;
}

}  // namespace game
