#pragma once
// Tweens of a transform: world or local position, local scale, world rotation, and the jump
// (a straight move with one or more up-and-down arcs). They hold a weak handle to the transform
// and die quietly with it. Start values are read when the tween first runs after its delay.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::tween {

enum class ETransformChannel { Position, LocalPosition, LocalScale, Rotation };

class TransformTween final : public Tween {
public:
    TransformTween(Transform& target, ETransformChannel channel, glm::vec3 end, float duration);
    TransformTween(Transform& target, glm::quat endRotation, float duration);

protected:
    void OnStart() override;
    void Apply(float eased) override;
    bool TargetAlive() const override { return _target.IsAlive(); }

private:
    Ref<Transform> _target;
    ETransformChannel _channel;
    glm::vec3 _start{0.0f}, _end{0.0f};
    glm::quat _startRotation{1, 0, 0, 0}, _endRotation{1, 0, 0, 0};
};

// Moves the world position to `end` while rising and falling `jumps` times by `jumpPower`
// (each arc a parabola over its share of the time; the ease shapes the whole run).
class JumpTween final : public Tween {
public:
    JumpTween(Transform& target, glm::vec3 end, float jumpPower, int jumps, float duration);

protected:
    void OnStart() override;
    void Apply(float eased) override;
    bool TargetAlive() const override { return _target.IsAlive(); }

private:
    Ref<Transform> _target;
    glm::vec3 _start{0.0f}, _end;
    float _jumpPower;
    int _jumps;
};

}  // namespace engine::tween
