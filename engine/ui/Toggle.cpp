/*
 * Holds an on/off state and keeps the optional check graphic's visibility in step with it;
 * observers hear only of changes made through SetIsOn(), which a click uses.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    _onValueChanged.OnNext(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowCheck();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::ShowCheck() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

}  // namespace engine::ui
