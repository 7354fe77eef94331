/*
 * Runs a tween's timeline: time, jumps and completion all go through Seek, which works out the
 * loop and its progress, calls the subclass's Apply, then runs the callbacks. OnStart comes before
 * the first Apply of a run, once the delay has passed. Callbacks and Apply may kill the tween, so
 * Seek checks that it is still active after them. A killed tween ignores further seeks, and Rewind
 * clears progress without reviving it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::tween {

Tween::Tween(float duration) : _duration(std::max(duration, 0.0f)) {}

Tween& Tween::SetEase(EEase ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int loops, ELoopType type) {
    _loops = loops == 0 ? 1 : loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    _unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::OnComplete(Callback<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback<void()> callback) {
    _onKill = std::move(callback);
    return *this;
}

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops give 7. Callers test for a
// negative result before using it as a length.
float Tween::FullDuration() const {
    if (_loops < 0) return -1.0f;
    return _delay + _duration * static_cast<float>(_loops);
}

float Tween::Elapsed() const {
    return std::max(_position - _delay, 0.0f);
}

// A zero duration cannot be divided by, so it reports one loop once completed, whatever the loop
// count.
int Tween::CompletedLoops() const {
    if (_duration <= 0.0f) return _completed ? 1 : 0;
    int loops = static_cast<int>(Elapsed() / _duration);
    return _loops < 0 ? loops : std::min(loops, _loops);
}

void Tween::Kill(bool complete) {
    if (!_active) return;
    // Completing runs Seek, which may already kill the tween through auto-kill or a callback.
    if (complete && !_completed) Complete();
    if (!_active) return;  // completing auto-killed it
    _active = false;
    _playing = false;
    // The callback is moved out after the tween is marked inactive, so it runs at most once and a
    // Kill from inside it returns at once.
    if (auto onKill = std::move(_onKill)) onKill();
    _onComplete = nullptr;
    _onUpdate = nullptr;
}

void Tween::Complete() {
    if (!_active || _completed || _loops < 0) return;
    Seek(FullDuration());
}

void Tween::Goto(float seconds, bool andPlay) {
    if (!_active) return;
    Seek(_delay + std::max(seconds, 0.0f));
    if (andPlay) _playing = true;
}

void Tween::Advance(float dt) {
    if (!_active || !_playing) return;
    Seek(_position + std::max(dt, 0.0f));
}

// The start state is written before Rewind clears the started flag, which tells whether start
// values were ever captured. A tween still in its delay has nothing to restore.
void Tween::RewindToStart(bool andPlay) {
    if (!_active) return;
    if (_started && TargetAlive()) ApplyStart();
    Rewind();
    _playing = andPlay;
}

void Tween::Rewind() {
    _position = 0.0f;
    _loop = 0;
    _started = false;
    _completed = false;
}

void Tween::Seek(float position) {
    if (!_active) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    _position = std::max(position, 0.0f);
    // Nothing is written during the delay, and start values are not read yet.
    if (_position < _delay) return;
    if (!_started) {
        _started = true;
        OnStart();
    }
    float t = _position - _delay;
    bool done;
    float linear;
    if (_duration <= 0.0f) {
        done = true;
        linear = 1.0f;
    } else {
        float full = _duration * static_cast<float>(_loops);
        done = _loops > 0 && t >= full;
        int loop;
        float local;
        // The end is set to the last loop's full length; dividing would give the start of a loop
        // that does not exist.
        if (done) {
            loop = _loops - 1;
            local = _duration;
        } else {
            loop = static_cast<int>(std::floor(t / _duration));
            local = t - static_cast<float>(loop) * _duration;
        }
        linear = local / _duration;
        // Odd yoyo loops run backwards: duration 1 at t = 1.25 is loop 1 with local 0.25, so
        // linear becomes 0.75.
        if (_loopType == ELoopType::Yoyo && loop % 2 == 1) linear = 1.0f - linear;
        // A frame that crosses into the next loop first finishes the one it leaves, so what lies
        // at its end (a sequence's last callback, an item's end value) is not skipped.
        if (loop > _loop && !done) {
            // Moving into loop 2 of a yoyo finishes loop 1, which ran backwards, so its end is
            // progress 0.
            const int finished = loop - 1;
            const bool backwards = _loopType == ELoopType::Yoyo && finished % 2 == 1;
            Apply(Evaluate(_ease, backwards ? 0.0f : 1.0f));
            if (!_active) return;
        }
        _loop = loop;
    }
    Apply(Evaluate(_ease, linear));
    if (!_active) return;
    if (_onUpdate) {
        // Running a copy keeps the callable alive if it kills the tween or sets another callback.
        auto onUpdate = _onUpdate;
        onUpdate();
    }
    if (done && !_completed && _active) {
        // Set before the callback, so a Complete call from inside it does nothing.
        _completed = true;
        // Hold the tween alive: the callback may drop the last outside handle.
        auto self = weak_from_this().lock();
        if (auto onComplete = _onComplete) onComplete();
        // An item lives as long as its sequence: a looping sequence plays it again.
        if (_autoKill && !_inSequence) Kill();
    }
}

ValueTween::ValueTween(float from, float to, float duration, Callback<void(float)> setter)
    : Tween(duration), _from(from), _to(to), _setter(std::move(setter)) {}

// Eased progress outside 0 to 1 goes past the two values, so the setter must accept that with Back
// or Elastic.
void ValueTween::Apply(float eased) {
    if (_setter) _setter(_from + (_to - _from) * eased);
}

}  // namespace engine::tween
