#pragma once
// Frame time: scaled and unscaled deltas and totals, the real clock, the time scale, frame count
// and the fixed-step accumulator. The Application advances it once per frame; everyone reads it.
//
// - DeltaTime() is scaled by TimeScale(); inside the fixed-step stage it returns FixedDeltaTime().
// - Unscaled values ignore the time scale but follow frames (clamped by MaximumDeltaTime()).
// - Realtime() reads the clock live: seconds since the Application started.

#include <cstdint>

namespace engine {

class IClock;

class Time {
public:
    explicit Time(IClock& clock);

    // Per frame.
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Totals at the start of this frame.
    double ScaledTime() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    double FixedTime() const { return _fixedTime; }
    double Realtime() const;
    // Frames begun so far: 0 before the first frame, 1 during it.
    uint64_t FrameCount() const { return _frameCount; }

    // Scaling and steps.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);  // negative values clamp to 0
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float step);  // ignored (logged) unless > 0
    // A frame's unscaled delta is clamped to this, which also caps fixed steps per frame.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);
    // Frames per second Run() paces windowed runs to; <= 0 means unpaced.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool InFixedStep() const { return _inFixedStep; }

    IClock& Clock() const { return _clock; }

    // Driven by the Application.
    void BeginFrame();
    // How many fixed steps this frame runs (takes them out of the accumulator).
    int TakeFixedSteps();
    void SetInFixedStep(bool inStep);
    void AdvanceFixedTime() { _fixedTime += _fixedDeltaTime; }

private:
    IClock& _clock;
    double _origin;
    double _lastReal;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    uint64_t _frameCount = 0;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    int _targetFrameRate = -1;
    bool _inFixedStep = false;
};

}  // namespace engine
