/*
 * Adapts one crowd agent to what the state machine asks for, and feeds the agent's speed to the
 * walk animation. Initialize must come before any CloseToTargetState call, because it records the
 * agent's own radius and stopping distance, which that method later restores.
 */
#include "farm/animals/AnimalMover.h"

#include "core/config/FarmConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavCrowd.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
// Compared with squared lengths, so it means a speed of 0.00001.
constexpr float kZeroSqr = 1e-10f;
float SqrLength(const glm::vec3& v) {
    return glm::dot(v, v);
}
}  // namespace

AnimalMover::AnimalMover(engine::NavAgent& agent, std::shared_ptr<const FarmConfig> config)
    : _agent(agent), _config(std::move(config)) {}

void AnimalMover::Initialize() {
    _agent.SetSpeed(_config->AnimalSpeed);
    _agent.SetAcceleration(_config->AnimalAcceleration);
    _stoppingDistance = _agent.StoppingDistance();
    _radius = _agent.Radius();
    _sqrStopDistance = _stoppingDistance * _stoppingDistance;
}

// Tests the velocity the agent wants, not the one it has, so being pushed or still slowing down
// does not count as travelling.
bool AnimalMover::IsDesiredStopped() const {
    return SqrLength(_agent.DesiredVelocity()) < kZeroSqr;
}

bool AnimalMover::IsStopped() const {
    return SqrLength(_agent.Velocity()) < kZeroSqr;
}

glm::vec3 AnimalMover::Position() const {
    return _agent.Position();
}

void AnimalMover::MoveTo(const glm::vec3& point) {
    _agent.SetDestination(point);
}

void AnimalMover::AlignWith(const engine::Transform& target) {
    _agent.SetRotation(target.Rotation());
}

// True switches to the near radius and stopping distance for the feed point, false brings back the
// recorded ones.
void AnimalMover::CloseToTargetState(bool state) {
    _agent.SetRadius(state ? kNearRadius : _radius);
    _agent.SetStoppingDistance(state ? kNearStoppingDistance : _stoppingDistance);
    // Kept in step with the agent, since the arrival test reads this squared copy; a distance of
    // 0.5 gives 0.25.
    _sqrStopDistance = _agent.StoppingDistance() * _agent.StoppingDistance();
}

AnimalAnimator::AnimalAnimator(engine::Animator& animator, const engine::NavAgent& agent,
                               std::shared_ptr<const FarmConfig> config)
    : _animator(animator), _agent(agent), _config(std::move(config)) {}

void AnimalAnimator::PlayIdle() {
    _animator.CrossFade("Idle", _config->AnimalAnimationTransitionTime);
}
void AnimalAnimator::PlayWalk() {
    _animator.CrossFade("Walk", _config->AnimalAnimationTransitionTime);
}
void AnimalAnimator::PlayEat() {
    _animator.CrossFade("Eat", _config->AnimalAnimationTransitionTime);
}

void AnimalAnimator::Tick() {
    // Ties the walk clip's pace to the real speed: moving at 2 with a factor of 0.5 sets 1, and a
    // standing animal sets 0.
    _animator.SetFloat("WalkSpeed", glm::length(_agent.Velocity()) * _config->MotionSpeedToAnimationSpeed);
}

}  // namespace game
