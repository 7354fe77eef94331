/*
 * Turns one frame of pointer and key input into a direction. The gate is asked first, then the
 * pointer events are replayed in order, and the direction is computed once from where they leave
 * the handle; keys count only when no drag is on. The wait flag carries over between frames and
 * blocks new presses until the pointer lifts.
 */
#include "engine/input/Joystick.h"

#include "engine/input/IPointerGate.h"
#include "engine/input/Input.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

glm::vec2 KeyDirection(const KeyboardState& keys) {
    glm::vec2 d{0.0f};
    if (keys.IsDown(SDL_SCANCODE_LEFT) || keys.IsDown(SDL_SCANCODE_A)) d.x -= 1;
    if (keys.IsDown(SDL_SCANCODE_RIGHT) || keys.IsDown(SDL_SCANCODE_D)) d.x += 1;
    if (keys.IsDown(SDL_SCANCODE_UP) || keys.IsDown(SDL_SCANCODE_W)) d.y += 1;
    if (keys.IsDown(SDL_SCANCODE_DOWN) || keys.IsDown(SDL_SCANCODE_S)) d.y -= 1;
    float len = glm::length(d);
    // Diagonals are scaled back to length 1, (1, 1) becoming about (0.71, 0.71); opposite keys
    // cancel to zero, which must not be divided.
    return len > 0 ? d / len : d;
}

}  // namespace

void Joystick::PointerUp() {
    // Only a drag sets the flag; one set earlier is kept.
    if (_dragging) _waitForRelease = true;
    _dragging = false;
    _direction = glm::vec2(0.0f);
    _handle = _origin;
}

void Joystick::Update() {
    if (_input) Process(*_input);
}

void Joystick::OnDisable() {
    PointerUp();
}

void Joystick::Process(const Input& input) {
    const PointerState& pointer = input.Pointer();
    if (_gate && _gate->TakesAll()) {
        // A finger held when the cover came up must lift before it steers again.
        if (_dragging || pointer.IsDown()) _waitForRelease = pointer.IsDown();
        _dragging = false;
        _direction = glm::vec2(0.0f);
        _handle = _origin;
        return;
    }
    // Every event of the frame in order, so a quick tap is seen as down then up.
    for (const PointerEvent& e : pointer.Events()) {
        switch (e.phase) {
            case EPointerPhase::Down:
                if (_waitForRelease) break;
                if (_gate && _gate->TakesPress(e.position)) {
                    _waitForRelease = true;  // the UI's press until it lifts
                    break;
                }
                _dragging = true;
                _origin = e.position;
                _handle = e.position;
                break;
            case EPointerPhase::Move:
                if (_dragging) _handle = e.position;
                break;
            case EPointerPhase::Up:
                _dragging = false;
                _waitForRelease = false;
                break;
        }
    }
    // With the pointer up there is nothing left to wait for, even if no Up event was seen this
    // frame.
    if (!pointer.IsDown()) _waitForRelease = false;

    if (_dragging) {
        glm::vec2 offset = _handle - _origin;
        offset.y = -offset.y;  // window y grows downwards
        float len = glm::length(offset);
        float radius = _radius > 0 ? _radius : 1.0f;
        // With a radius of 90, a 45-pixel drag gives length 0.5 and a 200-pixel one is held at 1.
        _direction = len > radius ? offset / len : offset / radius;
        return;
    }
    _handle = _origin;
    _direction = KeyDirection(input.Keyboard());
}

}  // namespace engine
