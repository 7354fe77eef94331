/*
 * Builds the offline popup from its layout and swaps its two looks. Build loads the layout against
 * Schema, collects the two parts and adds the component to the layout's root; the constructor
 * already sets the idle look. Later SetConnectionState flips between the looks, and OnReconnect
 * hands the retry clicks to whoever subscribes.
 */
#include "ui/screens/UiNoInternetScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"

namespace game {

// Build looks these names up again, so a renamed field must change in both places.
UiViewSchema UiNoInternetScreen::Schema() {
    return {"UiNoInternetScreen", {{"reconnect", EUiElement::Button}, {"connecting", EUiElement::Node}}};
}

UiNoInternetScreen::UiNoInternetScreen(Parts parts) : _parts(parts) {
    Configure(EScreen::NoInternet, false);
    SetConnectionState(false);
}

UiNoInternetScreen* UiNoInternetScreen::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, "no_internet", {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("Screens: {}", errors.Joined());
        return nullptr;
    }
    Parts parts;
    parts.reconnect = layout->Get<engine::ui::Button>("UiNoInternetScreen", "reconnect");
    parts.connecting = layout->Node("UiNoInternetScreen", "connecting");
    auto& screen = layout->Root().AddComponent<UiNoInternetScreen>(parts);
    layout->Root().SetActive(false);
    return &screen;
}

engine::rx::Observable<engine::rx::Unit> UiNoInternetScreen::OnReconnect() const {
    return _parts.reconnect ? _parts.reconnect->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

void UiNoInternetScreen::SetConnectionState(bool connecting) {
    if (_parts.connecting) _parts.connecting->SetActive(connecting);
    if (_parts.reconnect) _parts.reconnect->GetGameObject().SetActive(!connecting);
}

}  // namespace game
