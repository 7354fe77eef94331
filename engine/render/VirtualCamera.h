#pragma once
// One shot the camera brain may show: a priority, a follow target framed from a fixed angle (this
// object's rotation) at a distance, with per-axis damping and an offset of the tracked point in
// the target's own frame (the look-ahead). The brain shows the enabled camera of highest priority
// and blends when that changes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class CameraBrain;

class VirtualCamera : public Component {
public:
    ~VirtualCamera() override;

    int Priority() const { return _priority; }
    void SetPriority(int priority);

    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = Ref<Transform>(target); }

    // Framing body.
    float CameraDistance() const { return _distance; }
    void SetCameraDistance(float distance) { _distance = distance; }
    // Seconds to cover most of a move along the camera's own x, y, z; 0 follows at once.
    glm::vec3 Damping() const { return _damping; }
    void SetDamping(const glm::vec3& damping) { _damping = damping; }
    // In the follow target's frame.
    glm::vec3 TrackedObjectOffset() const { return _trackedOffset; }
    void SetTrackedObjectOffset(const glm::vec3& offset) { _trackedOffset = offset; }

    // The next update cuts to the wanted pose instead of damping from the last one.
    void SetPreviousStateInvalid() { _stateValid = false; }

    // The pose after this frame's update (called by the brain once per frame).
    void UpdateState(float dt);
    glm::vec3 StatePosition() const { return _position; }
    glm::quat StateRotation() const { return _rotation; }
    // Higher priority wins; equal ones go to the one enabled (or raised) last.
    uint64_t ActivationStamp() const { return _stamp; }

    // Fraction of a gap damping covers in dt (1 with no damping).
    static float DampFactor(float dampTime, float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    Ref<Transform> _follow;
    float _distance = 10.0f;
    glm::vec3 _damping{0.0f};
    glm::vec3 _trackedOffset{0.0f};
    bool _stateValid = false;
    glm::vec3 _position{0.0f};
    glm::quat _rotation{1, 0, 0, 0};
    uint64_t _stamp = 0;
    CameraBrain* _brain = nullptr;
    friend class CameraBrain;
};

}  // namespace engine
