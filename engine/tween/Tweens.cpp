/*
 * Builds the tweens in pooled storage and passes each one through Register, so the shared manager
 * already holds it when the caller gets the handle. What differs between the factories is the
 * tween kind and the order of its constructor arguments.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenManager.h"

#include <utility>

namespace engine::tween {

namespace {

// Add receives its own copy of the pointer, which is why the caller may drop the returned one.
template <typename T>
std::shared_ptr<T> Register(std::shared_ptr<T> tween) {
    TweenManager::Shared().Add(tween);
    return tween;
}

// Changes nothing as it runs; DelayedCall needs just its duration and its completion.
class EmptyTween final : public Tween {
public:
    using Tween::Tween;

protected:
    void Apply(float) override {}
};

}  // namespace

std::shared_ptr<ValueTween> DoValue(float from, float to, float duration, Callback<void(float)> setter) {
    return Register(New<ValueTween>(from, to, duration, std::move(setter)));
}

std::shared_ptr<TransformTween> DoMove(Transform& target, glm::vec3 end, float duration) {
    return Register(New<TransformTween>(target, ETransformChannel::Position, end, duration));
}

std::shared_ptr<TransformTween> DoLocalMove(Transform& target, glm::vec3 end, float duration) {
    return Register(New<TransformTween>(target, ETransformChannel::LocalPosition, end, duration));
}

std::shared_ptr<TransformTween> DoScale(Transform& target, glm::vec3 end, float duration) {
    return Register(New<TransformTween>(target, ETransformChannel::LocalScale, end, duration));
}

// The quaternion end value selects a constructor without a channel argument.
std::shared_ptr<TransformTween> DoRotate(Transform& target, glm::quat end, float duration) {
    return Register(New<TransformTween>(target, end, duration));
}

std::shared_ptr<JumpTween> DoJump(Transform& target, glm::vec3 end, float jumpPower, int jumps, float duration) {
    return Register(New<JumpTween>(target, end, jumpPower, jumps, duration));
}

std::shared_ptr<ShakeTween> DoShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato,
                                            float elasticity) {
    return Register(New<ShakeTween>(target, strength, vibrato, elasticity, duration));
}

// The sequence is registered like a single tween; the manager's loop skips tweens marked as being
// inside one.
std::shared_ptr<Sequence> MakeSequence() {
    return Register(New<Sequence>());
}

std::shared_ptr<Tween> DelayedCall(float seconds, Callback<void()> callback) {
    auto t = New<EmptyTween>(seconds);
    // The callback is attached before registration, so the manager never holds the tween without
    // it.
    t->SetEase(EEase::Linear).OnComplete(std::move(callback));
    return Register(std::shared_ptr<Tween>(std::move(t)));
}

}  // namespace engine::tween
