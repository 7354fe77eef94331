#pragma once
// Which keys are held, and which went down or up during the current frame. Fed in stage 1 by
// SDL events or an input script; the edges are cleared when the next frame begins.

#include <SDL_scancode.h>

#include <bitset>
#include <string_view>

namespace engine {

class KeyboardState {
public:
    // Clears this frame's edges; held keys stay held.
    void BeginFrame();
    void SetKey(SDL_Scancode key, bool down);
    // Lets go of every key (the window lost focus, so no key-up will come).
    void ReleaseAll();

    bool IsDown(SDL_Scancode key) const;
    bool WentDown(SDL_Scancode key) const;
    bool WentUp(SDL_Scancode key) const;

    // By name (see KeyNames); an unknown name is never down.
    bool IsDown(std::string_view name) const;
    bool WentDown(std::string_view name) const;
    bool WentUp(std::string_view name) const;

private:
    std::bitset<SDL_NUM_SCANCODES> _down;
    std::bitset<SDL_NUM_SCANCODES> _wentDown;
    std::bitset<SDL_NUM_SCANCODES> _wentUp;
};

}  // namespace engine
