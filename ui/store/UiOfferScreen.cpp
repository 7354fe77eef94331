/*
 * Puts the store screen together and turns its presses into events that name what is being bought.
 * Build checks the layout file against Schema, gathers the widgets into Parts and leaves the
 * screen hidden; the currency items are not in that schema and are drawn in code, one per grid
 * slot. A boost or no-ads press shades and locks its button before the event goes out, and the
 * matching HandlingComplete call must come back to lift the shade. Whether something counts as
 * purchased is set separately, by UpdateBoosterOffers and SetNoAdsBought.
 */
#include "ui/store/UiOfferScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "ui/widgets/UiSprites.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Cream is the tile's first colour and stays as the colour of its texts; the hard or soft tile
// colour replaces it once the item's currency is known.
const glm::vec4 kCream{1.0f, 0.98f, 0.88f, 1.0f};
const glm::vec4 kShade{0.08f, 0.08f, 0.08f, 0.55f};
const glm::vec4 kHardTile{0.2f, 0.5f, 0.85f, 1.0f};
const glm::vec4 kSoftTile{0.9f, 0.68f, 0.15f, 1.0f};

// Item slots in the grid: three a row, two rows.
constexpr float kItemWidth = 300.0f;
constexpr float kItemHeight = 150.0f;
// Both steps are the item size plus a gap of 20: 300 + 20 across and 150 + 20 down.
constexpr float kColumnStep = 320.0f;
constexpr float kRowStep = 170.0f;

void SetActive(engine::GameObject* object, bool state) {
    if (object) object->SetActive(state);
}

// Dereferences without a check, so use it only for components whose object has a RectTransform.
engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

// The boost and no-ads buttons of the layout, with the products they sell.
struct OfferButtonField {
    // The start of four layout field names: "magnet" stands for magnetButton, magnetPriceGroup,
    // magnetPrice and magnetShade. Schema and ButtonParts both add these endings, so a change to
    // one needs the same change in the other.
    const char* prefix;
    EIapProduct product;
    EBoost boost;
};
// An entry here is enough for a new boost button in code: Schema then demands its fields and Build
// makes its view. The layout file must carry the four nodes as well.
constexpr OfferButtonField kBoostButtons[] = {
    {"wideSaw", EIapProduct::BoostWideSaw, EBoost::BladeSize},
    {"endlessTrunk", EIapProduct::BoostInfiniteCapacity, EBoost::EndlessTrunk},
    {"magnet", EIapProduct::BoostMagnet, EBoost::GatherArea},
};
constexpr OfferButtonField kNoAdsButton{"noAds", EIapProduct::NoAds, EBoost::None};

UiOfferBaseButtonView::Parts ButtonParts(const UiLayout& layout, const OfferButtonField& f) {
    const std::string v = "UiOfferScreen";
    const std::string p = f.prefix;
    UiOfferBaseButtonView::Parts parts;
    parts.product = f.product;
    parts.boost = f.boost;
    parts.buyButton = layout.Get<engine::ui::Button>(v, p + "Button");
    parts.priceGroup = layout.Node(v, p + "PriceGroup");
    parts.priceText = layout.Get<engine::ui::Text>(v, p + "Price");
    parts.shade = layout.Node(v, p + "Shade");
    return parts;
}

}  // namespace

// --- Currency item

UiCcyOfferView::UiCcyOfferView(Parts parts) : _parts(parts) {
    if (_parts.buyButton) _parts.buyButton->OnClick().Subscribe([this] { _onBuy.Execute(); }).AddTo(_wiring);
}

UiCcyOfferView& UiCcyOfferView::Create(engine::ui::RectTransform& parent, const std::string& name) {
    using engine::ui::UiBuilder;
    Parts parts;
    parts.buyButton = &UiBuilder::CreateButton(parent, name, {kItemWidth, kItemHeight}, kCream);
    engine::ui::RectTransform& tile = RectOf(*parts.buyButton);
    // The icon is the button's own background image, which is why the currency colours below tint
    // the whole tile.
    parts.icon = tile.GetGameObject().GetComponent<engine::ui::Image>();
    engine::ui::Image& hard = UiBuilder::CreateImage(tile, "HardCcyMark", glm::vec4(1.0f), {64, 64});
    hard.SetRaycastTarget(false);
    UiSprites::Apply(hard, "gem");
    // Both marks share this place because AddItem leaves just one of them active.
    RectOf(hard).SetAnchoredPosition({-100, 30});
    parts.hardMark = &hard.GetGameObject();
    engine::ui::Image& soft = UiBuilder::CreateImage(tile, "SoftCcyMark", glm::vec4(1.0f), {64, 64});
    soft.SetRaycastTarget(false);
    UiSprites::Apply(soft, "coin");
    RectOf(soft).SetAnchoredPosition({-100, 30});
    parts.softMark = &soft.GetGameObject();
    parts.rewardText = &UiBuilder::CreateText(tile, "Reward", "", 50.0f, {200, 70});
    RectOf(*parts.rewardText).SetAnchoredPosition({35, 30});
    parts.rewardText->SetBold(true);
    parts.rewardText->SetColor(kCream);
    engine::ui::Image& pill = UiBuilder::CreateImage(tile, "PriceGroup", {0, 0, 0, 0.25f}, {250, 56});
    pill.SetRaycastTarget(false);
    // Half of the height of 56, which makes the ends fully round.
    pill.SetCornerRadius(28);
    RectOf(pill).SetAnchoredPosition({0, -38});
    parts.priceText = &UiBuilder::CreateText(RectOf(pill), "Price", "", 38.0f, {250, 56});
    parts.priceText->SetColor(kCream);
    engine::ui::Image& shade = UiBuilder::CreateImage(tile, "Shade", kShade, {kItemWidth, kItemHeight});
    // The shade lets presses through to the button, so showing it does not block a second
    // purchase; SetButtonInteractable has to do that.
    shade.SetRaycastTarget(false);
    parts.shade = &shade.GetGameObject();
    parts.shade->SetActive(false);
    return tile.GetGameObject().AddComponent<UiCcyOfferView>(parts);
}

void UiCcyOfferView::SetPriceText(const std::string& text) {
    if (_parts.priceText) _parts.priceText->SetText(text);
}

void UiCcyOfferView::SetRevard(int value) {
    if (_parts.rewardText) _parts.rewardText->SetText("+" + std::to_string(value));
}

void UiCcyOfferView::SetHandlingFadeState(bool state) {
    SetActive(_parts.shade, state);
}

void UiCcyOfferView::SetButtonInteractable(bool state) {
    if (_parts.buyButton) _parts.buyButton->SetInteractable(state);
}

// Switching a mark off leaves the tile colour alone. AddItem calls this and SetHardCcyActive with
// opposite values, and only the one that is switched on paints, so their order does not matter.
void UiCcyOfferView::SetSoftCcyActive(bool state) {
    SetActive(_parts.softMark, state);
    if (state && _parts.icon) _parts.icon->SetColor(kSoftTile);
}

void UiCcyOfferView::SetHardCcyActive(bool state) {
    SetActive(_parts.hardMark, state);
    if (state && _parts.icon) _parts.icon->SetColor(kHardTile);
}

// --- Grid

UiCcyOfferView* UiCcyOffersCollector::AddItem(const CcyOfferData& data, int index) {
    // The slots are made on first use, so a grid works without a Clear before it.
    if (_slots.empty()) _slots.assign(maxOffersOnScreen, nullptr);
    if (index < 0 || index >= maxOffersOnScreen || !_grid) return nullptr;
    // A reference to the slot, so the view created below is stored in it. A second call with the
    // same index refreshes that view instead of stacking another on top.
    UiCcyOfferView*& item = _slots[index];
    if (!item) {
        item = &UiCcyOfferView::Create(*_grid, "Item" + std::to_string(index + 1));
        const int column = index % 3;
        const int row = index / 3;
        // Offsets from the middle of the grid. Index 0 is column 0, row 0 and lands at (-320, 85);
        // index 4 is column 1, row 1 and lands at (0, 85 - 170) = (0, -85).
        RectOf(*item).SetAnchoredPosition({(column - 1) * kColumnStep, kRowStep * 0.5f - row * kRowStep});
    }
    item->SetRevard(data.Reward);
    item->SetPriceText(data.Price);
    item->SetIcon(data.Icon);
    item->SetSoftCcyActive(data.IsSoft);
    item->SetHardCcyActive(!data.IsSoft);
    return item;
}

// Destroys whatever is under the grid, including children that AddItem did not make. Emptying the
// slots makes the next AddItem build new views; pointers it returned earlier must not be used
// after this.
void UiCcyOffersCollector::Clear() {
    if (_grid)
        for (engine::Transform* child : _grid->GetGameObject().GetTransform().Children())
            child->GetGameObject().Destroy();
    _slots.assign(maxOffersOnScreen, nullptr);
}

// --- Boost and no-ads buttons

UiOfferBaseButtonView::UiOfferBaseButtonView(Parts parts) : _parts(parts) {
    // The layout's colour is remembered here, before SetPurchasedState can paint over it, so that
    // the unpurchased look can be restored.
    if (auto* image = _parts.buyButton ? _parts.buyButton->GetGameObject().GetComponent<engine::ui::Image>() : nullptr)
        _colour = image->Color();
}

engine::rx::Observable<engine::rx::Unit> UiOfferBaseButtonView::OnBuy() const {
    return _parts.buyButton ? _parts.buyButton->OnClick() : engine::rx::Observable<engine::rx::Unit>{};
}

void UiOfferBaseButtonView::SetPriceText(const std::string& text) {
    if (_parts.priceText) _parts.priceText->SetText(text);
}

// Passing false also makes the button pressable again, even if it was locked for a request in
// progress. The shade is not touched.
void UiOfferBaseButtonView::SetPurchasedState(bool state) {
    SetActive(_parts.priceGroup, !state);
    if (!_parts.buyButton) return;
    if (auto* image = _parts.buyButton->GetGameObject().GetComponent<engine::ui::Image>())
        image->SetColor(state ? _parts.purchasedColour : _colour);
    _parts.buyButton->SetInteractable(!state);
}

void UiOfferBaseButtonView::SetHandlingFadeState(bool state) {
    SetActive(_parts.shade, state);
}

void UiOfferBaseButtonView::SetButtonInteractable(bool state) {
    if (_parts.buyButton) _parts.buyButton->SetInteractable(state);
}

// --- Pack block

void UiOfferView::SetActive(bool state) {
    // Qualified because this method's own name hides the helper. The purchased group takes the
    // place of the button when the offer is off.
    game::SetActive(_parts.purchasedGroup, !state);
    if (_parts.button) _parts.button->GetGameObject().SetActive(state);
}

void UiOfferView::SetPrice(const std::string& text) {
    if (_parts.priceText) _parts.priceText->SetText(text);
}

// --- Screen

UiViewSchema UiOfferScreen::Schema() {
    // Lists the fixed fields first; the button fields are appended from the same tables that Build
    // uses, so the check and the lookup cover the same names.
    UiViewSchema schema{"UiOfferScreen",
                        {{"close", EUiElement::Button},
                         {"hardText", EUiElement::Text},
                         {"softText", EUiElement::Text},
                         {"hardGrid", EUiElement::Node},
                         {"softGrid", EUiElement::Node},
                         {"pack", EUiElement::Node},
                         {"packButton", EUiElement::Button},
                         {"packPrice", EUiElement::Text},
                         {"packPurchased", EUiElement::Node},
                         {"packShade", EUiElement::Node}}};
    auto addButton = [&](const OfferButtonField& f) {
        const std::string p = f.prefix;
        schema.fields.push_back({p + "Button", EUiElement::Button});
        schema.fields.push_back({p + "PriceGroup", EUiElement::Node});
        schema.fields.push_back({p + "Price", EUiElement::Text});
        schema.fields.push_back({p + "Shade", EUiElement::Node});
    };
    for (const OfferButtonField& f : kBoostButtons) addButton(f);
    addButton(kNoAdsButton);
    return schema;
}

UiOfferScreen::UiOfferScreen(Parts parts)
    : _parts(std::move(parts)), _pack(_parts.pack), _hard(_parts.hardGrid), _soft(_parts.softGrid) {
    Configure(EScreen::OfferShop, _parts.closeButton != nullptr);
    // The presses are wired with the view: a boost or no-ads press greys its button first.
    for (const auto& boost : _parts.boosts) {
        // A plain pointer is enough for the handler: `_parts` keeps the view alive, and OnDestroy
        // drops the subscription.
        UiBoostOfferView* view = boost.get();
        view->OnBuy()
            .Subscribe([this, view] {
                view->SetHandlingFadeState(true);
                view->SetButtonInteractable(false);
                // Raised last, because a listener may finish the request at once. If the shade and
                // lock came after the event, they would undo its SetBoosterHandlingComplete and
                // leave the button stuck.
                _onBuyBoost.OnNext({view->BoostType(), view->Product()});
            })
            .AddTo(_wiring);
    }
    if (UiNoAdsView* noAds = _parts.noAds.get())
        noAds->OnBuy()
            .Subscribe([this, noAds] {
                // Same order as for the boosts, for the same reason.
                noAds->SetHandlingFadeState(true);
                noAds->SetButtonInteractable(false);
                _onBuyNoAds.OnNext(engine::rx::Unit{});
            })
            .AddTo(_wiring);
    // A pack press only reports the product; its shade waits for SetOfferHandlingState.
    if (_parts.pack.button)
        _parts.pack.button->OnClick()
            .Subscribe([this] { _onOfferBuy.OnNext(_pack.GetParts().product); })
            .AddTo(_wiring);
}

UiOfferScreen* UiOfferScreen::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout = UiLayout::Load(scene, kLayout, {Schema()}, errors);
    if (!layout) {
        engine::Log::Error("Screens: {}", errors.Joined());
        return nullptr;
    }
    const std::string v = "UiOfferScreen";
    Parts parts;
    // The views follow the table's order, and BoostOfferViews returns them in that order.
    for (const OfferButtonField& f : kBoostButtons)
        parts.boosts.push_back(std::make_shared<UiBoostOfferView>(ButtonParts(*layout, f)));
    parts.noAds = std::make_shared<UiNoAdsView>(ButtonParts(*layout, kNoAdsButton));
    auto rect = [&](const char* field) {
        engine::GameObject* node = layout->Node(v, field);
        return node ? node->GetComponent<engine::ui::RectTransform>() : nullptr;
    };
    parts.hardGrid = rect("hardGrid");
    parts.softGrid = rect("softGrid");
    parts.pack.button = layout->Get<engine::ui::Button>(v, "packButton");
    parts.pack.priceText = layout->Get<engine::ui::Text>(v, "packPrice");
    parts.pack.purchasedGroup = layout->Node(v, "packPurchased");
    parts.pack.shade = layout->Node(v, "packShade");
    parts.hardText = layout->Get<engine::ui::Text>(v, "hardText");
    parts.softText = layout->Get<engine::ui::Text>(v, "softText");
    parts.closeButton = layout->Get<engine::ui::Button>(v, "close");
    auto& screen = layout->Root().AddComponent<UiOfferScreen>(std::move(parts));
    layout->Root().SetActive(false);
    return &screen;
}

void UiOfferScreen::Start() {
    UiScreen::Start();
    if (_parts.closeButton) _parts.closeButton->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

void UiOfferScreen::OnDestroy() {
    // Dropped before the base class cleans up, since the handlers capture this screen and its
    // views.
    _wiring.Dispose();
    UiScreen::OnDestroy();
}

// The list is the full set of owned boosts, not an addition: a boost missing from it goes back to
// its price and becomes pressable.
void UiOfferScreen::UpdateBoosterOffers(const std::vector<EBoost>& boosts) {
    for (const auto& view : _parts.boosts)
        view->SetPurchasedState(std::find(boosts.begin(), boosts.end(), view->BoostType()) != boosts.end());
}

void UiOfferScreen::SetNoAdsBought() {
    if (_parts.noAds) _parts.noAds->SetPurchasedState(true);
}

// The screen keeps ownership; the pointers are good only as long as it lives.
std::vector<IUiOfferButtonView*> UiOfferScreen::BoostOfferViews() {
    std::vector<IUiOfferButtonView*> views;
    for (const auto& view : _parts.boosts) views.push_back(view.get());
    return views;
}

IUiCcyOfferView* UiOfferScreen::AddHardCurrencyItem(const CcyOfferData& data, int index) {
    return _hard.AddItem(data, index);
}

IUiCcyOfferView* UiOfferScreen::AddSoftCurrencyItem(const CcyOfferData& data, int index) {
    return _soft.AddItem(data, index);
}

void UiOfferScreen::ClearCurrencyItems() {
    _hard.Clear();
    _soft.Clear();
}

void UiOfferScreen::SetSoftCcyValue(std::int64_t amount) {
    if (_parts.softText) _parts.softText->SetText(std::to_string(amount));
}

void UiOfferScreen::SetHardCcyValue(int amount) {
    if (_parts.hardText) _parts.hardText->SetText(std::to_string(amount));
}

// Ends what the press began. After a failure the button can be pressed again; after a success it
// stays locked, and the purchased look comes from UpdateBoosterOffers. A boost without a button is
// ignored.
void UiOfferScreen::SetBoosterHandlingComplete(EBoost boost, bool success) {
    for (const auto& view : _parts.boosts) {
        if (view->BoostType() != boost) continue;
        view->SetHandlingFadeState(false);
        view->SetButtonInteractable(!success);
        return;
    }
}

// The same ending for no-ads, where SetNoAdsBought supplies the purchased look.
void UiOfferScreen::SetNoAdsHandlingComplete(bool success) {
    if (!_parts.noAds) return;
    _parts.noAds->SetHandlingFadeState(false);
    _parts.noAds->SetButtonInteractable(!success);
}

// Changes the shade alone; the pack button stays as pressable as it was.
void UiOfferScreen::SetOfferHandlingState(bool state) {
    SetActive(_parts.pack.shade, state);
}

}  // namespace game
