/*
 * Answers questions about named actions from the state of the keys bound to them. Bind turns key
 * names into scancodes once, and the queries then look the action up by name and combine its keys'
 * states for the current frame. No action state is stored here, so the answers follow the keyboard
 * directly.
 */
#include "engine/input/ActionMap.h"

#include "engine/input/KeyNames.h"
#include "engine/input/KeyboardState.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

void ActionMap::Bind(std::string_view action, std::string_view keyName) {
    // Parsed before the bindings are touched, so an unknown name leaves them as they were.
    const SDL_Scancode key = KeyNames::Parse(keyName);
    if (key == SDL_SCANCODE_UNKNOWN) throw std::invalid_argument(fmt::format("Unknown key name: {}", keyName));
    for (Binding& b : _bindings) {
        if (b.action == action) {
            if (std::find(b.keys.begin(), b.keys.end(), key) == b.keys.end()) b.keys.push_back(key);
            return;
        }
    }
    _bindings.push_back({std::string(action), {key}});
}

void ActionMap::Unbind(std::string_view action) {
    std::erase_if(_bindings, [&](const Binding& b) { return b.action == action; });
}

bool ActionMap::HasAction(std::string_view action) const {
    return Find(action) != nullptr;
}

std::vector<std::string> ActionMap::KeysOf(std::string_view action) const {
    std::vector<std::string> names;
    if (const Binding* b = Find(action))
        for (SDL_Scancode k : b->keys) names.push_back(KeyNames::Name(k));
    return names;
}

// The pointer leads into the vector, so it must not be kept across a Bind or Unbind.
const ActionMap::Binding* ActionMap::Find(std::string_view action) const {
    for (const Binding& b : _bindings)
        if (b.action == action) return &b;
    return nullptr;
}

bool ActionMap::IsHeld(std::string_view action) const {
    const Binding* b = Find(action);
    if (!b) return false;
    return std::any_of(b->keys.begin(), b->keys.end(), [&](SDL_Scancode k) { return _keyboard.IsDown(k); });
}

// "Held before this frame" for a key: down now and did not go down now, or went up now.
bool ActionMap::WasPressed(std::string_view action) const {
    const Binding* b = Find(action);
    if (!b) return false;
    bool anyWentDown = false, heldBefore = false;
    for (SDL_Scancode k : b->keys) {
        anyWentDown |= _keyboard.WentDown(k);
        heldBefore |=
            (_keyboard.IsDown(k) && !_keyboard.WentDown(k)) || (_keyboard.WentUp(k) && !_keyboard.WentDown(k));
    }
    // Example: with one key held since earlier frames, a second key going down is no new press, as
    // the action was already active.
    return anyWentDown && !heldBefore;
}

bool ActionMap::WasReleased(std::string_view action) const {
    const Binding* b = Find(action);
    if (!b) return false;
    bool anyWentUp = false;
    for (SDL_Scancode k : b->keys) anyWentUp |= _keyboard.WentUp(k);
    // Letting go of one key while another of the action stays down is not a release.
    return anyWentUp && !IsHeld(action);
}

}  // namespace engine
