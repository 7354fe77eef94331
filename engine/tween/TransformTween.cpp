#include "engine/tween/TransformTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

TransformTween::TransformTween(Transform& target, ETransformChannel channel, glm::vec3 end, float duration)
    : Tween(duration), _target(&target), _channel(channel), _end(end) {}

TransformTween::TransformTween(Transform& target, glm::quat endRotation, float duration)
    : Tween(duration), _target(&target), _channel(ETransformChannel::Rotation), _endRotation(endRotation) {}

void TransformTween::OnStart() {
    Transform* t = _target.Get();
    if (!t) return;
    switch (_channel) {
        case ETransformChannel::Position:
            _start = t->Position();
            break;
        case ETransformChannel::LocalPosition:
            _start = t->LocalPosition();
            break;
        case ETransformChannel::LocalScale:
            _start = t->LocalScale();
            break;
        case ETransformChannel::Rotation:
            _startRotation = t->Rotation();
            break;
    }
}

void TransformTween::Apply(float eased) {
    Transform* t = _target.Get();
    if (!t) return;
    switch (_channel) {
        case ETransformChannel::Position:
            t->SetPosition(_start + (_end - _start) * eased);
            break;
        case ETransformChannel::LocalPosition:
            t->SetLocalPosition(_start + (_end - _start) * eased);
            break;
        case ETransformChannel::LocalScale:
            t->SetLocalScale(_start + (_end - _start) * eased);
            break;
        case ETransformChannel::Rotation:
            t->SetRotation(glm::slerp(_startRotation, _endRotation, eased));
            break;
    }
}

JumpTween::JumpTween(Transform& target, glm::vec3 end, float jumpPower, int jumps, float duration)
    : Tween(duration), _target(&target), _end(end), _jumpPower(jumpPower), _jumps(std::max(jumps, 1)) {}

void JumpTween::OnStart() {
    if (Transform* t = _target.Get()) _start = t->Position();
}

void JumpTween::Apply(float eased) {
    Transform* t = _target.Get();
    if (!t) return;
    glm::vec3 p = _start + (_end - _start) * eased;
    float s = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(_jumps);
    float local = s - std::floor(s);
    if (s >= static_cast<float>(_jumps)) local = 0.0f;
    p.y += _jumpPower * 4.0f * local * (1.0f - local);
    t->SetPosition(p);
}

}  // namespace engine::tween
