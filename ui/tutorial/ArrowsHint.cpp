/*
 * Blinks a canvas group's alpha with an endless yoyo tween. Tween shows the object and starts the
 * blink, KillTween ends it and hides the object, and Stop is the shared way to drop the tween.
 */
#include "ui/tutorial/ArrowsHint.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

ArrowsHint::ArrowsHint(ETutorialHint type, engine::ui::CanvasGroup* group, float blinkPeriod)
    : TweenedHintBase(type), _group(group), _blinkPeriod(blinkPeriod) {}

ArrowsHint::~ArrowsHint() {
    Stop();
}

void ArrowsHint::Awake() {
    if (engine::ui::CanvasGroup* group = _group.Get()) group->SetAlpha(0.0f);
}

void ArrowsHint::Tween() {
    Stop();
    GetGameObject().SetActive(true);
    engine::ui::CanvasGroup* group = _group.Get();
    if (!group) return;
    group->SetAlpha(StartAlpha);
    // The lambda keeps a Ref, not this, and checks it on each update in case the group is gone.
    engine::Ref<engine::ui::CanvasGroup> ref = _group;
    _tween = engine::tween::DoValue(StartAlpha, 1.0f, _blinkPeriod, [ref](float alpha) {
        if (engine::ui::CanvasGroup* g = ref.Get()) g->SetAlpha(alpha);
    });
    _tween->SetEase(engine::tween::EEase::OutSine).SetLoops(-1, engine::tween::ELoopType::Yoyo);
}

void ArrowsHint::KillTween() {
    if (_tween) {
        _tween->RewindToStart();
        Stop();
    }
    if (engine::ui::CanvasGroup* group = _group.Get()) group->SetAlpha(0.0f);
    // Skipped for an object already inactive or on its way to destruction.
    if (GetGameObject().ActiveSelf() && !GetGameObject().IsPendingDestroy()) GetGameObject().SetActive(false);
}

void ArrowsHint::Stop() {
    if (!_tween) return;
    // Moved out first, so _tween is already empty while Kill runs.
    auto tween = std::move(_tween);
    tween->Kill();
}

}  // namespace game
