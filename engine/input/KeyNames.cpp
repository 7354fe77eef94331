/*
 * Maps between key names and scancodes through SDL's own name table.
 */
#include "engine/input/KeyNames.h"

#include <SDL_keyboard.h>

namespace engine {

SDL_Scancode KeyNames::Parse(std::string_view name) {
    if (name.empty()) return SDL_SCANCODE_UNKNOWN;
    // SDL needs a NUL-terminated name, which a view does not promise.
    return SDL_GetScancodeFromName(std::string(name).c_str());
}

std::string KeyNames::Name(SDL_Scancode key) {
    if (key == SDL_SCANCODE_UNKNOWN) return {};
    return SDL_GetScancodeName(key);
}

}  // namespace engine
