#pragma once
// Captures a character's root motion. The animator is procedural: each update the walk (and the
// push walk) moves the root forward by RootSpeed x "SpeedRate" x "Speed" x frame time, so with
// RootSpeed = BuyerMoveAnimationSpeed a rate of 1 at "Speed" 1 walks at exactly that speed.
// Each physics step hands on the displacement summed over the updates since the last step divided
// by the time they covered; a step without an update hands on the last velocity again, so frames
// and steps that do not line up neither double nor stop the walker.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "hero/walkers/IActorAnimator.h"

#include <glm/vec3.hpp>

namespace game {

class ActorAnimatorHandler : public engine::Component, public engine::di::IInjectable, public IActorAnimatorHandler {
public:
    using Interfaces = engine::di::Interfaces<IActorAnimatorHandler>;

    // A negative root speed is taken from FarmConfig.BuyerMoveAnimationSpeed when injected.
    explicit ActorAnimatorHandler(float rootSpeed = -1.0f) : _rootSpeed(rootSpeed) {}
    void Inject(engine::di::Resolver& resolver) override;

    engine::rx::ReactiveCommand<glm::vec3>& OnVelocityChange() override { return _onVelocityChange; }
    engine::rx::ReactiveCommand<>& OnStart() override { return _onStart; }

    engine::Animator& Animator() { return _animator; }
    void SetRootSpeed(float speed) { _rootSpeed = speed; }
    float RootSpeed() const { return _rootSpeed; }

    // One animator update: the root moved by `deltaPosition` over `frameTime` seconds. A zero
    // frame time adds nothing.
    void AnimatorMove(const glm::vec3& deltaPosition, float frameTime);
    // One physics step: raises OnVelocityChange with the averaged velocity.
    void PhysicsStep();

protected:
    void Start() override { _onStart.Execute(); }
    void Update() override;
    void FixedUpdate() override { PhysicsStep(); }
    // A pooled character starts again from rest.
    void OnEnable() override { ResetMotion(); }

private:
    void ResetMotion() {
        _displacement = glm::vec3(0.0f);
        _time = 0.0f;
        _velocity = glm::vec3(0.0f);
    }

    engine::Animator _animator;
    float _rootSpeed;
    glm::vec3 _displacement{0.0f};
    float _time = 0.0f;
    glm::vec3 _velocity{0.0f};
    engine::rx::ReactiveCommand<glm::vec3> _onVelocityChange;
    engine::rx::ReactiveCommand<> _onStart;
};

}  // namespace game
