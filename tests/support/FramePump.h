#pragma once
// Drives an Application frame by frame on a FixedStepClock, for every time-based test: no
// sleeping, every frame advances all clocks (scaled, unscaled, real) by the chosen step.

#include "engine/core/Application.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace engine::testing {

class FramePump {
public:
    // Builds its own headless Application on a fake clock (1/60 s per frame until told otherwise).
    FramePump();
    // Takes an Application the test built; it must run on a FixedStepClock (throws otherwise).
    explicit FramePump(Application& app);

    Application& App() { return *_app; }
    FixedStepClock& Clock() { return *_clock; }
    Time& GetTime() { return _app->GetTime(); }

    // Runs `frames` frames of `dt` seconds each (dt < 0 keeps the current step).
    void Pump(int frames = 1, double dt = -1.0);
    // Runs frames of `dt` (<= 0: the current step) until at least `seconds` of clock time went by;
    // returns the frames run.
    int PumpSeconds(double seconds, double dt = 1.0 / 60.0);
    // Runs frames until the predicate holds or maxFrames ran; true when it held.
    template <typename F>
    bool PumpUntil(F&& done, int maxFrames = 1000, double dt = -1.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Pump(1, dt);
        }
        return done();
    }

    // A loaded, active, empty scene (created on first use) to put test objects in.
    Scene& TestScene(const std::string& name = "Test");

private:
    std::unique_ptr<Application> _owned;
    Application* _app;
    FixedStepClock* _clock;
};

// One-liner for tests that just need somewhere to put objects.
Scene& MakeTestScene(Application& app, const std::string& name = "Test");

}  // namespace engine::testing
