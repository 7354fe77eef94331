#include "hero/walkers/ActorMover.h"

#include "core/config/FarmConfig.h"
#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Rigidbody.h"
#include "hero/walkers/IActorAnimator.h"
#include "hero/walkers/IActorController.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {

// sign(difference) x min(step, |difference|)
float Consume(float from, float to, float step) {
    const float difference = to - from;
    const float move = std::fmin(step, std::fabs(difference));
    return from + (difference < 0 ? -move : move);
}

}  // namespace

void ActorMover::Inject(engine::di::Resolver& r) {
    Construct(r.Resolve<IActorController>(), r.Resolve<IActorAnimator>(), r.Resolve<FarmConfig>());
}

void ActorMover::Construct(std::shared_ptr<IActorController> controller, std::shared_ptr<IActorAnimator> animator,
                           std::shared_ptr<const FarmConfig> config, engine::Rigidbody* rigidbody) {
    _farmerController = std::move(controller);
    _farmerAnimator = std::move(animator);
    _config = std::move(config);
    _rigidbody = rigidbody;
    if (_config) _currentTargetSpeed = _config->BuyerMoveAnimationSpeed;
    // Subscribed here, while the pool makes its walkers, so a walker's first spawn subscribes
    // nothing; the handlers stay quiet until Start, as if they were made there.
    _subscriptions.Clear();
    if (_farmerAnimator)
        _subscriptions.Add(_farmerAnimator->OnVelocityChange().Subscribe([this](const glm::vec3& v) {
            if (_moverStarted) _animatorVelocity = v;
        }));
    if (_farmerController)
        _subscriptions.Add(_farmerController->IsActive().Subscribe([this](bool active) {
            if (_moverStarted && !active) Stop();
        }));
}

void ActorMover::Start() {
    if (!_rigidbody) _rigidbody = GetGameObject().GetComponent<engine::Rigidbody>();
    _moverStarted = true;
    // What the activity's replay to a subscriber made here would do.
    if (_farmerController && _farmerController->IsActive().HasValue() && !_farmerController->IsActive().Value()) Stop();
}

bool ActorMover::Active() const {
    return _farmerController && _farmerController->IsActive().Value();
}

void ActorMover::SteerTick() {
    if (!_config) return;
    const glm::vec3 s = Active() ? _farmerController->Steer() : glm::vec3(0.0f);
    const float a = glm::length(s);
    const glm::vec3 d = a > 0.00001f ? s / a : glm::vec3(0.0f);
    if (a > 0.1f) {
        _targetLookDir = d;
        _canRotate = true;
    } else {
        _canRotate = false;
    }
    _targetVelocity = a * _config->BuyerMoveAnimationSpeed;
}

void ActorMover::FixedUpdate() {
    PhysicsStep(GameTime::DeltaTime());
}

void ActorMover::PhysicsStep(float stepTime) {
    if (!_config) return;
    const float toMax = _config->BuyerTimeToMaxSpeed;
    const float step = toMax > 0.0f ? _currentTargetSpeed / toMax * stepTime : std::fabs(_targetVelocity);
    _forwardVelocity = Consume(_forwardVelocity, _targetVelocity, step);
    const float moveSpeed = _config->BuyerMoveAnimationSpeed;
    _speedRate = moveSpeed != 0.0f ? std::fabs(_forwardVelocity / moveSpeed) : 0.0f;
    if (_canRotate && _rigidbody) {
        float yaw = glm::degrees(std::atan2(_targetLookDir.x, _targetLookDir.z));
        if (yaw < 0.0f) yaw += 360.0f;
        _rigidbody->MoveRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    }
    if (_farmerAnimator) _farmerAnimator->SetSpeedRate(_speedRate);
    if (!_rigidbody) return;
    // Root motion is flat: the body keeps its own fall. A stopped walker stays stopped even while
    // the last frames' root motion is still being handed on.
    const glm::vec3 planar = Active() ? _animatorVelocity : glm::vec3(0.0f);
    _rigidbody->SetVelocity({planar.x, _rigidbody->Velocity().y, planar.z});
}

void ActorMover::Stop() {
    if (_rigidbody) _rigidbody->SetVelocity(glm::vec3(0.0f));
    _forwardVelocity = 0.0f;
    _speedRate = 0.0f;
    _canRotate = false;
}

}  // namespace game
