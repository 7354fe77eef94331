#pragma once
// One running animation: a delay, a duration, an ease, loops (restart or yoyo) and callbacks,
// advanced on scaled or unscaled time by the TweenManager (frame stage 6) or by hand (Advance).
// Subclasses write the value (a float setter, a transform's position, a jump arc). A tween on a
// transform kills itself quietly once its target is destroyed, so no callback reaches a dead
// object. Killed tweens drop out of the manager; a handle to one stays safe to call.

#include "engine/tween/Callback.h"
#include "engine/tween/Ease.h"

#include <memory>

namespace engine {
class TweenManager;
}

namespace engine::tween {

class Sequence;

enum class ELoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    explicit Tween(float duration);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Settings (chainable; set them before the tween first runs)
    Tween& SetEase(EEase ease);
    Tween& SetDelay(float seconds);
    // loops < 0 loops forever; 0 counts as 1.
    Tween& SetLoops(int loops, ELoopType type = ELoopType::Restart);
    // Unscaled time ignores the global time scale (coin flights, ad countdowns).
    Tween& SetUpdate(bool unscaledTime);
    // With auto-kill off a completed tween stays alive (and can be rewound or replayed).
    Tween& SetAutoKill(bool autoKill);
    Tween& OnComplete(Callback<void()> callback);
    Tween& OnUpdate(Callback<void()> callback);
    Tween& OnKill(Callback<void()> callback);

    // --- Control
    void Play() { _playing = true; }
    void Pause() { _playing = false; }
    // Stops for good; with complete, first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    void Complete();
    // Moves to `seconds` past the delay (loops included) and applies that state.
    void Goto(float seconds, bool andPlay = false);
    // Advances a playing tween by dt (what the manager does each frame).
    void Advance(float dt);
    // Back to the start with its start values written again (a faded label gets its alpha
    // back), paused unless andPlay; unlike Kill the tween stays alive for another run.
    void RewindToStart(bool andPlay = false);

    // --- State
    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing; }
    bool IsComplete() const { return _completed; }
    bool IsUnscaled() const { return _unscaled; }
    float Duration() const { return _duration; }
    // Delay plus every loop; negative for endless loops.
    float FullDuration() const;
    // Time past the delay.
    float Elapsed() const;
    int CompletedLoops() const;

protected:
    // Captures start values the first time the tween runs after its delay.
    virtual void OnStart() {}
    // Writes the state for eased progress in [0, 1].
    virtual void Apply(float eased) = 0;
    virtual bool TargetAlive() const { return true; }
    // Writes the start state again (RewindToStart); a sequence rewinds its items.
    virtual void ApplyStart() { Apply(Evaluate(_ease, 0.0f)); }

private:
    friend class Sequence;
    friend class engine::TweenManager;

    // Sets the position on the tween's own timeline (delay included) and applies it.
    void Seek(float position);
    // Back to the very start (for sequence loops); start values are captured again.
    void Rewind();

    float _duration;
    float _delay = 0.0f;
    int _loops = 1;
    ELoopType _loopType = ELoopType::Restart;
    EEase _ease = EEase::OutQuad;
    bool _unscaled = false;
    bool _autoKill = true;
    bool _playing = true;
    bool _active = true;
    bool _started = false;
    bool _completed = false;
    bool _inSequence = false;
    float _position = 0.0f;
    int _loop = 0;  // the loop applied last
    Callback<void()> _onComplete;
    Callback<void()> _onUpdate;
    Callback<void()> _onKill;
};

// A tween of any float through a setter (from -> to).
class ValueTween final : public Tween {
public:
    ValueTween(float from, float to, float duration, Callback<void(float)> setter);

protected:
    void Apply(float eased) override;

private:
    float _from, _to;
    Callback<void(float)> _setter;
};

}  // namespace engine::tween
