/*
 * Turns elapsed time into eased progress, once or back and forth. Start stores the duration and
 * curve, Advance moves the clock, and Value works out the progress from the clock alone, so
 * reading it moves nothing. The curves are stateless functions meant for t from 0 to 1, found by
 * name in a fixed table. Kill rewinds the clock but keeps the duration and curve.
 */
#include "world/hay/HayStackViewTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace game {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Linear(float t) {
    return t;
}
template <int P>
float InPow(float t) {
    return std::pow(t, static_cast<float>(P));
}
template <int P>
float OutPow(float t) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(P));
}
// The factor 2^(P-1) makes both halves meet at 0.5: for P = 3, 4 * 0.5^3 = 0.5. The second half
// mirrors the first.
template <int P>
float InOutPow(float t) {
    const float p = static_cast<float>(P);
    return t < 0.5f ? std::pow(2.0f, p - 1.0f) * std::pow(t, p) : 1.0f - std::pow(-2.0f * t + 2.0f, p) / 2.0f;
}
float InSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}
float InExpo(float t) {
    // The bare power gives 2^-10, about 0.001, at t = 0, so the start is pinned to exactly 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}
float InCirc(float t) {
    // Rounding or a t past 1 could push the difference below 0 and make the root NaN; max holds it
    // at 0.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float OutCirc(float t) {
    return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                    : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) / 2.0f;
}
// Strength of the overshoot in the Back curves: OutBack(0.5) is already about 1.088.
constexpr float kBack = 1.70158f;
float InBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    const float c = kBack * 1.525f;
    return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                    : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
}
float InElastic(float t) {
    // Both ends are pinned because the bare formula misses 0 slightly, giving about -0.0005 at t =
    // 0.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}
float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float c = 2.0f * kPi / 4.5f;
    return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                    : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
}
// Four parabolas that meet at 1. Each later branch first shifts t to the middle of its arc, then
// adds that arc's lowest value: at t = 1.5 / 2.75 the second arc dips to 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

constexpr std::pair<std::string_view, HayStackViewTween::EaseFn> kEases[] = {
    {"Linear", Linear},
    {"InSine", InSine},
    {"OutSine", OutSine},
    {"InOutSine", InOutSine},
    {"InQuad", InPow<2>},
    {"OutQuad", OutPow<2>},
    {"InOutQuad", InOutPow<2>},
    {"InCubic", InPow<3>},
    {"OutCubic", OutPow<3>},
    {"InOutCubic", InOutPow<3>},
    {"InQuart", InPow<4>},
    {"OutQuart", OutPow<4>},
    {"InOutQuart", InOutPow<4>},
    {"InQuint", InPow<5>},
    {"OutQuint", OutPow<5>},
    {"InOutQuint", InOutPow<5>},
    {"InExpo", InExpo},
    {"OutExpo", OutExpo},
    {"InOutExpo", InOutExpo},
    {"InCirc", InCirc},
    {"OutCirc", OutCirc},
    {"InOutCirc", InOutCirc},
    {"InElastic", InElastic},
    {"OutElastic", OutElastic},
    {"InOutElastic", InOutElastic},
    {"InBack", InBack},
    {"OutBack", OutBack},
    {"InOutBack", InOutBack},
    {"InBounce", InBounce},
    {"OutBounce", OutBounce},
    {"InOutBounce", InOutBounce},
};

}  // namespace

// Names must match exactly, case included. The result is never null.
HayStackViewTween::EaseFn HayStackViewTween::EaseByName(std::string_view name) {
    for (const auto& [n, fn] : kEases)
        if (n == name) return fn;
    return Linear;
}

void HayStackViewTween::Start(float duration, EaseFn ease, bool loopForever) {
    _duration = duration;
    _elapsed = 0.0f;
    _ease = ease ? ease : Linear;
    _loop = loopForever;
    _running = true;
    _complete = false;
    // A one-shot without length ends here, so IsComplete is true before any Advance.
    if (_duration <= 0.0f && !_loop) {
        _running = false;
        _complete = true;
    }
}

float HayStackViewTween::Advance(float dt) {
    if (_running) {
        _elapsed += dt;
        if (!_loop && _elapsed >= _duration) {
            // Clamping makes the last value the curve's end even when a step overshoots: with
            // duration 0.5, two steps of 0.3 stop at 0.5, not 0.6.
            _elapsed = _duration;
            _running = false;
            _complete = true;
        }
    }
    return Value();
}

float HayStackViewTween::Value() const {
    // The curve is null only before the first Start, since Start replaces null with Linear.
    if (!_ease) return 0.0f;
    // Keeps a zero duration out of the divisions and fmod below.
    if (_duration <= 0.0f) return _loop ? 0.0f : 1.0f;
    if (!_loop) return _ease(std::min(_elapsed / _duration, 1.0f));
    // Back and forth: even half-periods forward, odd ones backward.
    const float period = std::fmod(_elapsed, 2.0f * _duration);
    // With duration 2, elapsed 5 wraps to 1 and eases 0.5 going forward; elapsed 7.5 wraps to 3.5
    // and eases 0.25 going back.
    return period < _duration ? _ease(period / _duration) : _ease(1.0f - (period - _duration) / _duration);
}

// Clears completion too, so a killed tween does not look like a finished one.
void HayStackViewTween::Kill() {
    _elapsed = 0.0f;
    _running = false;
    _complete = false;
}

}  // namespace game
