#pragma once
// A finger that presses a button while its hint is on: its rect grows to the finger scale and
// back, endlessly.

#include "engine/core/Ref.h"
#include "ui/tutorial/TweenedHintBase.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine::tween {
class Tween;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

class FingerHint final : public TweenedHintBase {
public:
    FingerHint(ETutorialHint type, engine::ui::RectTransform* rect, float duration, float scale);
    ~FingerHint() override;

protected:
    void Tween() override;
    void KillTween() override;

private:
    void Stop();

    engine::Ref<engine::ui::RectTransform> _rect;
    float _duration;
    float _scale;
    glm::vec2 _startSize{0.0f};
    std::shared_ptr<engine::tween::Tween> _tween;
};

}  // namespace game
