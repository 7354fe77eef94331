#pragma once
// What lies over the game and may take input before the on-screen joystick: the interface (a
// press on a button must not also start the stick) and whatever covers the whole screen (a
// loading veil takes every press and key while it is up).

#include <glm/vec2.hpp>

namespace engine {

class IPointerGate {
public:
    virtual ~IPointerGate() = default;
    // A press that went down at this window point this frame belongs to something above the game.
    virtual bool TakesPress(const glm::vec2& windowPoint) const = 0;
    // Everything is taken: the stick lets go and reads neither the pointer nor the keys.
    virtual bool TakesAll() const = 0;
};

}  // namespace engine
