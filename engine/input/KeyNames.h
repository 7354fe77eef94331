#pragma once
// Key names as the game, the action maps and input scripts write them: SDL's scancode names
// ("Left", "Right", "Up", "Down", "W", "A", "Escape", "Space", "Return", "Left Shift", "F1", ...).
// Keys are physical positions, so WASD stays WASD on any keyboard layout.

#include <SDL_scancode.h>

#include <string>
#include <string_view>

namespace engine {

class KeyNames {
public:
    // SDL_SCANCODE_UNKNOWN for a name no key has; matching ignores case.
    static SDL_Scancode Parse(std::string_view name);
    // The key's canonical name; empty for SDL_SCANCODE_UNKNOWN.
    static std::string Name(SDL_Scancode key);
};

}  // namespace engine
