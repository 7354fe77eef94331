/*
 * Pulses a rect's size with an endless yoyo tween. Tween records the starting size and animates
 * from it, and KillTween puts it back; the destructor merely stops the tween and leaves the size
 * as it is.
 */
#include "ui/tutorial/FingerHint.h"

#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

FingerHint::FingerHint(ETutorialHint type, engine::ui::RectTransform* rect, float duration, float scale)
    : TweenedHintBase(type), _rect(rect), _duration(duration), _scale(scale) {}

FingerHint::~FingerHint() {
    Stop();
}

void FingerHint::Tween() {
    Stop();
    engine::ui::RectTransform* rect = _rect.Get();
    if (!rect) return;
    _startSize = rect->SizeDelta();
    const glm::vec2 from = _startSize;
    const glm::vec2 to = _startSize * _scale;
    engine::Ref<engine::ui::RectTransform> ref = _rect;
    _tween = engine::tween::DoValue(0.0f, 1.0f, _duration, [ref, from, to](float t) {
        // A width of 100 with scale 1.2 is 110 at t = 0.5 and 120 at t = 1.
        if (engine::ui::RectTransform* r = ref.Get()) r->SetSizeDelta(from + (to - from) * t);
    });
    _tween->SetLoops(-1, engine::tween::ELoopType::Yoyo);
}

void FingerHint::KillTween() {
    // Without a tween, _startSize may never have been recorded, so nothing is restored.
    if (!_tween) return;
    _tween->RewindToStart();
    Stop();
    if (engine::ui::RectTransform* rect = _rect.Get()) rect->SetSizeDelta(_startSize);
}

void FingerHint::Stop() {
    if (!_tween) return;
    auto tween = std::move(_tween);
    tween->Kill();
}

}  // namespace game
