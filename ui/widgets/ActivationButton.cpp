/*
 * Flips the target on each click from its current state, so changes made elsewhere between clicks
 * are taken into account.
 */
#include "ui/widgets/ActivationButton.h"

namespace game {

void ActivationButton::Start() {
    engine::ui::Button* button = _button.Get();
    if (!button) return;
    button->OnClick()
        .Subscribe([this] {
            if (engine::GameObject* target = _target.Get()) target->SetActive(!target->ActiveSelf());
        })
        .AddTo(_subscriptions);
}

void ActivationButton::OnDestroy() {
    _subscriptions.Dispose();
}

}  // namespace game
