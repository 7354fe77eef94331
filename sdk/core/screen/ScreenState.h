#pragma once
// What the SDK reads of the screen each frame: size in pixels and the engine's orientation.

namespace sdk {

// The engine's orientation values.
enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

// The SDK's own two-way orientation, from the screen's shape.
enum class Orientation { Portrait = 0, Landscape = 1 };

struct ScreenState {
    int Width = 1080;
    int Height = 1920;
    ScreenOrientation EngineOrientation = ScreenOrientation::Portrait;
};

}  // namespace sdk
