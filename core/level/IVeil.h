#pragma once
// The loading veil that covers the screen while islands load: island travel runs under it and
// the level flow lifts it once the level is ready.

#include <functional>

namespace game {

class IVeil {
public:
    virtual ~IVeil() = default;

    // Shows the loading canvas, runs the action at once (before returning), then starts the
    // spinner.
    virtual void DoVeil(std::function<void()> action) = 0;
    // Pauses the spinner and hides the loading canvas.
    virtual void DoUnveil() = 0;
};

}  // namespace game
