/*
 * Keeps a window of start, end and duration on one of two game clocks and derives readiness and
 * progress from it when asked. Pausing only records the moment; Unpause moves the window.
 */
#include "core/utils/Timer.h"

#include "core/utils/GameTime.h"

#include <algorithm>
#include <limits>

namespace game {

double Timer::Now() const {
    return _isUnscaled ? GameTime::UnscaledTime() : GameTime::Time();
}

bool Timer::IsReady() const {
    return PausableTime() >= _t_End;
}

double Timer::ProgressD() const {
    if (_duration <= 0) return 1.0;
    return std::clamp((PausableTime() - _t_Bgn) / _duration, 0.0, 1.0);
}

float Timer::Progress() const {
    return static_cast<float>(ProgressD());
}

float Timer::Remained() const {
    // Built from the clamped progress, so it does not go below 0 once the time is over.
    return static_cast<float>(_duration * (1.0 - ProgressD()));
}

void Timer::Add(float duration) {
    _t_End += duration;
    _duration += duration;
}

void Timer::Set(std::optional<float> duration) {
    const double d = duration ? static_cast<double>(*duration) : std::numeric_limits<double>::infinity();
    _t_Paused.reset();
    _t_Bgn = Now();
    _t_End = _t_Bgn + d;
    _duration = d;
}

void Timer::SetDuration(float duration) {
    _duration = duration;
    _t_End = _t_Bgn + duration;
}

void Timer::Reset() {
    _t_Bgn = 0;
    _t_End = 0;
    _t_Paused.reset();
    _duration = 0;
}

void Timer::Pause() {
    // A second pause keeps the first moment.
    if (!_t_Paused) _t_Paused = Now();
}

void Timer::Unpause() {
    if (!_t_Paused) return;
    // Started at 10 for 5, paused at 12 and resumed at 20, the window moves by 8 to 18..23.
    const double shift = Now() - *_t_Paused;
    _t_Bgn += shift;
    _t_End += shift;
    _t_Paused.reset();
}

}  // namespace game
