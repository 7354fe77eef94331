/*
 * Keeps a switch's look in step with State. A press only flips State and the second subscription
 * does the rest, so a value set from outside changes the look in the same way.
 */
#include "ui/screens/UiSettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

UiSettingsButton::UiSettingsButton(engine::ui::Button* button, engine::GameObject* onLook, engine::GameObject* offLook)
    : _button(button), _onLook(onLook), _offLook(offLook) {
    if (_button) {
        _image = _button->GetGameObject().GetComponent<engine::ui::Image>();
        // Wired at once, so the first press after the panel opens is heard.
        _button->OnClick().Subscribe([this] { State.SetValue(!State.Value()); }).AddTo(_subscriptions);
    }
    State
        .Subscribe([this](bool on) {
            if (_onLook) _onLook->SetActive(on);
            if (_offLook) _offLook->SetActive(!on);
            if (_image) _image->SetAlpha(on ? 1.0f : 0.7f);
        })
        .AddTo(_subscriptions);
}

// With no image on the button this reports 1, even when the switch is off.
float UiSettingsButton::Alpha() const {
    return _image ? _image->Color().a : 1.0f;
}

}  // namespace game
