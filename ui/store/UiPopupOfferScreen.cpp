/*
 * Builds the popup offer screen from its layout and lets the owner set prices, discount and busy
 * state through it. Build checks the layout against Schema, gathers the widgets into Parts and
 * attaches the component; the constructor then wires the buy button, while Start wires the close
 * button. Both subscriptions sit in _wiring until OnDestroy disposes them. A missing part is null,
 * and the code using it skips it.
 */
#include "ui/store/UiPopupOfferScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// These names must stay equal to the strings Build looks up.
UiViewSchema UiPopupOfferScreen::Schema() {
    return UiViewSchema{"UiPopupOfferScreen",
                        {{"close", EUiElement::Button},
                         {"buyButton", EUiElement::Button},
                         {"currentPrice", EUiElement::Text},
                         {"shade", EUiElement::Node},
                         {"discount", EUiElement::Node},
                         {"fullPrice", EUiElement::Text}}};
}

UiPopupOfferScreen::UiPopupOfferScreen(Parts parts) : _parts(parts) {
    Configure(EScreen::PopupOffer, _parts.closeButton != nullptr);
    if (_parts.buyButton)
        _parts.buyButton->OnClick().Subscribe([this] { _onBuy.OnNext(engine::rx::Unit{}); }).AddTo(_wiring);
}

UiPopupOfferScreen* UiPopupOfferScreen::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, kLayout, {Schema()}, errors);
    // A failed load logs the joined errors and returns null, so the caller has to check the
    // result.
    if (!layout) {
        engine::Log::Error("Screens: {}", errors.Joined());
        return nullptr;
    }
    const std::string v = Schema().view;
    Parts parts;
    parts.buyButton = layout->Get<engine::ui::Button>(v, "buyButton");
    parts.currentPriceText = layout->Get<engine::ui::Text>(v, "currentPrice");
    parts.fullPriceText = layout->Get<engine::ui::Text>(v, "fullPrice");
    parts.discount = layout->Node(v, "discount");
    parts.shade = layout->Node(v, "shade");
    parts.closeButton = layout->Get<engine::ui::Button>(v, "close");
    auto& screen = layout->Root().AddComponent<UiPopupOfferScreen>(parts);
    layout->Root().SetActive(false);
    return &screen;
}

void UiPopupOfferScreen::Start() {
    UiScreen::Start();
    if (_parts.closeButton) _parts.closeButton->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

void UiPopupOfferScreen::OnDestroy() {
    // Both click lambdas hold a raw this, so they are dropped before the base class tears down.
    _wiring.Dispose();
    UiScreen::OnDestroy();
}

void UiPopupOfferScreen::SetFullPriceString(const std::string& text) {
    if (_parts.fullPriceText) _parts.fullPriceText->SetText(text);
}

void UiPopupOfferScreen::SetCurrentPriceString(const std::string& text) {
    if (_parts.currentPriceText) _parts.currentPriceText->SetText(text);
}

// The label and the full price switch together; with false, the current price stands alone.
void UiPopupOfferScreen::SetDiscountActive(bool state) {
    if (_parts.discount) _parts.discount->SetActive(state);
    if (_parts.fullPriceText) _parts.fullPriceText->GetGameObject().SetActive(state);
}

void UiPopupOfferScreen::SetOfferHandlingState(bool state) {
    if (_parts.shade) _parts.shade->SetActive(state);
}

}  // namespace game
