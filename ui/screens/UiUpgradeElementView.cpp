/*
 * Turns the row controller's calls into changes on the scene nodes of one upgrade row. Attach
 * looks the nodes up by field name, collects them in a Parts value and adds the view and its
 * installer to the element. From then on the setters write to those parts, and button clicks
 * travel back as observables. A row may lack some of its nodes: each part is tested before use, so
 * a missing one simply shows nothing.
 */
#include "ui/screens/UiUpgradeElementView.h"

#include "core/config/EUpgrade.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/UiUpgradeInstaller.h"

#include <string>

namespace game {

namespace {

void Show(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// Gives null both for a missing node and for a node without that component, so Attach can pass on
// the result of a lookup untested.
template <typename T>
T* ComponentOf(engine::GameObject* node) {
    return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace

// Attach looks up nodes by these same names, so a field renamed here must be renamed there and in
// the row template.
UiViewSchema UiUpgradeElementView::Schema() {
    return {"UiUpgradeElementView",
            {{"bonusText", EUiElement::Text},
             {"bar", EUiElement::Image},
             {"priceLine", EUiElement::Node},
             {"priceText", EUiElement::Text},
             {"softSign", EUiElement::Node},
             {"hardSign", EUiElement::Node},
             {"buyButton", EUiElement::Button},
             {"freeButton", EUiElement::Button},
             {"freeVeil", EUiElement::Node, true},
             {"freePreloader", EUiElement::Node, true},
             {"maxBlock", EUiElement::Node}}};
}

UiUpgradeElementView& UiUpgradeElementView::Attach(engine::GameObject& element, EUpgrade type,
                                                   const std::function<engine::GameObject*(const std::string&)>& find) {
    Parts parts;
    parts.bonusText = ComponentOf<engine::ui::Text>(find("bonusText"));
    parts.bar = ComponentOf<engine::ui::Image>(find("bar"));
    // Remembers the template's own colour, which SetMaxProgressSpriteActive puts back when the row
    // leaves its max state. The default in Parts stands only when there is no bar.
    if (parts.bar) parts.normalBar = parts.bar->Color();
    parts.priceLine = find("priceLine");
    parts.priceText = ComponentOf<engine::ui::Text>(find("priceText"));
    parts.softSign = find("softSign");
    parts.hardSign = find("hardSign");
    parts.buyButton = ComponentOf<engine::ui::Button>(find("buyButton"));
    parts.maxBlock = find("maxBlock");
    engine::GameObject* free = find("freeButton");
    // The ad button is an extra component on the same node, wrapped around the plain button found
    // there. If the node has no button, freeButton stays null and the row makes no free offer.
    if (auto* button = ComponentOf<engine::ui::Button>(free))
        parts.freeButton = &free->AddComponent<AdsButton>(*button, find("freeVeil"), find("freePreloader"));
    auto& view = element.AddComponent<UiUpgradeElementView>(parts);
    element.AddComponent<UiUpgradeInstaller>(type);
    return view;
}

void UiUpgradeElementView::Start() {
    // A second Start would subscribe again, and one click would then send two buy commands.
    if (_started) return;
    _started = true;
    if (_parts.buyButton) _parts.buyButton->OnClick().Subscribe([this] { _onBuy.Execute(); }).AddTo(_subscriptions);
}

// Without an ad button this gives a default-built observable, which the row controller subscribes
// to without a check.
engine::rx::Observable<engine::rx::Unit> UiUpgradeElementView::OnFree() const {
    return _parts.freeButton ? _parts.freeButton->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

void UiUpgradeElementView::SetPrice(int price) {
    if (_parts.priceText) _parts.priceText->SetText(std::to_string(price));
}

void UiUpgradeElementView::SetBonusValue(int value) {
    if (_parts.bonusText) _parts.bonusText->SetText(std::to_string(value));
}

void UiUpgradeElementView::SetFillAmount(float amount) {
    if (_parts.bar) _parts.bar->SetFillAmount(amount);
}

float UiUpgradeElementView::FillAmount() const {
    return _parts.bar ? _parts.bar->FillAmount() : 0.0f;
}

void UiUpgradeElementView::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

// One of three separate controls on the same button: this passes on whether an ad is ready,
// SetFreeUpgradeButtonActive sets the button's state, and SetUpgradeButtonActive shows or hides
// its whole object.
void UiUpgradeElementView::SetAdButtonActive(bool available) {
    if (_parts.freeButton) _parts.freeButton->SetAdAvailability(available);
}

bool UiUpgradeElementView::IsAdButtonActive() const {
    return _parts.freeButton && _parts.freeButton->IsActiveState();
}

void UiUpgradeElementView::SetSoftCcyIconActive(bool active) {
    Show(_parts.softSign, active);
}

void UiUpgradeElementView::SetHardCcyIconActive(bool active) {
    Show(_parts.hardSign, active);
}

void UiUpgradeElementView::SetFreeUpgradeButtonActive(bool active) {
    if (_parts.freeButton) _parts.freeButton->SetActiveState(active);
}

// Hides the button's object altogether instead of greying it out, which leaves room for the ad
// button or the max block.
void UiUpgradeElementView::SetBuyButtonActive(bool active) {
    if (_parts.buyButton) Show(&_parts.buyButton->GetGameObject(), active);
}

void UiUpgradeElementView::SetUpgradeButtonActive(bool active) {
    if (_parts.freeButton) Show(&_parts.freeButton->GetGameObject(), active);
}

void UiUpgradeElementView::SetMaxUpgradeBlockActive(bool active) {
    Show(_parts.maxBlock, active);
    // Nothing is left to pay once the cycle is bought out.
    Show(_parts.priceLine, !active);
}

// The full bar is marked by a change of colour; the image itself stays the same.
void UiUpgradeElementView::SetMaxProgressSpriteActive(bool active) {
    if (_parts.bar) _parts.bar->SetColor(active ? _parts.fullBar : _parts.normalBar);
}

// This and the two queries below read the state back from the nodes, so they also reflect changes
// made outside the setters. A missing part reads as not shown.
bool UiUpgradeElementView::IsBuyShown() const {
    return _parts.buyButton && _parts.buyButton->GetGameObject().ActiveSelf();
}

bool UiUpgradeElementView::IsFreeShown() const {
    return _parts.freeButton && _parts.freeButton->GetGameObject().ActiveSelf();
}

bool UiUpgradeElementView::IsMaxShown() const {
    return _parts.maxBlock && _parts.maxBlock->ActiveSelf();
}

}  // namespace game
