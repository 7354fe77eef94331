/*
 * Sends pointer clicks and clicks from code through one interactable check.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Click() {
    if (IsInteractable()) _onClick.OnNext();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace engine::ui
