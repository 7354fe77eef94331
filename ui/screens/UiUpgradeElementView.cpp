#include "ui/screens/UiUpgradeElementView.h"

#include "core/config/EUpgrade.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiBuilder.h"
#include "ui/screens/UiUpgradeInstaller.h"

#include <string>

namespace game {

namespace {

const glm::vec4 kRow{1.0f, 0.97f, 0.88f, 1.0f};
const glm::vec4 kDark{0.22f, 0.2f, 0.18f, 1.0f};
const glm::vec4 kBuy{0.33f, 0.72f, 0.27f, 1.0f};
const glm::vec4 kFree{0.2f, 0.62f, 0.95f, 1.0f};
const glm::vec4 kMax{0.98f, 0.74f, 0.16f, 1.0f};
const glm::vec4 kTrack{0.8f, 0.76f, 0.66f, 1.0f};
const glm::vec4 kWhite{1.0f};

engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

void Show(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

engine::GameObject& UiUpgradeElementView::Build(engine::ui::RectTransform& parent, EUpgrade type,
                                                const std::string& title) {
    using engine::ui::UiBuilder;
    engine::ui::Image& row = UiBuilder::CreateImage(parent, "UpgradeElement_" + std::string(engine::EnumName(type)),
                                                    kRow, {kWidth, kHeight});
    engine::ui::RectTransform& r = RectOf(row);
    Parts parts;

    // The bonus in a badge on the left, the name and the bar beside it.
    engine::ui::Image& badge = UiBuilder::CreateImage(r, "BonusBadge", {0.36f, 0.55f, 0.85f, 1.0f}, {150, 150});
    RectOf(badge).SetAnchoredPosition({-kWidth * 0.5f + 95.0f, 0});
    parts.bonusText = &UiBuilder::CreateText(RectOf(badge), "BonusText", "0", 56.0f, {150, 150});
    parts.bonusText->SetColor(kWhite);

    engine::ui::Text& name = UiBuilder::CreateText(r, "Title", title, 46.0f, {400, 70});
    RectOf(name).SetAnchoredPosition({-70.0f, 42.0f});
    name.SetAlignment(engine::ui::ETextAnchor::MiddleLeft);
    name.SetColor(kDark);

    engine::ui::Image& track = UiBuilder::CreateImage(r, "LevelBarTrack", kTrack, {400, 44});
    RectOf(track).SetAnchoredPosition({-70.0f, -40.0f});
    parts.bar = &UiBuilder::CreateImage(RectOf(track), "LevelBar", parts.normalBar, {400, 44});
    parts.bar->SetType(engine::ui::EImageType::Filled);
    parts.bar->SetFillMethod(engine::ui::EFillMethod::Horizontal);
    parts.bar->SetFillAmount(0.0f);
    parts.bar->SetRaycastTarget(false);

    // The price line over the buttons: the number and its coin or gem sign.
    const float rightX = kWidth * 0.5f - 160.0f;
    engine::ui::RectTransform& price = UiBuilder::CreateRect(r, "Price", {280, 60});
    price.SetAnchoredPosition({rightX, 58.0f});
    parts.priceLine = &price.GetGameObject();
    parts.priceText = &UiBuilder::CreateText(price, "PriceText", "0", 48.0f, {200, 60});
    RectOf(*parts.priceText).SetAnchoredPosition({30.0f, 0});
    parts.priceText->SetAlignment(engine::ui::ETextAnchor::MiddleLeft);
    parts.priceText->SetColor(kDark);
    engine::ui::Image& soft = UiBuilder::CreateImage(price, "SoftCcySign", {0.98f, 0.78f, 0.18f, 1.0f}, {48, 48});
    RectOf(soft).SetAnchoredPosition({-100.0f, 0});
    engine::ui::Text& coin = UiBuilder::CreateText(RectOf(soft), "Sign", "$", 38.0f, {48, 48});
    coin.SetColor({0.55f, 0.36f, 0.05f, 1.0f});
    parts.softSign = &soft.GetGameObject();
    engine::ui::Image& hard = UiBuilder::CreateImage(price, "HardCcySign", {0.35f, 0.85f, 0.98f, 1.0f}, {48, 48});
    RectOf(hard).SetAnchoredPosition({-100.0f, 0});
    engine::ui::Text& gem = UiBuilder::CreateText(RectOf(hard), "Sign", "\xE2\x97\x86", 38.0f, {48, 48});
    gem.SetColor({0.1f, 0.3f, 0.6f, 1.0f});
    parts.hardSign = &hard.GetGameObject();

    const glm::vec2 buttonSize{280, 110};
    const glm::vec2 buttonAt{rightX, -35.0f};
    parts.buyButton = &UiBuilder::CreateButton(r, "BuyButton", buttonSize, kBuy, "Buy");
    RectOf(*parts.buyButton).SetAnchoredPosition(buttonAt);
    if (auto* label = parts.buyButton->GetGameObject().GetComponentInChildren<engine::ui::Text>())
        label->SetColor(kWhite);

    engine::ui::Button& free = UiBuilder::CreateButton(r, "FreeUpgradeButton", buttonSize, kFree, "Free");
    RectOf(free).SetAnchoredPosition(buttonAt);
    if (auto* label = free.GetGameObject().GetComponentInChildren<engine::ui::Text>()) label->SetColor(kWhite);
    engine::ui::Image& adTag = UiBuilder::CreateImage(RectOf(free), "AdIcon", kWhite, {56, 40});
    RectOf(adTag).SetAnchoredPosition({-100.0f, 0});
    adTag.SetRaycastTarget(false);
    engine::ui::Text& ad = UiBuilder::CreateText(RectOf(adTag), "Ad", "AD", 28.0f, {56, 40});
    ad.SetColor(kFree);
    engine::ui::Image& veil =
        UiBuilder::CreateImage(RectOf(free), "DisableVeil", {0.1f, 0.1f, 0.1f, 0.45f}, buttonSize);
    veil.SetRaycastTarget(false);
    engine::ui::Image& spinner = UiBuilder::CreateImage(RectOf(free), "Preloader", kWhite, {44, 44});
    RectOf(spinner).SetAnchoredPosition({100.0f, 0});
    spinner.SetRaycastTarget(false);
    parts.freeButton =
        &free.GetGameObject().AddComponent<AdsButton>(free, &veil.GetGameObject(), &spinner.GetGameObject());

    engine::ui::Image& max = UiBuilder::CreateImage(r, "MaxUpgradeBlock", kMax, {280, 150});
    RectOf(max).SetAnchoredPosition({rightX, 0});
    engine::ui::Text& maxText = UiBuilder::CreateText(RectOf(max), "MaxText", "MAX", 60.0f, {280, 150});
    maxText.SetColor(kWhite);
    parts.maxBlock = &max.GetGameObject();
    parts.maxBlock->SetActive(false);
    parts.hardSign->SetActive(false);

    row.GetGameObject().AddComponent<UiUpgradeElementView>(parts);
    row.GetGameObject().AddComponent<UiUpgradeInstaller>(type);
    return row.GetGameObject();
}

void UiUpgradeElementView::Start() {
    if (_started) return;
    _started = true;
    if (_parts.buyButton) _parts.buyButton->OnClick().Subscribe([this] { _onBuy.Execute(); }).AddTo(_subscriptions);
}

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

void UiUpgradeElementView::SetMaxProgressSpriteActive(bool active) {
    if (_parts.bar) _parts.bar->SetColor(active ? _parts.fullBar : _parts.normalBar);
}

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
