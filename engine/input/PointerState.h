#pragma once
// The one pointer the game reads: the mouse's left button or the first finger on the screen,
// in window coordinates. Keeps every event of the current frame in order, so a tap that goes
// down and up within one frame is still seen.

#include "engine/input/EPointerPhase.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

struct PointerEvent {
    EPointerPhase phase = EPointerPhase::Move;
    glm::vec2 position{0.0f};
};

class PointerState {
public:
    // Clears this frame's events; a held pointer stays held.
    void BeginFrame();
    // A Down while already down, or an Up while up, is dropped (a second finger, a lost event).
    void Apply(EPointerPhase phase, const glm::vec2& position);
    // Lifts a held pointer where it is (focus lost, so no up will come).
    void Cancel();

    bool IsDown() const { return _down; }
    glm::vec2 Position() const { return _position; }
    bool WentDown() const { return _wentDown; }
    bool WentUp() const { return _wentUp; }
    const std::vector<PointerEvent>& Events() const { return _events; }

private:
    bool _down = false;
    bool _wentDown = false;
    bool _wentUp = false;
    glm::vec2 _position{0.0f};
    std::vector<PointerEvent> _events;
};

}  // namespace engine
