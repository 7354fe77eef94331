#pragma once
// Named actions bound to keys ("MoveLeft" -> "Left" and "A"), so game code and developer tools
// ask for what the player means rather than which key was pressed.

#include <SDL_scancode.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyboardState;

class ActionMap {
public:
    explicit ActionMap(const KeyboardState& keyboard) : _keyboard(keyboard) {}

    // Adds a key to the action (an action may have several). Throws std::invalid_argument
    // "Unknown key name: {0}" for a name no key has: bindings are written by programmers.
    void Bind(std::string_view action, std::string_view keyName);
    // Removes every key of the action.
    void Unbind(std::string_view action);
    bool HasAction(std::string_view action) const;
    std::vector<std::string> KeysOf(std::string_view action) const;

    // Held: any of its keys is down. Pressed: one went down this frame while none was held
    // before. Released: the last held key went up this frame. Unknown actions are never active.
    bool IsHeld(std::string_view action) const;
    bool WasPressed(std::string_view action) const;
    bool WasReleased(std::string_view action) const;

private:
    struct Binding {
        std::string action;
        std::vector<SDL_Scancode> keys;
    };
    const Binding* Find(std::string_view action) const;

    const KeyboardState& _keyboard;
    std::vector<Binding> _bindings;
};

}  // namespace engine
