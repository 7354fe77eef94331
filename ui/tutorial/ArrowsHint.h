#pragma once
// Arrows that blink while their hint is on: shown at 0.4 alpha, then brightening to full over the
// blink period and back, endlessly.

#include "engine/core/Ref.h"
#include "ui/tutorial/TweenedHintBase.h"

#include <memory>

namespace engine::tween {
class Tween;
}
namespace engine::ui {
class CanvasGroup;
}

namespace game {

class ArrowsHint final : public TweenedHintBase {
public:
    static constexpr float StartAlpha = 0.4f;

    ArrowsHint(ETutorialHint type, engine::ui::CanvasGroup* group, float blinkPeriod);
    ~ArrowsHint() override;

protected:
    void Awake() override;
    void Tween() override;
    void KillTween() override;
    // Disabling or destroying the object only stops the blink.
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    void Stop();

    engine::Ref<engine::ui::CanvasGroup> _group;
    float _blinkPeriod;
    std::shared_ptr<engine::tween::Tween> _tween;
};

}  // namespace game
