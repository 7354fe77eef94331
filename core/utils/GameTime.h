#pragma once
// The clocks the game's timers read, in seconds since start: Time stands still while the global
// time scale is 0 (an ad is open), UnscaledTime does not; DeltaTime is the scaled length of the
// current frame. All are replaceable functions; by default they read the current Application's
// frame time (0 when there is none).

#include <functional>

namespace game {

class GameTime {
public:
    static std::function<double()> Time;
    static std::function<double()> UnscaledTime;
    static std::function<float()> DeltaTime;
};

}  // namespace game
