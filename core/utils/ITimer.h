#pragma once
// A polled, pausable countdown: the profile save throttle, hero slow-downs, a hay piece's collect
// ban, ad pacing. Nothing happens unless a caller reads it.

#include <optional>

namespace game {

class ITimer {
public:
    virtual ~ITimer() = default;

    virtual bool IsReady() const = 0;
    virtual bool IsPaused() const = 0;
    // 0..1; 1 when the duration is not positive.
    virtual float Progress() const = 0;
    virtual float Remained() const = 0;
    virtual float Duration() const = 0;

    // Extends the end and the duration; the start and the pause stay.
    virtual void Add(float duration) = 0;
    // Restarts now for `duration` seconds, or for ever (never ready) when none is given.
    virtual void Set(std::optional<float> duration) = 0;
    virtual void Set(float duration) = 0;
    // Changes the duration, keeping the start and the pause.
    virtual void SetDuration(float duration) = 0;
    // Ready, not paused, progress 1, nothing remaining.
    virtual void Reset() = 0;
    // The paused span is not counted: unpausing shifts the whole window later.
    virtual void Pause() = 0;
    virtual void Unpause() = 0;
};

}  // namespace game
