/*
 * Each update refreshes every registered camera, picks one and writes its pose, blended if need
 * be, to the real camera. Cameras hold a back pointer to their brain, which Add sets and both
 * Remove and the destructor clear.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

namespace {
CameraBrain*& CurrentBrain() {
    static CameraBrain* current = nullptr;
    return current;
}
}  // namespace

CameraBrain::CameraBrain(Application& app, Camera& camera) : _camera(camera) {
    CurrentBrain() = this;
    _hook = app.AddStageHook(
        FrameStage::LateUpdate, [this, &app] { Update(app.GetTime().DeltaTime()); }, 100);
}

CameraBrain::~CameraBrain() {
    for (VirtualCamera* c : _cameras) c->_brain = nullptr;
    if (CurrentBrain() == this) CurrentBrain() = nullptr;
}

CameraBrain* CameraBrain::Current() {
    return CurrentBrain();
}

void CameraBrain::Add(VirtualCamera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
    camera._brain = this;
    // A repeated Add does not duplicate the entry but does renew the stamp, so this camera wins
    // ties in priority.
    camera._stamp = NextStamp();
}

void CameraBrain::Remove(VirtualCamera& camera) {
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), &camera), _cameras.end());
    if (_live == &camera) _live = nullptr;
    camera._brain = nullptr;
}

void CameraBrain::Update(float dt) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _cameras) {
        c->UpdateState(dt);
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    if (!best) return;
    if (best != _live) {
        // A blend starts from the pose last shown, so a switch in mid-blend does not jump. With no
        // live camera and no blend running, as on the first update, the new pose is taken at once.
        if (_live || _blendLeft > 0.0f) {
            _fromPosition = _shownPosition;
            _fromRotation = _shownRotation;
            _blendLeft = _blendTime;
        }
        _live = best;
    }
    glm::vec3 position = best->StatePosition();
    glm::quat rotation = best->StateRotation();
    if (_blendLeft > 0.0f && _blendTime > 0.0f) {
        _blendLeft = std::max(0.0f, _blendLeft - dt);
        // With a blend time of 0.8 and 0.6 left, t is 0.25 and eased is 0.15625: a slow start, and
        // a slow end by symmetry.
        float t = 1.0f - _blendLeft / _blendTime;
        float eased = t * t * (3.0f - 2.0f * t);
        position = glm::mix(_fromPosition, position, eased);
        rotation = glm::slerp(_fromRotation, rotation, eased);
    } else {
        _blendLeft = 0.0f;
    }
    _shownPosition = position;
    _shownRotation = rotation;
    _camera.SetPosition(position);
    _camera.LookAt(position + rotation * glm::vec3(0, 0, 1));
}

}  // namespace engine
