/*
 * Keeps held keys and this frame's edges as bits indexed by scancode. The held state changes only
 * through SetKey, which records an edge just when that state really flips, so a key tapped within
 * one frame has both edges set and is no longer held.
 */
#include "engine/input/KeyboardState.h"

#include "engine/input/KeyNames.h"

namespace engine {

namespace {
bool Valid(SDL_Scancode key) {
    // SDL_NUM_SCANCODES is the size of the bitsets, so it is already out of range as an index.
    return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES;
}
}  // namespace

void KeyboardState::BeginFrame() {
    _wentDown.reset();
    _wentUp.reset();
}

void KeyboardState::SetKey(SDL_Scancode key, bool down) {
    if (!Valid(key)) return;
    // Key repeat sends down again while held: not a new press.
    if (_down[key] == down) return;
    _down[key] = down;
    if (down)
        _wentDown[key] = true;
    else
        _wentUp[key] = true;
}

void KeyboardState::ReleaseAll() {
    // Going through SetKey gives each released key its up edge.
    for (int k = 0; k < SDL_NUM_SCANCODES; ++k)
        if (_down[k]) SetKey(static_cast<SDL_Scancode>(k), false);
}

bool KeyboardState::IsDown(SDL_Scancode key) const {
    return Valid(key) && _down[key];
}
bool KeyboardState::WentDown(SDL_Scancode key) const {
    return Valid(key) && _wentDown[key];
}
bool KeyboardState::WentUp(SDL_Scancode key) const {
    return Valid(key) && _wentUp[key];
}
bool KeyboardState::IsDown(std::string_view name) const {
    return IsDown(KeyNames::Parse(name));
}
bool KeyboardState::WentDown(std::string_view name) const {
    return WentDown(KeyNames::Parse(name));
}
bool KeyboardState::WentUp(std::string_view name) const {
    return WentUp(KeyNames::Parse(name));
}

}  // namespace engine
