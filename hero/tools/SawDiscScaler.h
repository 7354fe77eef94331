#pragma once
// Scales one saw disc for the blade-size and max-damage boosts: the disc, its shaft height and
// the width of the grass eraser under it. Multipliers only grow until a reset, so two boosts
// together keep the larger of each axis.

#include "hero/tools/ISawDiscScaler.h"

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class SawDiscScaler final : public engine::Component, public ISawDiscScaler {
public:
    using Interfaces = engine::di::Interfaces<ISawDiscScaler>;

    SawDiscScaler(engine::Transform* scaleable, engine::MeshRenderer* scaleableMeshRenderer, engine::Transform* shaft,
                  engine::Transform* eraser)
        : _scaleable(scaleable), _scaleableMeshRenderer(scaleableMeshRenderer), _shaft(shaft), _eraser(eraser) {}

    void SetScale(const glm::vec3& scale, float animationDuration) override;
    void ResetScale(float animationDuration) override;
    void ResetScale(const glm::vec3& scale, float animationDuration) override;

    glm::vec3 CurrentMultiplier() const { return _currentMultiplier; }
    // Advances the running tweens (Update does it).
    void Step(float dt);

protected:
    void Update() override;

private:
    void RecordDefaults();
    void StartTweens(const glm::vec3& discTo, float shaftYTo, float eraserXTo, float duration,
                     engine::tween::EEase ease);
    void ApplyProgress(float t);

    engine::Transform* _scaleable;
    engine::MeshRenderer* _scaleableMeshRenderer;
    engine::Transform* _shaft;
    engine::Transform* _eraser;
    glm::vec3 _defaultScale{0.0f};
    glm::vec3 _defaultEraserScale{0.0f};
    float _defaultShaftYPos = 0.0f;
    float _defaultMeshHeight = 0.0f;
    glm::vec3 _currentMultiplier{1.0f};
    bool _isInit = false;
    // One progress tween drives the three values; Step advances it, so it keeps to the
    // component's Update and lifetime.
    std::shared_ptr<engine::tween::ValueTween> _tween;
    glm::vec3 _discFrom{0.0f}, _discTo{0.0f};
    float _shaftFrom = 0, _shaftTo = 0, _eraserFrom = 0, _eraserTo = 0;
};

}  // namespace game
