#pragma once
// Where the frame's real time comes from. The windowed game reads the machine's steady clock;
// headless runs and tests use a FixedStepClock so every frame advances by a known step.

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary origin; never goes back.
    virtual double Now() const = 0;
    // Called once at the very start of every frame, before Now() is read for it.
    virtual void OnFrameBegin() {}
    // Holds the loop back so a paced run keeps its frame rate.
    virtual void SleepFor(double seconds);
};

}  // namespace engine
