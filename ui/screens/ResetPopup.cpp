/*
 * Walks the player through a list of confirmation texts on a single button and reports once the
 * list is used up. The button is listened to only while the popup is enabled, and each enabling
 * starts the count again.
 */
#include "ui/screens/ResetPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/IUiNavigator.h"

namespace game {

UiViewSchema ResetPopup::Schema() {
    return {"ResetPopup",
            {{"stage", EUiElement::Text}, {"confirm", EUiElement::Button}, {"close", EUiElement::Button}}};
}

ResetPopup::ResetPopup(Parts parts) : _parts(parts) {
    // Kept in its own collection, so that the clearing in OnDisable leaves the close button
    // connected.
    Configure(EScreen::ResetPopup, true);
    // The close button closes without any effect.
    if (_parts.close) _parts.close->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_closeListening);
}

// Returns null, with the errors logged, when the layout does not load. The popup is a component of
// the layout's root, which is left inactive until it is shown.
ResetPopup* ResetPopup::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "reset_popup", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("Screens: {}", errors.Joined());
        return nullptr;
    }
    Parts parts;
    parts.stage = layout->Get<engine::ui::Text>("ResetPopup", "stage");
    parts.confirm = layout->Get<engine::ui::Button>("ResetPopup", "confirm");
    parts.close = layout->Get<engine::ui::Button>("ResetPopup", "close");
    auto& popup = layout->Root().AddComponent<ResetPopup>(parts);
    layout->Root().SetActive(false);
    return &popup;
}

void ResetPopup::OnEnable() {
    UiScreen::OnEnable();
    _stage = 0;
    if (_parts.stage && !stagesText.empty()) _parts.stage->SetText(stagesText.front());
    if (_parts.confirm) _parts.confirm->OnClick().Subscribe([this] { Confirm(); }).AddTo(_listening);
}

void ResetPopup::OnDisable() {
    UiScreen::OnDisable();
    _listening.Clear();
}

// _stage counts the presses since the popup was enabled. With three texts, presses one and two
// show the second and third text, and press three finds no text left and reports. With a single
// text the first press reports.
void ResetPopup::Confirm() {
    ++_stage;
    if (_stage < static_cast<int>(stagesText.size())) {
        if (_parts.stage) _parts.stage->SetText(stagesText[static_cast<size_t>(_stage)]);
        return;
    }
    _confirmed.OnNext({});
}

}  // namespace game
