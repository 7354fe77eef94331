#pragma once
// The eight stages of a frame, in the order Application::Frame() runs them (details there).

namespace engine {

enum class FrameStage {
    PlatformEvents = 1,
    FixedSteps = 2,
    Update = 3,
    Scheduler = 4,
    SceneOperations = 5,
    LateUpdate = 6,
    Render = 7,
    EndOfFrame = 8,
};

constexpr int kFrameStageCount = 8;

}  // namespace engine
