/*
 * Holds the pointer's state and its events for the frame; dropped events leave position and flags
 * untouched, so accepted downs and ups alternate.
 */
#include "engine/input/PointerState.h"

namespace engine {

void PointerState::BeginFrame() {
    _wentDown = false;
    _wentUp = false;
    _events.clear();
}

void PointerState::Apply(EPointerPhase phase, const glm::vec2& position) {
    if (phase == EPointerPhase::Down && _down) return;
    if (phase == EPointerPhase::Up && !_down) return;
    _position = position;
    if (phase == EPointerPhase::Down) {
        _down = true;
        _wentDown = true;
    } else if (phase == EPointerPhase::Up) {
        _down = false;
        _wentUp = true;
    }
    _events.push_back({phase, position});
}

void PointerState::Cancel() {
    // Goes through Apply so that readers of the events see the lift too.
    if (_down) Apply(EPointerPhase::Up, _position);
}

}  // namespace engine
