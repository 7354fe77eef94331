/*
 * Start arms the tween, Advance adds time, and Value eases the elapsed share between the two ends.
 */
#include "hero/fx/ValueTween.h"

#include <utility>

namespace game {

float ValueTween::Evaluate(EEase ease, float t) {
    return engine::tween::Evaluate(ease, t);
}

void ValueTween::Start(float from, float to, float duration, EEase ease, std::function<void()> onComplete) {
    _from = from;
    _to = to;
    _duration = duration;
    _elapsed = 0;
    _ease = ease;
    _running = true;
    _onComplete = std::move(onComplete);
    // With no duration the callback already runs inside Start.
    if (duration <= 0) Complete();
}

void ValueTween::Complete() {
    if (!_running) return;
    _elapsed = _duration;
    _running = false;
    // Moved out first, so the callback may Start this tween again with a new callback.
    if (auto done = std::move(_onComplete)) done();
}

float ValueTween::Value() const {
    if (_duration <= 0) return _to;
    return _from + (_to - _from) * Evaluate(_ease, _elapsed / _duration);
}

float ValueTween::Advance(float dt) {
    if (!_running) return Value();
    _elapsed += dt;
    if (_elapsed >= _duration) {
        // Saved beforehand, since a restart from the callback would change _to.
        float v = _to;
        Complete();
        return v;
    }
    return Value();
}

}  // namespace game
