#pragma once
// Fades the on-screen joystick: its background and handle images keep their colours and take
// alpha 1 (visible) or 0 (hidden). Visible from its first start; the HUD root hides the stick
// with the rest of the interface through it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class UIJoystickVisibilitySetter final : public engine::Component {
public:
    UIJoystickVisibilitySetter(engine::ui::Image* background, engine::ui::Image* handle)
        : _background(background), _handle(handle) {}

    void SetVisibilityState(bool visible);

protected:
    void Start() override { SetVisibilityState(true); }

private:
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::Image> _handle;
};

}  // namespace game
