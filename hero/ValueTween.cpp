/*
 * Moves a float from one value to another over time along an easing curve. Start arms it, Advance
 * adds time and returns the new value, and Complete ends it early or at its due time, calling the
 * callback once.
 */
#include "hero/ValueTween.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float ValueTween::Evaluate(EEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case EEase::Linear:
            return t;
        case EEase::OutSine:
            return std::sin(t * kPi / 2);
        case EEase::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case EEase::OutBounce:
            return OutBounce(t);
        case EEase::OutQuad:
            return 1 - (1 - t) * (1 - t);
    }
    return t;
}

void ValueTween::Start(float from, float to, float duration, EEase ease, std::function<void()> onComplete) {
    _from = from;
    _to = to;
    _duration = duration;
    _elapsed = 0;
    _ease = ease;
    _running = true;
    _onComplete = std::move(onComplete);
    // Without a duration the callback runs inside Start, and Value gives the target without
    // dividing by zero.
    if (duration <= 0) Complete();
}

void ValueTween::Complete() {
    if (!_running) return;
    _elapsed = _duration;
    _running = false;
    // Moved out first, so a callback that calls Start again does not replace the function being
    // run.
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
        // Kept before Complete, whose callback may restart the tween with another target.
        float v = _to;
        Complete();
        return v;
    }
    return Value();
}

}  // namespace game
