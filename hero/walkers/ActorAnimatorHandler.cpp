/*
 * Turns the animator's speed parameters into a velocity: Update adds up displacement and time, and
 * PhysicsStep averages and empties them before raising the result.
 */
#include "hero/walkers/ActorAnimatorHandler.h"

#include "core/config/FarmConfig.h"
#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"

namespace game {

void ActorAnimatorHandler::Inject(engine::di::Resolver& r) {
    // A speed set before injection wins over the config, 0 included, and 0 makes Update add no
    // motion.
    if (_rootSpeed >= 0.0f) return;
    auto config = r.TryResolve<FarmConfig>();
    _rootSpeed = config ? config->BuyerMoveAnimationSpeed : 1.0f;
}

void ActorAnimatorHandler::AnimatorMove(const glm::vec3& deltaPosition, float frameTime) {
    if (frameTime <= 0.0f) return;
    _displacement += deltaPosition;
    _time += frameTime;
}

void ActorAnimatorHandler::PhysicsStep() {
    if (_time > 0.0f) {
        // Two frames of 0.02 s that each move 0.03 give 0.06 / 0.04 = 1.5 per second.
        _velocity = _displacement / _time;
        _displacement = glm::vec3(0.0f);
        _time = 0.0f;
    }
    _onVelocityChange.Execute(_velocity);
}

void ActorAnimatorHandler::Update() {
    const float dt = GameTime::DeltaTime();
    _animator.Update(dt);
    if (!_animator.IsInitialized()) return;
    if (_rootSpeed <= 0.0f) return;
    const float rate = _animator.GetFloat("SpeedRate") * _animator.GetFloat("Speed");
    glm::vec3 forward = GetTransform().Rotation() * glm::vec3(0, 0, 1);
    forward.y = 0.0f;
    AnimatorMove(forward * (_rootSpeed * rate * dt), dt);
}

}  // namespace game
