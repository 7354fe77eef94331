/*
 * Steps an application by hand, either a headless one built here or one the test supplies, through
 * a clock pointer that lets callers change the frame length between runs.
 */
#include "tests/support/FramePump.h"

#include "engine/core/SceneManager.h"

#include <stdexcept>

namespace engine::testing {

FramePump::FramePump()
    : _owned(std::make_unique<Application>(std::make_unique<FixedStepClock>(1.0 / 60.0))), _app(_owned.get()) {
    _app->SetHeadless(true);
    _clock = static_cast<FixedStepClock*>(&_app->Clock());
}

FramePump::FramePump(Application& app) : _app(&app), _clock(dynamic_cast<FixedStepClock*>(&app.Clock())) {
    if (!_clock) throw std::invalid_argument("FramePump needs an Application on a FixedStepClock");
}

void FramePump::Pump(int frames, double dt) {
    if (dt >= 0.0) _clock->SetStep(dt);
    for (int i = 0; i < frames; ++i) _app->Frame();
}

int FramePump::PumpSeconds(double seconds, double dt) {
    if (dt > 0.0) _clock->SetStep(dt);
    if (_clock->Step() <= 0.0) throw std::invalid_argument("PumpSeconds needs a positive frame step");
    const double start = _clock->Now();
    int frames = 0;
    // The tolerance absorbs rounding: ten steps of 0.1 can sum to just under 1.0, and without it a
    // one-second run would take an eleventh frame.
    while (_clock->Now() - start < seconds - 1e-9) {
        _app->Frame();
        ++frames;
    }
    return frames;
}

Scene& FramePump::TestScene(const std::string& name) {
    return MakeTestScene(*_app, name);
}

Scene& MakeTestScene(Application& app, const std::string& name) {
    SceneManager& scenes = app.Scenes();
    Scene* scene = scenes.GetSceneByName(name);
    // A scene that is found but not loaded is replaced too, so callers get a loaded one.
    if (!scene || !scene->IsLoaded()) scene = &scenes.CreateScene(name);
    scenes.SetActiveScene(*scene);
    return *scene;
}

}  // namespace engine::testing
