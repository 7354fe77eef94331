#pragma once
// Draws the on-screen joystick while a finger (or the mouse) holds it: a soft ring where the
// drag began and the knob under the finger. The stick's logic lives in engine::Joystick.

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"

namespace engine {
class Joystick;
class UiLayer;
}  // namespace engine

namespace game {

class JoystickView final : public engine::Component {
public:
    // ui null: nothing is drawn (headless, tests).
    JoystickView(const engine::Joystick& joystick, engine::UiLayer* ui) : _joystick(joystick), _ui(ui) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw() const;

    // The view sits on the joystick's own object, so the stick outlives it.
    const engine::Joystick& _joystick;
    engine::UiLayer* _ui;
    engine::HookHandle _draw;
};

}  // namespace game
