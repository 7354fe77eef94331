/*
 * Animates a disc's scale, its shaft height and its eraser width together with one progress tween.
 * SetScale records the resting sizes, raises the multiplier and starts the tween; Step advances it
 * and ApplyProgress writes the blended values. ResetScale animates back with the same tween.
 */
#include "hero/tools/SawDiscScaler.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>

namespace game {

// Runs before the first tween writes anything; the flag keeps later calls from taking an enlarged
// disc for the resting size.
void SawDiscScaler::RecordDefaults() {
    if (_isInit) return;
    _isInit = true;
    if (_scaleableMeshRenderer && _scaleableMeshRenderer->GetMesh()) {
        const auto& mesh = *_scaleableMeshRenderer->GetMesh();
        // Mesh bounds are in the mesh's own units, so the world scale is needed to get the height
        // as placed.
        float scaleY = _scaleableMeshRenderer->GetTransform().LossyScale().y;
        _defaultMeshHeight = (mesh.BoundsMax().y - mesh.BoundsMin().y) * scaleY;
    }
    if (_scaleable) _defaultScale = _scaleable->LocalScale();
    if (_shaft) _defaultShaftYPos = _shaft->LocalPosition().y;
    if (_eraser) _defaultEraserScale = _eraser->LocalScale();
}

void SawDiscScaler::StartTweens(const glm::vec3& discTo, float shaftYTo, float eraserXTo, float duration,
                                engine::tween::EEase ease) {
    // Starts from the present values, not the resting ones, so a change in mid-animation continues
    // without a jump.
    _discFrom = _scaleable ? _scaleable->LocalScale() : glm::vec3(0.0f);
    _shaftFrom = _shaft ? _shaft->LocalPosition().y : 0.0f;
    _eraserFrom = _eraser ? _eraser->LocalScale().x : 0.0f;
    _discTo = discTo;
    _shaftTo = shaftYTo;
    _eraserTo = eraserXTo;
    _tween = engine::tween::New<engine::tween::ValueTween>(0.0f, 1.0f, duration, [this](float t) { ApplyProgress(t); });
    _tween->SetEase(ease);
    _tween->Advance(0.0f);  // the start values now (the end ones when there is no duration)
}

// Takes multipliers of the resting size: after (1.5, 1, 1.5), a request with x 1.2 and y 2 gives
// (1.5, 2, 1.5).
void SawDiscScaler::SetScale(const glm::vec3& scale, float animationDuration) {
    RecordDefaults();
    // z follows the horizontal x value; never lowered.
    _currentMultiplier = glm::max(_currentMultiplier, glm::vec3(scale.x, scale.y, scale.x));
    // A resting mesh height of 0.3 and a y multiplier of 2 put the shaft at 0.3 * 2 / 1.5 = 0.4.
    StartTweens(_defaultScale * _currentMultiplier, _defaultMeshHeight * _currentMultiplier.y / 1.5f,
                _defaultEraserScale.x * _currentMultiplier.x, animationDuration, engine::tween::EEase::OutBounce);
}

void SawDiscScaler::ResetScale(float animationDuration) {
    if (glm::dot(_defaultScale, _defaultScale) < 1e-10f) return;  // nothing was scaled yet
    ResetScale(_defaultScale, animationDuration);
}

// Here the scale is the disc's absolute local scale, not a multiplier; the shaft and eraser go to
// their recorded values whatever it is.
void SawDiscScaler::ResetScale(const glm::vec3& scale, float animationDuration) {
    StartTweens(scale, _defaultShaftYPos, _defaultEraserScale.x, animationDuration, engine::tween::EEase::OutSine);
    _currentMultiplier = glm::vec3(1.0f);
    glm::vec3 d = scale - _defaultScale;
    if (glm::dot(d, d) >= 1e-10f) _currentMultiplier = glm::max(glm::vec3(1.0f), glm::vec3(scale.x, scale.y, scale.x));
}

void SawDiscScaler::Update() {
    Step(GetApplication().GetTime().DeltaTime());
}

void SawDiscScaler::Step(float dt) {
    if (_tween) _tween->Advance(dt);
}

void SawDiscScaler::ApplyProgress(float t) {
    if (_scaleable) _scaleable->SetLocalScale(glm::mix(_discFrom, _discTo, t));
    if (_shaft) {
        // Reads the position back and changes y alone, so x and z keep whatever they hold now.
        glm::vec3 p = _shaft->LocalPosition();
        p.y = _shaftFrom + (_shaftTo - _shaftFrom) * t;
        _shaft->SetLocalPosition(p);
    }
    if (_eraser) {
        glm::vec3 s = _eraser->LocalScale();
        s.x = _eraserFrom + (_eraserTo - _eraserFrom) * t;
        _eraser->SetLocalScale(s);
    }
}

}  // namespace game
