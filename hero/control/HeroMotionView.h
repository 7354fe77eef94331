#pragma once
// The hero's body in the physics step: pushes the rigid body toward the target velocity with
// separate limits for sideways grip, speeding up and braking (vehicle-style handling), turns it
// toward the look direction with a smoothed yaw, and removes any pitch or roll collisions gave it.

#include "hero/control/IHeroMotionView.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Rigidbody;
}

namespace game {

struct HeroConfig;

class HeroMotionView final : public engine::Component, public IHeroMotionView, public engine::di::IInjectable {
public:
    using Interfaces = engine::di::Interfaces<IHeroMotionView>;

    HeroMotionView() = default;
    // Tests and builders that wire by hand.
    HeroMotionView(engine::Rigidbody* rigidbody, std::shared_ptr<const HeroConfig> config);

    void Inject(engine::di::Resolver& resolver) override;

    // IHeroMotionView: each stores its argument.
    void SetTargetVelocity(const glm::vec3& targetVelocity) override { _targetVelocity = targetVelocity; }
    void SetTargetLookDir(const glm::vec3& targetLookDir) override { _targetLookDir = targetLookDir; }
    void SetCanRotate(bool canRotate) override { _canRotate = canRotate; }
    void SetRotationSpeed_01(float rotationSpeed_01) override { _rotationSpeed_01 = rotationSpeed_01; }

    // One physics step of dt seconds (FixedUpdate runs it before the world steps).
    void PhysicsStep(float dt);

    // Critically damped approach of an angle (degrees), as the yaw smoothing uses it.
    static float SmoothDampAngleStep(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                     float dt);
    // Yaw in degrees of the look rotation toward a direction, in [0, 360).
    static float YawOf(const glm::vec3& direction);
    static float Normalize360(float degrees);

    glm::vec3 TargetVelocity() const { return _targetVelocity; }
    glm::vec3 TargetLookDir() const { return _targetLookDir; }
    bool CanRotate() const { return _canRotate; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Rigidbody* _rigidbody = nullptr;
    std::shared_ptr<const HeroConfig> _heroConfig;
    glm::vec3 _targetVelocity{0.0f};
    glm::vec3 _targetLookDir{0.0f, 0.0f, 1.0f};
    bool _canRotate = false;
    float _rotationSpeed_01 = 0.0f;
    float _rotationVelocity = 0.0f;
};

}  // namespace game
