#pragma once
// A clock that advances by a set step at the start of every frame and otherwise stands still:
// `--headless` runs (1/60 s a frame) and tests (the frame pump sets the step it wants). Real-time
// waits and the real clock read it too, so nothing in a headless run depends on the machine.

#include "engine/core/IClock.h"

namespace engine {

class FixedStepClock : public IClock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : _step(step) {}

    double Now() const override { return _now; }
    void OnFrameBegin() override { _now += _step; }

    double Step() const { return _step; }
    void SetStep(double step) { _step = step < 0.0 ? 0.0 : step; }
    // Moves time without a frame (e.g. a stall between frames in a test).
    void Advance(double seconds) { _now += seconds < 0.0 ? 0.0 : seconds; }

private:
    double _step;
    double _now = 0.0;
};

}  // namespace engine
