#pragma once
// A small float tween the hero's components and the camera rig drive from their own Update:
// from, to, duration and an easing of the tween layer. Stepping it from the owner's Update keeps
// it on the owner's lifetime without a handle to dispose.

#include "engine/tween/Ease.h"

#include <functional>

namespace game {

using EEase = engine::tween::EEase;

class ValueTween {
public:
    static float Evaluate(EEase ease, float t);

    ValueTween() = default;
    // Starts now; onComplete runs once when it reaches the end (not when killed).
    void Start(float from, float to, float duration, EEase ease, std::function<void()> onComplete = {});
    void Kill() { _running = false; }
    // Jumps to the end and completes.
    void Complete();
    bool IsRunning() const { return _running; }

    // Advances by dt and returns the current value (the end value once done).
    float Advance(float dt);
    float Value() const;
    float To() const { return _to; }

private:
    float _from = 0, _to = 0, _duration = 0, _elapsed = 0;
    EEase _ease = EEase::Linear;
    bool _running = false;
    std::function<void()> _onComplete;
};

}  // namespace game
