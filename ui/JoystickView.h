#pragma once
// Shows the on-screen joystick while a finger (or the mouse) holds it: a soft ring where the
// drag began and the knob under the finger, two images on a canvas of its own just under the
// HUD, in window pixels. The stick's logic lives in engine::Joystick; the HUD fades the stick
// through the UIJoystickVisibilitySetter the view adds beside itself.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/widgets/UIJoystickVisibilitySetter.h"

namespace engine {
class Joystick;
class UiLayer;
namespace ui {
class Canvas;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class JoystickView final : public engine::Component {
public:
    // Under the HUD's canvas.
    static constexpr int kSortingOrder = -1;

    // The canvas draws through the UiSystem (headless runs draw nothing).
    JoystickView(const engine::Joystick& joystick, engine::UiLayer* /*ui*/) : _joystick(joystick) {}

    // Makes the canvas, the two images and the fader beside the view (once; waking does it too),
    // so a scene builder can hand the fader on before the scene wakes.
    void Build();
    UIJoystickVisibilitySetter* Fader() const { return _fader.Get(); }
    engine::ui::Image* Background() const { return _background.Get(); }
    engine::ui::Image* Handle() const { return _handle.Get(); }

protected:
    void Awake() override { Build(); }
    void LateUpdate() override;

private:
    // The view sits on the joystick's own object, so the stick outlives it.
    const engine::Joystick& _joystick;
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::Image> _handle;
    engine::Ref<UIJoystickVisibilitySetter> _fader;
    bool _built = false;
};

}  // namespace game
