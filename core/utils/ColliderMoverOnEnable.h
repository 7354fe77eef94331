#pragma once
// Slides its object's box collider to a target centre whenever it is enabled: the centre is
// tweened from wherever it is to `_targetPosition` over `_tweenDuration` seconds, with the tween
// layer's default easing. A new enable restarts the slide from the current centre.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine::tween {
class Tween;
}

namespace game {

class ColliderMoverOnEnable : public engine::Component {
public:
    ColliderMoverOnEnable(const glm::vec3& targetPosition, float tweenDuration)
        : _targetPosition(targetPosition), _tweenDuration(tweenDuration) {}

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    glm::vec3 _targetPosition;
    float _tweenDuration;
    std::shared_ptr<engine::tween::Tween> _tween;
};

}  // namespace game
