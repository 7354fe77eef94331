#pragma once
// Plugs the frame scheduler and the main-thread dispatcher into an Application: both run in frame
// stage 4 (timers and delays first, then the dispatcher's queue), on the Application's Time.
// The composition root owns one and hands out Scheduler() and Dispatcher() (e.g. as container instances).

#include "engine/core/HookHandle.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/MainThreadDispatcher.h"

namespace engine {
class Application;
}

namespace engine::rx {

class RxFrameDriver {
public:
    explicit RxFrameDriver(Application& app);
    RxFrameDriver(const RxFrameDriver&) = delete;
    RxFrameDriver& operator=(const RxFrameDriver&) = delete;

    FrameScheduler& Scheduler() { return _scheduler; }
    MainThreadDispatcher& Dispatcher() { return _dispatcher; }

private:
    FrameScheduler _scheduler;
    MainThreadDispatcher _dispatcher;
    HookHandle _hook;
};

}  // namespace engine::rx
