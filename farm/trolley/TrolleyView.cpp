/*
 * Switches the trolley from its idle model to the real one, grows that model back in after a run
 * and toggles the mowing. Each part may be null and is then skipped.
 */
#include "farm/trolley/TrolleyView.h"

#include "world/grass/GrassCircleEraser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace game {

void TrolleyView::Activate() {
    if (_p.inactiveModel) _p.inactiveModel->SetActive(false);
    if (_p.model) _p.model->GetGameObject().SetActive(true);
}

void TrolleyView::ShowReturnAnimation(float duration, std::function<void()> onReady) {
    if (_return) _return->Kill();
    // With nothing to animate, onReady runs before this call returns, so callers must be ready for
    // it at once.
    if (_p.model == nullptr || duration <= 0) {
        if (onReady) onReady();
        return;
    }
    const glm::vec3 scale = _p.model->LocalScale();
    _p.model->SetLocalScale(glm::vec3(0));
    _return = engine::tween::DoScale(*_p.model, scale, duration);
    _return->SetEase(engine::tween::EEase::OutSine);
    // The callback can outlive the component, so it checks this reference before running onReady.
    engine::Ref<TrolleyView> self(this);
    _return->OnComplete([self, onReady = std::move(onReady)] {
        if (self && onReady) onReady();
    });
}

void TrolleyView::SetEraserActive(bool state) {
    if (_p.eraser) _p.eraser->SetEnabled(state);
}

void TrolleyView::OnDestroy() {
    if (_return) _return->Kill();
}

}  // namespace game
