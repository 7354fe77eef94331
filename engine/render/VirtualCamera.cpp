/*
 * Works out one camera's pose per update and keeps its place with the brain. UpdateState takes the
 * rotation straight from the transform, finds the wanted position and moves the stored position
 * towards it by a damped share.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/CameraBrain.h"

#include <cmath>

namespace engine {

VirtualCamera::~VirtualCamera() {
    if (_brain) _brain->Remove(*this);
}

void VirtualCamera::SetPriority(int priority) {
    if (priority == _priority) return;
    bool raised = priority > _priority;
    _priority = priority;
    // Only a raise takes a new stamp, winning ties at the new priority; a lowered camera keeps its
    // old one.
    if (raised && _brain) _stamp = _brain->NextStamp();
}

float VirtualCamera::DampFactor(float dampTime, float dt) {
    // No elapsed time means no movement, even without damping.
    if (!(dampTime > 0.0f) || dt <= 0.0f) return dt <= 0.0f ? 0.0f : 1.0f;
    // 99 % of the gap in dampTime seconds, whatever the frame rate.
    constexpr float kLn100 = 4.60517019f;
    // With dampTime 0.5, a dt of 0.25 covers 90 % of the gap and 0.5 covers 99 %.
    return 1.0f - std::exp(-kLn100 / dampTime * dt);
}

void VirtualCamera::UpdateState(float dt) {
    Transform& own = GetTransform();
    _rotation = own.Rotation();
    glm::vec3 wanted = own.Position();
    if (Transform* target = _follow.Get()) {
        glm::vec3 tracked = target->Position() + target->Rotation() * _trackedOffset;
        // The camera looks along its own +z, so stepping back by _distance puts the tracked point
        // straight ahead.
        wanted = tracked - (_rotation * glm::vec3(0, 0, 1)) * _distance;
    }
    if (!_stateValid) {
        _position = wanted;
        _stateValid = true;
        return;
    }
    // Damp in the camera's own axes.
    glm::quat inv = glm::inverse(_rotation);
    // Turned into camera axes so x, y and z can damp separately, then turned back when the step is
    // added.
    glm::vec3 gap = inv * (wanted - _position);
    glm::vec3 step(gap.x * DampFactor(_damping.x, dt), gap.y * DampFactor(_damping.y, dt),
                   gap.z * DampFactor(_damping.z, dt));
    _position += _rotation * step;
}

void VirtualCamera::OnEnable() {
    if (CameraBrain* brain = CameraBrain::Current()) brain->Add(*this);
}

void VirtualCamera::OnDisable() {
    if (_brain) _brain->Remove(*this);
}

}  // namespace engine
