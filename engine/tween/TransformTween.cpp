/*
 * Writes position, scale, rotation, jump and shake values to a transform as its tween progresses.
 * The base class calls OnStart once per run to read the start value, then Apply with eased
 * progress, which computes the value afresh from that start, so errors do not build up from frame
 * to frame. Both check the handle before using the transform. The shake draws its whole path in
 * the constructor, so playing it again repeats the same motion.
 */
#include "engine/tween/TransformTween.h"

#include "engine/core/Random.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::tween {

// Meant for the vector channels: with Rotation, `end` would go unused and the end rotation would
// stay the identity.
TransformTween::TransformTween(Transform& target, ETransformChannel channel, glm::vec3 end, float duration)
    : Tween(duration), _target(&target), _channel(channel), _end(end) {}

TransformTween::TransformTween(Transform& target, glm::quat endRotation, float duration)
    : Tween(duration), _target(&target), _channel(ETransformChannel::Rotation), _endRotation(endRotation) {}

// Reads just the channel being animated. After a rewind this runs again, so the next run starts
// from the transform's value at that time.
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

// Progress is not clamped here, so Back and Elastic carry the value past its start or end. The
// slerp takes the shorter way round.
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

// With 2 jumps, eased = 0.25 gives s = 0.5, the top of the first arc. Clamping s keeps an
// overshooting ease from starting an extra arc, while the straight move still overshoots.
void JumpTween::Apply(float eased) {
    Transform* t = _target.Get();
    if (!t) return;
    glm::vec3 p = _start + (_end - _start) * eased;
    float s = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(_jumps);
    float local = s - std::floor(s);
    if (s >= static_cast<float>(_jumps)) local = 0.0f;
    // 4x(1 - x) peaks at 1 for x = 0.5, so the jump power is the height above the straight line
    // between start and end.
    p.y += _jumpPower * 4.0f * local * (1.0f - local);
    t->SetPosition(p);
}

ShakeTween::ShakeTween(Transform& target, glm::vec3 strength, int vibrato, float elasticity, float duration,
                       uint64_t seed)
    : Tween(duration), _target(&target) {
    // The fading is already in the points, so even progress gives the jolts equal time.
    SetEase(EEase::Linear);
    const int jolts = std::max(vibrato, 1);
    const float e = std::clamp(elasticity, 0.0f, 1.0f);
    Random random(seed);
    glm::vec3 previous(0.0f);
    for (int i = 0; i < jolts; ++i) {
        // With 4 jolts the strengths are 1, 0.75, 0.5 and 0.25.
        const float decay = 1.0f - static_cast<float>(i) / static_cast<float>(jolts);
        glm::vec3 fresh{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        const float length = glm::length(fresh);
        // A nearly zero vector has no usable direction to normalise, so the x axis stands in.
        fresh = length > 1e-4f ? fresh / length : glm::vec3(1.0f, 0.0f, 0.0f);
        glm::vec3 direction = fresh;
        if (i > 0) {
            direction = glm::mix(fresh, -previous, e);
            const float l = glm::length(direction);
            // The blend can cancel out, as when the fresh direction equals the previous one at
            // elasticity 0.5; swinging straight back avoids a division by zero.
            direction = l > 1e-4f ? direction / l : -previous;
        }
        previous = direction;
        _points.push_back(direction * strength * decay);
    }
    _points.push_back(glm::vec3(0.0f));
}

glm::vec3 ShakeTween::OffsetAt(float t) const {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    // From the rest position to the first jolt, then from jolt to jolt, back to rest at the end.
    const float span = clamped * static_cast<float>(_points.size());
    // At t = 1 the span equals the point count, so the index is capped and local becomes 1,
    // landing on the final zero. With 5 points, t = 0.5 gives span 2.5: halfway from point 1 to
    // point 2.
    const auto index = std::min(static_cast<std::size_t>(span), _points.size() - 1);
    const float local = span - static_cast<float>(index);
    const glm::vec3 from = index == 0 ? glm::vec3(0.0f) : _points[index - 1];
    return glm::mix(from, _points[index], std::min(local, 1.0f));
}

void ShakeTween::OnStart() {
    if (Transform* t = _target.Get()) _start = t->LocalPosition();
}

void ShakeTween::Apply(float eased) {
    if (Transform* t = _target.Get()) t->SetLocalPosition(_start + OffsetAt(eased));
}

}  // namespace engine::tween
