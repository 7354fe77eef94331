/*
 * Runs the skin shop: when the screen loads it makes an item for each configured skin, then
 * redraws the items from the profile whenever the used skin, a purchase or a visit to the shop
 * calls for it. Buying and wearing go through the game controller and come back as profile events,
 * while a preview only dresses the hero and moves the preview mark. Ownership is not stored here;
 * RefreshAll works it out each time.
 */
#include "ui/shop/UiShopController.h"

#include "core/config/EBuilding.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/TryFound.h"
#include "engine/rx/FrameScheduler.h"
#include "farm/buildings/Buildings.h"
#include "hero/facade/IHeroSkins.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiScreen.h"
#include "ui/shop/IUiShopScreen.h"
#include "ui/shop/IUiSkinView.h"

#include <algorithm>
#include <utility>

namespace game {

using engine::di::TryFound;

namespace {

SkinsConfig SkinsOf(engine::di::Resolver& r) {
    auto skins = TryFound<SkinsConfig>(r);
    return skins ? *skins : SkinsConfig{};
}

}  // namespace

UiShopController::UiShopController(engine::di::Resolver& r)
    : UiShopController(Deps{TryFound<IUiShopScreen>(r), TryFound<IHeroSkins>(r), TryFound<IGameController>(r),
                            TryFound<GameProfile>(r), SkinsOf(r), TryFound<Buildings>(r), TryFound<IUiNavigator>(r),
                            r.TryResolve<engine::rx::FrameScheduler>()}) {}

// The base is initialised before _d, so the navigator and scheduler are read before deps is moved
// from.
UiShopController::UiShopController(Deps deps) : UiControllerBase(deps.navigator, deps.scheduler), _d(std::move(deps)) {
    // The shop screen is a framework screen too.
    _screen = dynamic_cast<IUiScreen*>(_d.screen.get());
}

// The hero is not required: without it previews still mark the item but dress nobody.
bool UiShopController::HasShop() const {
    return _screen && _d.gameController && _d.profile && _d.buildings && _d.navigator;
}

IUiScreen& UiShopController::Screen() {
    // Needs a screen that passed the cast in the constructor, so HasShop must be true first.
    return *_screen;
}

void UiShopController::Initialize() {
    // A scene without the shop (a tool or test scene) has nothing to run.
    if (!HasShop()) return;
    _d.screen->OnLoaded().Subscribe([this] { BuildItems(); }).AddTo(LifetimeDisposables);
    // Until BuildItems has run, _items is empty and a refresh changes no item.
    _d.profile->UsedSkin.Subscribe([this](ESkin used) { RefreshAll(used); }).AddTo(LifetimeDisposables);
    _d.profile->Shop->SkinPurchasedEvent->Subscribe([this](ESkin) { RefreshAll(_d.profile->UsedSkin.Value()); })
        .AddTo(LifetimeDisposables);
    _d.buildings->Active
        .Subscribe([this](EBuilding building) {
            if (building != EBuilding::Shop || _d.gameController->IsBuildingLocked(EBuilding::Shop)) return;
            const ESkin used = _d.profile->UsedSkin.Value();
            RefreshAll(used);
            // Items are stored in the order they were added to the strip, so i serves as the strip
            // index.
            for (std::size_t i = 0; i < _items.size(); ++i)
                if (_items[i]->Skin() == used) _d.screen->CenterOn(static_cast<int>(i));
        })
        .AddTo(LifetimeDisposables);
    // Leaving the shop ends any preview.
    _screen->OnClose()
        .Subscribe([this] {
            if (_d.hero) _d.hero->SetUsedSkin();
        })
        .AddTo(LifetimeDisposables);
}

void UiShopController::BuildItems() {
    std::vector<std::pair<ESkin, SkinConfig>> entries(_d.skins.SkinConfigs.begin(), _d.skins.SkinConfigs.end());
    // Sorted by Order; skins with equal Order keep the order in which the config lists them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second.Order < b.second.Order; });
    for (const auto& [skin, config] : entries) {
        SkinData data;
        data.Price = config.Price;
        data.Icon = config.Icon;
        IUiSkinView* item = _d.screen->AddSkin(skin, data);
        if (!item) continue;
        _items.push_back(item);
        // A copy for the handlers, which outlive this loop and its entries.
        const ESkin s = skin;
        item->OnBuy().Subscribe([this, s] { Buy(s); }).AddTo(LifetimeDisposables);
        item->OnIconTap().Subscribe([this, s] { Preview(s); }).AddTo(LifetimeDisposables);
        item->OnSelect().Subscribe([this, s] { Take(s); }).AddTo(LifetimeDisposables);
    }
    // The items were made without a state, so this gives them their first one.
    RefreshAll(_d.profile->UsedSkin.Value());
}

int UiShopController::Price(ESkin skin) const {
    auto found = _d.skins.SkinConfigs.find(skin);
    return found == _d.skins.SkinConfigs.end() ? 0 : found->second.Price;
}

// State and preview mark are set separately. With A worn, B owned and C not owned, previewing C
// gives A Selected, B Bought and C None with the mark. A balance equal to the price is enough for
// the buy button.
void UiShopController::RefreshAll(ESkin preview) {
    const ESkin used = _d.profile->UsedSkin.Value();
    const int hard = _d.profile->HardCurrency.Value();
    for (IUiSkinView* item : _items) {
        const ESkin skin = item->Skin();
        EShopItemState state = EShopItemState::None;
        if (_d.profile->Shop->IsSkinPurchased(skin))
            state = skin == used ? EShopItemState::Selected : EShopItemState::Bought;
        item->SetBuyButtonActive(hard >= Price(skin));
        item->SetState(state);
        item->SetPreviewState(preview == skin);
    }
}

void UiShopController::Buy(ESkin skin) {
    // Spent without saving: the purchase saves at once.
    if (_d.gameController->TrySpendHardCcy(Price(skin), false)) _d.gameController->PurchaseSkin(skin);
}

void UiShopController::Preview(ESkin skin) {
    if (_d.hero) _d.hero->SetSkin(skin);
    RefreshAll(skin);
}

void UiShopController::Take(ESkin skin) {
    // No refresh here: a change of UsedSkin reaches RefreshAll through the subscription in
    // Initialize.
    _d.gameController->SetUsedSkin(skin);
}

}  // namespace game
