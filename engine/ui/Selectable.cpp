/*
 * Keeps the pressed flag from pointer events and turns it, with the interactable state, into a
 * tint once per frame. Disabled colour wins over pressed, so a control locked while held looks
 * disabled at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
}

// The tint follows the state once per frame, after game code changed flags and groups.
void Selectable::LateUpdate() {
    if (Graphic* g = TargetGraphic()) {
        const bool interactable = IsInteractable();
        g->SetTint(!interactable ? _colors.disabled : _pressed ? _colors.pressed : _colors.normal);
    }
}

void Selectable::OnDisable() {
    // A release may not arrive while disabled, and the control must not come back pressed.
    _pressed = false;
    if (Graphic* g = TargetGraphic()) g->SetTint(_colors.disabled);
}

}  // namespace engine::ui
