/*
 * Turns clock readings into per-frame deltas and running totals, scaled and unscaled. BeginFrame
 * feeds each scaled delta into an accumulator. TakeFixedSteps drains it in whole steps and leaves
 * the rest for later frames.
 */
#include "engine/core/Time.h"

#include "engine/core/IClock.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Time::Time(IClock& clock) : _clock(clock), _origin(clock.Now()), _lastReal(_origin) {}

double Time::Realtime() const {
    return _clock.Now() - _origin;
}

void Time::SetTimeScale(float scale) {
    // NaN becomes 0 too, since it would otherwise spread into the totals and stay there.
    _timeScale = scale < 0.0f || std::isnan(scale) ? 0.0f : scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!(step > 0.0f)) {
        Log::Warning("Ignored fixed time step {} (must be positive)", step);
        return;
    }
    _fixedDeltaTime = step;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Warning("Ignored maximum delta time {} (must be positive)", seconds);
        return;
    }
    _maximumDeltaTime = seconds;
}

void Time::BeginFrame() {
    ++_frameCount;
    double now = _clock.Now();
    double unscaled = std::clamp(now - _lastReal, 0.0, static_cast<double>(_maximumDeltaTime));
    // Takes the unclamped reading, so time beyond the maximum is dropped, not made up next frame.
    _lastReal = now;
    _unscaledDeltaTime = static_cast<float>(unscaled);
    _deltaTime = static_cast<float>(unscaled * _timeScale);
    _unscaledTime += unscaled;
    _time += unscaled * _timeScale;
    _fixedAccumulator += unscaled * _timeScale;
}

int Time::TakeFixedSteps() {
    // A tiny epsilon so 0.02 s of frame time gives exactly one 0.02 s step despite float noise.
    const double step = _fixedDeltaTime;
    int steps = static_cast<int>(std::floor((_fixedAccumulator + 1e-9) / step));
    if (steps < 0) steps = 0;
    // With 0.05 s gathered and a 0.02 s step, 2 steps run and 0.01 s stays.
    _fixedAccumulator -= steps * step;
    // The epsilon can leave this just below zero.
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;
    return steps;
}

void Time::SetInFixedStep(bool inStep) {
    _inFixedStep = inStep;
}

}  // namespace engine
