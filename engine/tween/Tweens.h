#pragma once
// Making tweens: each factory builds a playing tween, registers it with the shared manager and
// hands back the handle (keep it to pause, kill or complete it; dropping it changes nothing).
// Sequences take ownership of what is appended to them. Tweens live in pooled storage (see
// TweenPool.h); New makes one of any kind there without registering it.

#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"

#include <memory>

namespace engine::tween {

// A tween of kind T in pooled storage, not registered with the manager (the caller advances it
// or adds it).
template <typename T, typename... A>
std::shared_ptr<T> New(A&&... args) {
    return std::allocate_shared<T>(pool::Allocator<T>(), std::forward<A>(args)...);
}

std::shared_ptr<ValueTween> DoValue(float from, float to, float duration, Callback<void(float)> setter);
std::shared_ptr<TransformTween> DoMove(Transform& target, glm::vec3 end, float duration);
std::shared_ptr<TransformTween> DoLocalMove(Transform& target, glm::vec3 end, float duration);
std::shared_ptr<TransformTween> DoScale(Transform& target, glm::vec3 end, float duration);
std::shared_ptr<TransformTween> DoRotate(Transform& target, glm::quat end, float duration);
std::shared_ptr<JumpTween> DoJump(Transform& target, glm::vec3 end, float jumpPower, int jumps, float duration);
std::shared_ptr<ShakeTween> DoShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                                            float elasticity = 1.0f);
std::shared_ptr<Sequence> MakeSequence();
// A callback after `seconds` (an empty tween with a completion).
std::shared_ptr<Tween> DelayedCall(float seconds, Callback<void()> callback);

}  // namespace engine::tween
