#pragma once
// Moves a character by its own root motion. Each frame it reads the steer: the target look
// direction (only for steers longer than 0.1) and the wanted forward speed. Each physics step it
// ramps the forward speed towards that at BuyerMoveAnimationSpeed / BuyerTimeToMaxSpeed per
// second, turns the body to the target yaw, drives the walk's speed rate and gives the body the
// velocity the animation produced. An inactive controller stops the body at once and keeps its
// facing.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Rigidbody;
}

namespace game {

class IActorAnimator;
class IActorController;
struct FarmConfig;

class ActorMover : public engine::Component, public engine::di::IInjectable {
public:
    void Inject(engine::di::Resolver& resolver) override;
    // `rigidbody` null: the one on this object.
    void Construct(std::shared_ptr<IActorController> controller, std::shared_ptr<IActorAnimator> animator,
                   std::shared_ptr<const FarmConfig> config, engine::Rigidbody* rigidbody = nullptr);

    // The per-frame and per-physics-step halves (the component calls them; tests may too).
    void SteerTick();
    void PhysicsStep(float stepTime);

    float SpeedRate() const { return _speedRate; }
    float ForwardVelocity() const { return _forwardVelocity; }
    float TargetVelocity() const { return _targetVelocity; }
    bool CanRotate() const { return _canRotate; }
    glm::vec3 TargetLookDir() const { return _targetLookDir; }

protected:
    void Start() override;
    void Update() override { SteerTick(); }
    void FixedUpdate() override;
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    void Stop();
    bool Active() const;

    engine::Rigidbody* _rigidbody = nullptr;
    std::shared_ptr<IActorController> _farmerController;
    std::shared_ptr<IActorAnimator> _farmerAnimator;
    std::shared_ptr<const FarmConfig> _config;
    glm::vec3 _targetLookDir{0.0f, 0.0f, 1.0f};
    float _targetVelocity = 0.0f;
    bool _canRotate = false;
    glm::vec3 _animatorVelocity{0.0f};
    float _forwardVelocity = 0.0f;
    float _speedRate = 0.0f;
    float _currentTargetSpeed = 0.0f;
    bool _moverStarted = false;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
