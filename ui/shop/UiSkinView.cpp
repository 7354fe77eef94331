/*
 * Shows one skin's price, ownership and preview, and passes its three button presses on as events
 * without acting on them. Init gives the skin and its price; SetState and SetBuyButtonActive then
 * follow the player's progress. SetPreviewState reads the stored state, so it must be called again
 * after SetState for the icon button to match.
 */
#include "ui/shop/UiSkinView.h"

#include "core/config/EShopItemStateExt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {

void Show(engine::ui::Button* button, bool on) {
    if (button) button->GetGameObject().SetActive(on);
}

}  // namespace

UiSkinView::UiSkinView(Parts parts, Style style) : _parts(parts), _style(std::move(style)) {
    // Wired at once: the items are made while the shop is open.
    if (_parts.buyButton) _parts.buyButton->OnClick().Subscribe([this] { _onBuy.OnNext({}); }).AddTo(_wiring);
    if (_parts.iconButton) _parts.iconButton->OnClick().Subscribe([this] { _onIconTap.OnNext({}); }).AddTo(_wiring);
    if (_parts.selectButton) _parts.selectButton->OnClick().Subscribe([this] { _onSelect.OnNext({}); }).AddTo(_wiring);
}

// The state is left as it was, and an empty icon name keeps the template's picture.
void UiSkinView::Init(ESkin skin, const SkinData& data) {
    _skin = skin;
    SetPrice(data.Price);
    if (_parts.icon && !data.Icon.empty()) _parts.icon->SetSprite(data.Icon);
}

void UiSkinView::SetPrice(int price) {
    if (_parts.price) _parts.price->SetText(std::to_string(price));
}

void UiSkinView::SetState(EShopItemState state) {
    _state = state;
    const bool bought = EShopItemStateExt::IsBought(state);
    Show(_parts.buyButton, !bought);
    Show(_parts.selectButton, bought);
    // The worn skin keeps its button for the text, but there is nothing left to take.
    if (_parts.selectButton) _parts.selectButton->SetInteractable(state != EShopItemState::Selected);
    if (_parts.selectText)
        _parts.selectText->SetText(state == EShopItemState::Selected ? _style.selectedString : _style.takeString);
}

// Affects only pressing and the price colour; whether the button is visible at all is up to
// SetState.
void UiSkinView::SetBuyButtonActive(bool on) {
    if (_parts.buyButton) _parts.buyButton->SetInteractable(on);
    if (_parts.price) _parts.price->SetColor(on ? glm::vec4(1.0f) : _style.disabledPriceColor);
}

// Preview wins over worn, so a worn skin being previewed gets the preview look.
void UiSkinView::SetPreviewState(bool on) {
    if (on)
        Apply(_style.iconPreview);
    else if (_state == EShopItemState::Selected)
        Apply(_style.iconSelected);
    else
        Apply(_style.iconDefault);
}

// Paints the image on the icon button's own object, not the skin picture in `icon`.
void UiSkinView::Apply(const Look& look) {
    if (!_parts.iconButton) return;
    auto* image = _parts.iconButton->GetGameObject().GetComponent<engine::ui::Image>();
    if (!image) return;
    image->SetColor(look.color);
    if (!look.sprite.empty()) image->SetSprite(look.sprite);
}

}  // namespace game
