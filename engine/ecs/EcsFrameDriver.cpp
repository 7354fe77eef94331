/*
 * Registers world.Update as an Update-stage hook; the lambda holds app and world by reference, so
 * both must outlive it.
 */
#include "engine/ecs/EcsFrameDriver.h"

#include "engine/core/Application.h"
#include "engine/ecs/World.h"

namespace engine::ecs {

EcsFrameDriver::EcsFrameDriver(Application& app, World& world) {
    _hook = app.AddStageHook(
        FrameStage::Update, [&app, &world] { world.Update(app.GetTime().DeltaTime()); }, StageOrder);
}

}  // namespace engine::ecs
