#pragma once
// The player's input for the current frame: the keyboard, the pointer and the action map.
// Stage 1 of the frame calls BeginFrame, then feeds SDL events and scripted events; everything
// after stage 1 only reads.

#include "engine/input/ActionMap.h"
#include "engine/input/KeyboardState.h"
#include "engine/input/PointerState.h"

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

struct InputScriptEvent;

class Input {
public:
    Input() : _actions(_keyboard) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void BeginFrame();
    // Keyboard, mouse and touch events; touch positions arrive normalised and are scaled to the
    // window size. Mouse events SDL makes up from touches are ignored (the touch is already
    // counted). Focus loss releases every key and lifts the pointer. Other events are ignored.
    void HandleEvent(const SDL_Event& event, glm::ivec2 windowSize);
    void Apply(const InputScriptEvent& event);
    // While a script drives the input the devices' events are ignored: a focus change (another
    // window on the display) or a stray pointer would release or move what the script holds, and
    // the run would take another course in a window than headless.
    void SetScripted(bool scripted) { _scripted = scripted; }

    const KeyboardState& Keyboard() const { return _keyboard; }
    const PointerState& Pointer() const { return _pointer; }
    ActionMap& Actions() { return _actions; }
    const ActionMap& Actions() const { return _actions; }

private:
    KeyboardState _keyboard;
    PointerState _pointer;
    ActionMap _actions;
    bool _scripted = false;
    bool _fingerDown = false;
    long long _finger = 0;
};

}  // namespace engine
