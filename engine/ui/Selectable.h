#pragma once
// Base of the controls (button, toggle, slider): the interactable flag and the colour states of
// its target graphic (normal, pressed, disabled). A control is interactable when its flag is
// set, it is active and enabled, and no canvas group above it locks interaction; a control that
// is not still takes the pointer (it hides what lies underneath) but does nothing with it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

#include <glm/vec4.hpp>

namespace engine::ui {

class Graphic;

struct ColorBlock {
    glm::vec4 normal{1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsInteractable() const;

    // The graphic tinted by the state; the Graphic on this object unless set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }

    // Held down by the pointer right now.
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool _interactable = true;
    bool _pressed = false;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
};

}  // namespace engine::ui
