/*
 * Builds the widget trees of the booster and trolley popups in code and gives both the same
 * behaviour. BuildPopup makes the common canvas, panel and button groups and records them in a
 * UiOfferPopupParts; each Build adds its own content, then passes the parts to its screen
 * component, whose constructor wires the clicks. After that the setters change the recorded
 * widgets, and clicks leave through onTake, onBuy and OnAds.
 */
#include "ui/screens/UiBoostScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "ui/widgets/NetButtonBase.h"
#include "ui/widgets/UiSprites.h"

#include <string>

namespace game {

namespace {

const glm::vec4 kPanel{0.16f, 0.42f, 0.2f, 0.96f};
const glm::vec4 kCream{1.0f, 0.98f, 0.88f, 1.0f};
const glm::vec4 kTake{0.98f, 0.74f, 0.16f, 1.0f};
const glm::vec4 kAd{0.2f, 0.62f, 0.95f, 1.0f};
const glm::vec4 kBuy{0.33f, 0.72f, 0.27f, 1.0f};
const glm::vec4 kClose{0.85f, 0.3f, 0.25f, 1.0f};

// Reference units (1080 x 1920): the panel sits in the upper half, clear of the stick.
constexpr float kPanelWidth = 900.0f;
constexpr float kPanelHeight = 760.0f;
constexpr float kPanelY = 330.0f;

engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

engine::ui::Text* LabelOf(engine::ui::Button& button) {
    return button.GetGameObject().GetComponentInChildren<engine::ui::Text>();
}

// Canvas, panel with its title and close button, and both groups; `contentY` is where the
// offer's own content ends and the buttons start.
engine::ui::Canvas& BuildPopup(engine::Scene& scene, const std::string& name, const std::string& title,
                               UiOfferPopupParts& parts, engine::ui::RectTransform*& panelOut) {
    using engine::ui::UiBuilder;
    engine::ui::Canvas& canvas = UiBuilder::CreateCanvas(scene, name, engine::ui::Canvas::kPopupsOrder);
    canvas.SetScaleMode(engine::ui::Canvas::EScaleMode::FitInside);
    engine::ui::Image& panel = UiBuilder::CreateImage(canvas.Rect(), "Panel", kPanel, {kPanelWidth, kPanelHeight});
    RectOf(panel).SetAnchoredPosition({0, kPanelY});
    engine::ui::RectTransform& p = RectOf(panel);
    panelOut = &p;
    engine::ui::Text& heading = UiBuilder::CreateText(p, "Title", title, 72.0f, {700, 110});
    // Offsets inside the panel run from its centre with y upwards: the title lies at 760 / 2 - 80
    // = 300, the close button at (375, 305).
    RectOf(heading).SetAnchoredPosition({0, kPanelHeight * 0.5f - 80.0f});
    heading.SetColor(kCream);
    parts.closeButton = &UiBuilder::CreateButton(p, "CloseButton", {110, 110}, kClose, "X");
    RectOf(*parts.closeButton).SetAnchoredPosition({kPanelWidth * 0.5f - 75.0f, kPanelHeight * 0.5f - 75.0f});
    if (auto* label = LabelOf(*parts.closeButton)) {
        label->SetColor(kCream);
        label->SetFontSize(60.0f);
    }

    // Free: one take button.
    engine::ui::RectTransform& free = UiBuilder::CreateRect(p, "FreeGroup", {kPanelWidth, 200});
    // -380 + 130 = -250, so the 200-high group covers -350 to -150. The paid group takes the same
    // place, since SetFreeState gives the two opposite states.
    free.SetAnchoredPosition({0, -kPanelHeight * 0.5f + 130.0f});
    parts.freeGroup = &free.GetGameObject();
    parts.takeButton = &UiBuilder::CreateButton(free, "TakeButton", {560, 160}, kTake, "Take free");
    if (auto* label = LabelOf(*parts.takeButton)) label->SetFontSize(60.0f);

    // Paid: the rewarded ad on the left, the gems on the right.
    engine::ui::RectTransform& paid = UiBuilder::CreateRect(p, "PaidGroup", {kPanelWidth, 200});
    paid.SetAnchoredPosition({0, -kPanelHeight * 0.5f + 130.0f});
    parts.paidGroup = &paid.GetGameObject();
    engine::ui::Button& ad = UiBuilder::CreateButton(paid, "AdButton", {390, 160}, kAd, "Free");
    // At 390 wide and 210 off centre, the ad button covers -405 to -15 and the buy button 15 to
    // 405, which leaves a gap of 30 between them and 45 at each panel edge.
    RectOf(ad).SetAnchoredPosition({-210, 0});
    // Looked up before the tag below adds a second text under this button, so the search finds the
    // button's own label.
    if (auto* label = LabelOf(ad)) {
        label->SetColor(kCream);
        label->SetFontSize(56.0f);
    }
    engine::ui::Image& adTag = UiBuilder::CreateImage(RectOf(ad), "AdIcon", kCream, {76, 52});
    RectOf(adTag).SetAnchoredPosition({-135, 0});
    // The tag lies over the button, and as a raycast target it would take the taps meant for it.
    // The veil, spinner and gem are excluded for the same reason.
    adTag.SetRaycastTarget(false);
    engine::ui::Text& adText = UiBuilder::CreateText(RectOf(adTag), "Ad", "AD", 36.0f, {76, 52});
    adText.SetColor(kAd);
    engine::ui::Image& veil = UiBuilder::CreateImage(RectOf(ad), "DisableVeil", {0.1f, 0.1f, 0.1f, 0.45f}, {390, 160});
    veil.SetRaycastTarget(false);
    engine::ui::Image& spinner = UiBuilder::CreateImage(RectOf(ad), "Preloader", kCream, {52, 52});
    RectOf(spinner).SetAnchoredPosition({140, 0});
    spinner.SetRaycastTarget(false);
    parts.adButton = &ad.GetGameObject().AddComponent<AdsButton>(ad, &veil.GetGameObject(), &spinner.GetGameObject());

    parts.buyButton = &UiBuilder::CreateButton(paid, "BuyButton", {390, 160}, kBuy);
    RectOf(*parts.buyButton).SetAnchoredPosition({210, 0});
    engine::ui::Image& gem = UiBuilder::CreateImage(RectOf(*parts.buyButton), "HardCcySign", glm::vec4(1.0f), {80, 80});
    RectOf(gem).SetAnchoredPosition({-95, 0});
    gem.SetRaycastTarget(false);
    UiSprites::Apply(gem, "gem");
    parts.priceText = &UiBuilder::CreateText(RectOf(*parts.buyButton), "PriceText", "0", 64.0f, {200, 120});
    RectOf(*parts.priceText).SetAnchoredPosition({40, 0});
    parts.priceColour = glm::vec4(1.0f);
    parts.priceText->SetColor(parts.priceColour);
    engine::ui::ColorBlock colours = parts.buyButton->Colors();
    colours.disabled = {0.6f, 0.6f, 0.6f, 1.0f};
    parts.buyButton->SetColors(colours);
    return canvas;
}

}  // namespace

// --- Shared

void UiOfferPopup::Wire(UiScreen& screen) {
    // Clicks are relayed through the popup's own commands, which the screens expose as OnTake and
    // OnBuy. The lambdas keep `this`, so the popup must not move once wired.
    if (_parts.takeButton) _parts.takeButton->OnClick().Subscribe([this] { onTake.Execute(); }).AddTo(_wiring);
    if (_parts.buyButton) _parts.buyButton->OnClick().Subscribe([this] { onBuy.Execute(); }).AddTo(_wiring);
    UiScreen* s = &screen;
    if (_parts.closeButton) _parts.closeButton->OnClick().Subscribe([s] { s->PressCloseButton(); }).AddTo(_wiring);
}

engine::rx::Observable<engine::rx::Unit> UiOfferPopup::OnAds() const {
    return _parts.adButton ? _parts.adButton->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

void UiOfferPopup::SetFreeState(bool free) {
    if (_parts.freeGroup) _parts.freeGroup->SetActive(free);
    if (_parts.paidGroup) _parts.paidGroup->SetActive(!free);
}

void UiOfferPopup::SetBuyButtonActive(bool on) {
    if (_parts.buyButton) _parts.buyButton->SetInteractable(on);
    // The button's greyed look comes from its disabled colour; the price is a separate text, so it
    // is recoloured here, and priceColour is what it returns to.
    if (_parts.priceText) _parts.priceText->SetColor(on ? _parts.priceColour : _parts.disabledPriceColour);
}

void UiOfferPopup::SetPrice(int price) {
    if (_parts.priceText) _parts.priceText->SetText(std::to_string(price));
}

// --- Booster

UiBoostScreen& UiBoostScreen::Build(engine::Scene& scene) {
    using engine::ui::UiBuilder;
    // Must be filled before AddComponent: the constructor copies the parts and wires the buttons
    // at once, so a widget recorded later would be neither wired nor reachable by the setters.
    UiOfferPopupParts parts;
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Canvas& canvas = BuildPopup(scene, "UiBoostScreen", "Booster", parts, panel);
    parts.icon = &UiBuilder::CreateImage(*panel, "BoosterIcon", kCream, {200, 200});
    // The icon covers 20 to 220, below the title's lower edge at 245; the name covers -90 to 10,
    // above the button groups that begin at -150.
    RectOf(*parts.icon).SetAnchoredPosition({0, 120});
    parts.icon->SetRaycastTarget(false);
    parts.iconGlyph = &UiBuilder::CreateText(RectOf(*parts.icon), "Glyph", "", 120.0f, {200, 200});
    parts.name = &UiBuilder::CreateText(*panel, "BoosterName", "", 64.0f, {760, 100});
    RectOf(*parts.name).SetAnchoredPosition({0, -40});
    parts.name->SetColor(kCream);
    auto& screen = canvas.GetGameObject().AddComponent<UiBoostScreen>(parts);
    screen.Configure(EScreen::Boost, true);
    canvas.GetGameObject().SetActive(false);
    return screen;
}

void UiBoostScreen::SetBoosterIcon(const SpriteName& sprite) {
    // No picture atlas yet: each boost's icon is a coloured tile with its sign.
    struct Look {
        const char* prefix;
        glm::vec4 colour;
        const char* glyph;
    };
    // No prefix begins another, so the order of the rows does not matter. The escaped signs are
    // UTF-8 bytes, independent of the source file's encoding.
    static const Look kLooks[] = {
        {"Boost_GatherArea", {0.85f, 0.25f, 0.3f, 1.0f}, "U"},
        {"Boost_BladeSize", {0.95f, 0.6f, 0.15f, 1.0f}, "\xE2\x9C\xB9"},
        {"Boost_EndlessTrunk", {0.35f, 0.6f, 0.95f, 1.0f}, "\xE2\x88\x9E"},
        {"Boost_MaxDamage", {0.6f, 0.3f, 0.85f, 1.0f}, "\xE2\x9A\xA1"},
    };
    const UiOfferPopupParts& p = _popup.Parts();
    for (const Look& look : kLooks) {
        // rfind from position 0 can match only at the beginning, which makes this a starts-with
        // test: "Boost_BladeSize_2" would take the orange tile.
        if (sprite.rfind(look.prefix, 0) != 0) continue;
        if (p.icon) p.icon->SetColor(look.colour);
        if (p.iconGlyph) p.iconGlyph->SetText(look.glyph);
        return;
    }
    // No row matched: colour and sign are both reset, or the tile would keep the look of the
    // booster shown before.
    if (p.icon) p.icon->SetColor(kCream);
    if (p.iconGlyph) p.iconGlyph->SetText("?");
}

void UiBoostScreen::SetBoosterName(const std::string& name) {
    if (_popup.Parts().name) _popup.Parts().name->SetText(name);
}

// --- Trolley

UiTrolleyScreen& UiTrolleyScreen::Build(engine::Scene& scene) {
    using engine::ui::UiBuilder;
    // The icon, iconGlyph and name parts stay null for this popup, so readers of Parts() must test
    // them.
    UiOfferPopupParts parts;
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Canvas& canvas = BuildPopup(scene, "UiTrolleyScreen", "Hay Trolley", parts, panel);
    engine::ui::Text& offer =
        UiBuilder::CreateText(*panel, "Offer", "It mows its track and brings your hay in", 52.0f, {760, 200});
    // The text covers -40 to 160, the space where the booster popup has its icon and name.
    RectOf(offer).SetAnchoredPosition({0, 60});
    offer.SetColor(kCream);
    auto& screen = canvas.GetGameObject().AddComponent<UiTrolleyScreen>(parts);
    screen.Configure(EScreen::Trolley, true);
    canvas.GetGameObject().SetActive(false);
    return screen;
}

}  // namespace game
