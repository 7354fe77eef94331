#pragma once
// An animal's navigation agent as its state machine uses it, tuned by the farm config.

#include "farm/animals/IAnimalMover.h"

#include <memory>

namespace engine {
class NavAgent;
class Animator;
}  // namespace engine

namespace game {

struct FarmConfig;

class AnimalMover final : public IAnimalMover {
public:
    AnimalMover(engine::NavAgent& agent, std::shared_ptr<const FarmConfig> config);
    // Speed and acceleration from the config; the agent's own stopping distance and radius are
    // remembered for CloseToTargetState(false).
    void Initialize();

    float SqrStopDistance() const override { return _sqrStopDistance; }
    bool IsDesiredStopped() const override;
    bool IsStopped() const override;
    glm::vec3 Position() const override;
    void MoveTo(const glm::vec3& point) override;
    void AlignWith(const engine::Transform& target) override;
    void CloseToTargetState(bool state) override;

    static constexpr float kNearRadius = 0.01f;
    static constexpr float kNearStoppingDistance = 0.1f;

private:
    engine::NavAgent& _agent;
    std::shared_ptr<const FarmConfig> _config;
    float _stoppingDistance = 0.0f;
    float _radius = 0.0f;
    float _sqrStopDistance = 0.0f;
};

// Cross-fades the animal's animator and feeds it the walk speed every frame.
class AnimalAnimator final : public IAnimalAnimator {
public:
    AnimalAnimator(engine::Animator& animator, const engine::NavAgent& agent, std::shared_ptr<const FarmConfig> config);

    void PlayIdle() override;
    void PlayWalk() override;
    void PlayEat() override;
    // "WalkSpeed" := the agent's speed x MotionSpeedToAnimationSpeed.
    void Tick();

private:
    engine::Animator& _animator;
    const engine::NavAgent& _agent;
    std::shared_ptr<const FarmConfig> _config;
};

}  // namespace game
