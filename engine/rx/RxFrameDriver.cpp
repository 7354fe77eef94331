/*
 * Feeds the application's clock to the scheduler through a callback and runs scheduler and
 * dispatcher from one stage hook.
 */
#include "engine/rx/RxFrameDriver.h"

#include "engine/core/Application.h"

namespace engine::rx {

namespace {

FrameTimes ReadTimes(Application& app) {
    Time& time = app.GetTime();
    FrameTimes times;
    times.frameCount = static_cast<std::int64_t>(time.FrameCount());
    times.scaledTime = time.ScaledTime();
    times.unscaledTime = time.UnscaledTime();
    times.realTime = time.Realtime();
    return times;
}

}  // namespace

RxFrameDriver::RxFrameDriver(Application& app) : _scheduler([&app] { return ReadTimes(app); }) {
    // The hook captures this, so the driver must stay at one address while hooked.
    _hook = app.AddStageHook(FrameStage::Scheduler, [this] {
        _scheduler.Update();
        _dispatcher.Drain();
    });
}

}  // namespace engine::rx
