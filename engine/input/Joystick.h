#pragma once
// The on-screen joystick: a floating stick that appears under the thumb (or the mouse) where it
// goes down and follows the drag; on a desktop the arrow keys and WASD feed the same direction.
// The game reads Direction() each frame; the gate that hides the stick first sends PointerUp()
// so the hero stops at once. Drawing is left to the UI; Origin/Handle say where the stick is.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class Input;
class IPointerGate;

class Joystick : public Component {
public:
    // Drag radius in window pixels at which the stick is pushed all the way.
    explicit Joystick(const Input* input = nullptr, float radius = 90.0f) : _input(input), _radius(radius) {}

    void SetInput(const Input* input) { _input = input; }
    // Presses the gate takes never start the stick; while it takes everything the stick is let go.
    void SetGate(const IPointerGate* gate) { _gate = gate; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    // x right, y up (away from the player), length 0..1.
    glm::vec2 Direction() const { return _direction; }
    bool IsDragging() const { return _dragging; }
    glm::vec2 Origin() const { return _origin; }  // window pixels
    glm::vec2 Handle() const { return _handle; }

    // Lets go of the stick as a pointer-up would; a finger still held down is ignored until it
    // lifts and touches again.
    void PointerUp();

    // Reads one frame of input (Update does this; tests may call it directly).
    void Process(const Input& input);

protected:
    void Update() override;
    void OnDisable() override;

private:
    const Input* _input;
    const IPointerGate* _gate = nullptr;
    float _radius;
    glm::vec2 _direction{0.0f};
    glm::vec2 _origin{0.0f};
    glm::vec2 _handle{0.0f};
    bool _dragging = false;
    bool _waitForRelease = false;  // released by PointerUp while the pointer is still down
};

}  // namespace engine
