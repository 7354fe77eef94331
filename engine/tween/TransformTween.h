#pragma once
// Tweens of a transform: world or local position, local scale, world rotation, and the jump
// (a straight move with one or more up-and-down arcs). They hold a weak handle to the transform
// and die quietly with it. Start values are read when the tween first runs after its delay.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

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

// Shakes the local position around where it was: `vibrato` jolts over the duration, each
// smaller than the last (from `strength` down to none), the tween ending where it began.
// Elasticity 0 sends every jolt a fresh random way; 1 makes each swing back the way it came.
// The directions come from the tween's own seeded stream.
class ShakeTween final : public Tween {
public:
    ShakeTween(Transform& target, glm::vec3 strength, int vibrato, float elasticity, float duration,
               uint64_t seed = 0x5AC3ull);

    // The offset from the start at linear progress t in [0, 1].
    glm::vec3 OffsetAt(float t) const;

protected:
    void OnStart() override;
    void Apply(float eased) override;
    bool TargetAlive() const override { return _target.IsAlive(); }

private:
    Ref<Transform> _target;
    glm::vec3 _start{0.0f};
    std::vector<glm::vec3, pool::Allocator<glm::vec3>> _points;  // jolt offsets, the last one zero
};

}  // namespace engine::tween
