/*
 * Turns the rigidbody's speed into a run or idle pose each frame. Step updates _isMoving, the
 * subscription made in Start answers a change with CrossFade, and the resulting blend weighs the
 * bob, lean and limb swing. OnEnable picks the state directly, so a body that has just been shown
 * does not fade in from an old pose.
 */
#include "hero/avatars/HeroAnimator.h"

#include "core/config/HeroConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kMaxLeanDegrees = 8.0f;
}  // namespace

void HeroAnimator::Construct(engine::Rigidbody* rigidbody, std::shared_ptr<const HeroConfig> heroConfig,
                             std::shared_ptr<IHeroAvatar> avatar) {
    _rigidbody = rigidbody;
    _heroConfig = std::move(heroConfig);
    _avatar = std::move(avatar);
}

void HeroAnimator::CrossFade(const std::string& state) {
    if (!IsActiveAndEnabled()) return;
    _state = state;
    _blend = 0.0f;
    ++_crossFades;
}

void HeroAnimator::Start() {
    // Skip(1) drops the value delivered on subscribing, which would otherwise start a fade without
    // a change.
    _isMoving.Skip(1).Subscribe([this](bool moving) { CrossFade(moving ? "Run" : "Idle"); }).AddTo(_disposables);
    // The carrying pose follows the farmer's backpack, which comes with the farm.
}

void HeroAnimator::OnEnable() {
    float s = _rigidbody ? _rigidbody->Speed() : 0.0f;
    _state = s != 0.0f ? "Run" : "Idle";
    _blend = 1.0f;
}

void HeroAnimator::Update() {
    Step(GetApplication().GetTime().DeltaTime());
}

void HeroAnimator::Step(float dt) {
    float s = 0.0f;
    if (_rigidbody) {
        glm::vec3 v = _rigidbody->Velocity();
        s = std::sqrt(v.x * v.x + v.z * v.z + v.y * v.y);
    }
    // Set before the blend advances: a change resets _blend to 0 through CrossFade, and this same
    // step already begins the new fade.
    _isMoving.SetValue(s > 0.1f);
    _speed = s * (_heroConfig ? _heroConfig->MotionSpeedToAnimationSpeed : 1.0f);
    float transition = _heroConfig ? _heroConfig->TransitionTime : 0.0f;
    // With a transition of 0.2 s and a dt of 0.05 s, each step adds 0.25. Without a transition
    // time the new state applies at once.
    _blend = transition > 0.0f ? std::min(1.0f, _blend + dt / transition) : 1.0f;

    // Procedural rig: a run weight that fades in or out, a bob and a limb swing paced by Speed.
    // The lean stays a small forward tilt (at most kMaxLeanDegrees) that reads as speed.
    float run = std::clamp(_state == "Run" ? _blend : 1.0f - _blend, 0.0f, 1.0f);
    // Speed changes the pace by adding to the phase, so the pose does not jump when it varies.
    // Standing still adds 2 a second, an animation speed of 4 adds 12.
    _phase += dt * (2.0f + _speed * 2.5f);
    if (_body) {
        // The rest position is read once, before the first offset is written; reading it again
        // later would let the offsets pile up.
        if (!_restKnown) {
            _bodyRest = _body->LocalPosition();
            _restKnown = true;
        }
        // The absolute value gives two bobs for each full limb swing.
        float bob = std::abs(std::sin(_phase * 3.14159f)) * 0.08f * run;
        float breathe = std::sin(_phase * 1.3f) * 0.015f * (1.0f - run);
        _body->SetLocalPosition(_bodyRest + glm::vec3(0, bob + breathe, 0));
        _body->SetLocalRotation(glm::angleAxis(glm::radians(kMaxLeanDegrees * run), glm::vec3(1, 0, 0)));
    }
    for (size_t i = 0; i < _limbs.size(); ++i) {
        if (!_limbs[i]) continue;
        // Even and odd limbs swing in opposition, up to 35 degrees. A null limb keeps its index,
        // so the others keep their sides.
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        float swing = std::sin(_phase * 3.14159f) * 35.0f * run * sign;
        _limbs[i]->SetLocalRotation(glm::angleAxis(glm::radians(swing), glm::vec3(1, 0, 0)));
    }
}

}  // namespace game
