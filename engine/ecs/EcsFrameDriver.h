#pragma once
// Runs an ecs::World's systems in frame stage 3 of an Application, after Update and the
// container's tickables, with the frame's scaled delta time.

#include "engine/core/HookHandle.h"

namespace engine {
class Application;
}

namespace engine::ecs {

class World;

class EcsFrameDriver {
public:
    // Hook order within stage 3: after the built-in Update and the tick list.
    static constexpr int StageOrder = 100;

    EcsFrameDriver(Application& app, World& world);
    EcsFrameDriver(const EcsFrameDriver&) = delete;
    EcsFrameDriver& operator=(const EcsFrameDriver&) = delete;

private:
    HookHandle _hook;
};

}  // namespace engine::ecs
