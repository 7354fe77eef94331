/*
 * Feeds the application's frame deltas to the shared tween manager from a LateUpdate hook, whose
 * handle the driver keeps.
 */
#include "engine/tween/TweenDriver.h"

#include "engine/core/Application.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenDriver::TweenDriver(Application& app) {
    Application* a = &app;
    _hook = app.AddStageHook(FrameStage::LateUpdate, [a] {
        const Time& time = a->GetTime();
        TweenManager::Shared().Update(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

}  // namespace engine
