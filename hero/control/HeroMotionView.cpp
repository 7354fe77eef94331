/*
 * Stores the wanted velocity and facing that the setters receive and applies them in the fixed
 * step. PhysicsStep works out the acceleration in the frame of the wanted facing, adds it as a
 * force, then sets a smoothed yaw on the body directly. The smoothing speed lives in
 * _rotationVelocity and carries over from one step to the next.
 */
#include "hero/control/HeroMotionView.h"

#include "core/config/HeroConfig.h"
#include "core/utils/Utils.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

glm::quat LookRotation(const glm::vec3& direction) {
    return glm::angleAxis(glm::radians(HeroMotionView::YawOf(direction)), glm::vec3(0, 1, 0));
}

float YawOfRotation(const glm::quat& rotation) {
    glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0.0f;  // looking straight up or down
    return HeroMotionView::YawOf(f);
}

}  // namespace

HeroMotionView::HeroMotionView(engine::Rigidbody* rigidbody, std::shared_ptr<const HeroConfig> config)
    : _rigidbody(rigidbody), _heroConfig(std::move(config)) {}

void HeroMotionView::Inject(engine::di::Resolver& resolver) {
    _heroConfig = resolver.Resolve<HeroConfig>();
    // A body given to the constructor is kept; otherwise it is looked up on this object or its
    // parents.
    if (!_rigidbody) _rigidbody = GetGameObject().GetComponentInParent<engine::Rigidbody>(true);
}

void HeroMotionView::Awake() {
    // Starts from the facing the object was placed with, since PhysicsStep uses this direction
    // before any stick input arrives.
    _targetLookDir = GetTransform().Forward();
}

void HeroMotionView::FixedUpdate() {
    PhysicsStep(GetApplication().GetTime().FixedDeltaTime());
}

float HeroMotionView::Normalize360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which would break the [0,
    // 360) range.
    return d >= 360.0f ? 0.0f : d;
}

float HeroMotionView::YawOf(const glm::vec3& direction) {
    // Forward is +z, so yaw 90 looks along +x.
    return Normalize360(glm::degrees(std::atan2(direction.x, direction.z)));
}

float HeroMotionView::SmoothDampAngleStep(float current, float target, float& velocity, float smoothTime,
                                          float maxSpeed, float dt) {
    // The classic critically damped spring; the target is already the nearest turn of the angle.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step passed the target, or when it began on the target and did not rise above
    // it. Snapping there prevents overshoot, and the velocity becomes zero because output already
    // equals the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

void HeroMotionView::PhysicsStep(float dt) {
    // dt divides the velocity error below, so a zero step must stop here.
    if (!_rigidbody || !_heroConfig || dt <= 0.0f) return;
    const HeroConfig& cfg = *_heroConfig;

    // Move: limits in the frame of the wanted facing (z forward, x sideways).
    glm::quat look = LookRotation(_targetLookDir);
    glm::quat inv = glm::inverse(look);
    glm::vec3 v = _rigidbody->Velocity();
    glm::vec3 vL = inv * v;
    glm::vec3 tL = inv * _targetVelocity;
    // Braking covers a target slower than the present forward speed and also rolling backwards:
    // going 5 with target 3 brakes, and so does going -1 with target 5, until the body stops
    // moving back.
    bool braking = (tL.z - vL.z < 0.0f) || (vL.z < 0.0f);
    float forwardLimit = braking ? cfg.Deceleration : cfg.Acceleration;
    glm::vec3 a = Utils::Consume((tL - vL) / dt, glm::vec3(cfg.Friction, 0.0f, forwardLimit));
    a.y = 0.0f;  // gravity and collisions own the vertical
    _rigidbody->AddForce(look * a, engine::ForceMode::Acceleration);

    // Turn toward the wanted facing, the faster the higher the rotation speed.
    float yaw = YawOfRotation(_rigidbody->Rotation());
    if (_canRotate) {
        float cur = Normalize360(yaw);
        float tgt = YawOf(_targetLookDir);
        // Wraps the difference into 0 to 360, then takes the shorter way: from 350 to 10 gives
        // -340, wrapped to 20; from 10 to 350 gives 340, turned into -20.
        float delta = (tgt - cur) - std::floor((tgt - cur) / 360.0f) * 360.0f;
        delta = std::clamp(delta, 0.0f, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        float t = std::clamp(_rotationSpeed_01, 0.0f, 1.0f);
        float smooth = cfg.RotationSmoothTimeSlow + (cfg.RotationSmoothTimeFast - cfg.RotationSmoothTimeSlow) * t;
        // The goal is cur + delta, which may lie outside 0 to 360, because the spring needs a
        // continuous angle across north.
        yaw = SmoothDampAngleStep(cur, cur + delta, _rotationVelocity, smooth, 10000.0f, dt);
    }

    // Only yaw survives.
    _rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    _rigidbody->SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

}  // namespace game
