/*
 * Connects the store service, the player's profile and the configured offers to one screen.
 * Initialize makes the lasting subscriptions, and Fill rebuilds the offers whenever the store
 * state changes. A press marks its product as being handled and goes through Request; the end
 * arrives either at once, when the purchase is refused, or later as a complete or failed event,
 * and both ways meet in StopHandling. _handlingCurrencyProducts links a pending product to its
 * tile, while _items holds the press subscriptions of the current tiles and is emptied on each
 * refill.
 */
#include "ui/store/UiOfferShopController.h"

#include "core/config/IIapConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/core/Log.h"
#include "engine/text/text_format.h"
#include "services/IAdsManager.h"
#include "services/IIapFacade.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/IHudView.h"
#include "ui/screens/IUiScreen.h"
#include "ui/store/IUiOfferScreen.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

// A missing flag counts as off, so callers need not test it first.
bool IsOn(const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& flag) {
    return flag && flag->Value();
}

}  // namespace

// The base class is initialised before _d, so navigator and scheduler are read while deps is still
// whole; the move comes after.
UiOfferShopController::UiOfferShopController(Deps deps)
    : UiControllerBase(deps.navigator, deps.scheduler), _d(std::move(deps)) {}

IUiScreen& UiOfferShopController::Screen() {
    // Without a view there is no reference to return, hence the throw. OpenHandler checks the view
    // before it goes on.
    if (!_d.view) throw std::logic_error("the store has no screen");
    return _d.view->View();
}

std::string UiOfferShopController::ConfiguredPrice(EIapProduct product) const {
    // Without a price config the price is 0 and is still formatted, so the label is not left
    // blank.
    const float price = _d.iapConfig ? _d.iapConfig->GetPrice(product) : 0.0f;
    return engine::ToText(price, "0.00$");
}

bool UiOfferShopController::IsNoAdsOwned() const {
    return _d.profile && _d.profile->Offer && IsOn(_d.profile->Offer->NoAdsProduct);
}

bool UiOfferShopController::IsPackOwned() const {
    return _d.profile && _d.profile->Offer && IsOn(_d.profile->Offer->CyberOfferProduct);
}

void UiOfferShopController::Initialize() {
    // Runs before the early return so that the button is also switched off when purchases are
    // disabled.
    if (_d.hud) _d.hud->SetOfferShopButtonActive(_d.featureFlags.WithIAP);
    if (!_d.featureFlags.WithIAP || !_d.iap) return;
    // The state may be delivered inside Subscribe itself, so Fill can run before the lines below.
    // Any state other than Success fills the screen with configured values, and a later Success
    // replaces them.
    _d.iap->IsInitialized()
        .Subscribe([this](EStoreState state) { Fill(state == EStoreState::Success); })
        .AddTo(LifetimeDisposables);
    if (_d.view) {
        _d.view->View().OnClose().Subscribe([this] { CloseHandler(); }).AddTo(LifetimeDisposables);
        _d.view->OnBuyBoostOffer()
            .Subscribe([this](const std::pair<EBoost, EIapProduct>& offer) {
                if (!_d.offers.OfferBoostProduct.count(offer.second)) {
                    engine::Log::Error("Can't found boost with type {}", engine::EnumName(EBoost::None));
                    return;
                }
                Request(offer.second);
            })
            .AddTo(LifetimeDisposables);
        _d.view->OnBuyNoAds().Subscribe([this] { Request(EIapProduct::NoAds); }).AddTo(LifetimeDisposables);
        _d.view->OnOfferBuy()
            .Subscribe([this](EIapProduct product) {
                const auto& packs = _d.offers.CyberPackOfferProducts;
                if (std::find(packs.begin(), packs.end(), product) == packs.end()) return;
                // Set before the request, because a refused purchase calls StopHandling within
                // Request and clears this state again. In the reverse order the pack would stay in
                // its handling state after a refusal.
                _d.view->SetOfferHandlingState(true);
                Request(product);
            })
            .AddTo(LifetimeDisposables);
    }
    if (_d.hud) _d.hud->OnOfferShopOpen().Subscribe([this] { OpenHandler(); }).AddTo(LifetimeDisposables);
    // No interstitial-complete event reaches the interface yet: the end of a full-screen ad stands in.
    if (_d.featureFlags.NoAdsOffer && _d.ads && _d.hud) {
        // Shared so that the value lasts from one callback to the next. Playing states false,
        // true, false count as an ended ad at the third value only; the first false does not,
        // since nothing was playing before it.
        auto wasPlaying = std::make_shared<bool>(false);
        _d.ads->IsPlaying()
            .Subscribe([this, wasPlaying](bool playing) {
                const bool ended = *wasPlaying && !playing;
                *wasPlaying = playing;
                if (!ended || IsNoAdsOwned()) return;
                // Looked up at the end of each ad, so a config that the manager receives later is
                // still found. A config passed in directly wins, and with neither source the
                // button is not shown.
                std::shared_ptr<RemoteConfig> remote = _d.remoteConfig;
                if (!remote && _d.remoteManager) remote = _d.remoteManager->GetRemoteConfig();
                if (remote && remote->IsNoAdOfferActive) _d.hud->SetNoAdOfferButtonActive(true);
            })
            .AddTo(LifetimeDisposables);
    }
    _d.iap->OnPurchaseComplete()
        .Subscribe([this](const IapPurchaseResult& r) { StopHandling(r.bundle, true); })
        .AddTo(LifetimeDisposables);
    _d.iap->OnPurchaseFailed()
        .Subscribe([this](const IapPurchaseResult& r) { StopHandling(r.bundle, false); })
        .AddTo(LifetimeDisposables);
    // Purchases are already wired at this point; only the wallets and owned products need both a
    // profile and a view.
    if (!_d.profile || !_d.view) return;
    _d.profile->SoftCurrency.Subscribe([this](std::int64_t v) { _d.view->SetSoftCcyValue(v); })
        .AddTo(LifetimeDisposables);
    _d.profile->HardCurrency.Subscribe([this](int v) { _d.view->SetHardCcyValue(v); }).AddTo(LifetimeDisposables);
    if (auto offer = _d.profile->Offer) {
        // Reports additions only; boosts owned earlier are shown by Fill. The captured offer
        // pointer keeps the list alive as long as the subscription.
        if (offer->Boosts)
            offer->Boosts->ObserveAdd()
                .Subscribe([this, offer](const auto&) { _d.view->UpdateBoosterOffers(offer->Boosts->Items()); })
                .AddTo(LifetimeDisposables);
        if (offer->NoAdsProduct)
            offer->NoAdsProduct
                ->Subscribe([this](bool owned) {
                    if (!owned) return;
                    _d.view->SetNoAdsBought();
                    if (_d.hud) _d.hud->SetNoAdOfferButtonActive(false);
                })
                .AddTo(LifetimeDisposables);
    }
}

void UiOfferShopController::Fill(bool success) {
    if (!_d.view) return;
    // The press callbacks and the map hold raw item pointers, so both are emptied before the view
    // clears its items. A request still running then finds no entry when it ends, which
    // StopHandling allows for.
    _items.Clear();
    _handlingCurrencyProducts.clear();
    _d.view->ClearCurrencyItems();
    int soft = 0;
    int hard = 0;
    for (const CurrencyOfferConfig& entry : _d.offers.Offers) {
        CcyOfferData data;
        data.Price = success ? _d.iap->GetLocalizedPriceString(entry.Product) : ConfiguredPrice(entry.Product);
        data.Reward = success ? _d.iap->GetPayoutQuantity(entry.Product) : entry.Reward;
        data.Icon = entry.Icon;
        data.IsSoft = entry.IsSoft;
        // Each grid has its own counter: offers soft, hard, soft get indexes 0, 0 and 1. The
        // counter moves on even if the view returns null.
        IUiCcyOfferView* item =
            entry.IsSoft ? _d.view->AddSoftCurrencyItem(data, soft++) : _d.view->AddHardCurrencyItem(data, hard++);
        if (!item) continue;
        const EIapProduct product = entry.Product;
        item->OnBuy()
            .Subscribe([this, product, item] {
                // The entry must exist before Request, which may end at once and look it up to
                // restore the tile.
                _handlingCurrencyProducts[product] = item;
                item->SetHandlingFadeState(true);
                item->SetButtonInteractable(false);
                Request(product);
            })
            .AddTo(_items);
    }
    for (IUiOfferButtonView* boost : _d.view->BoostOfferViews())
        boost->SetPriceText(success ? _d.iap->GetLocalizedPriceString(boost->Product())
                                    : ConfiguredPrice(boost->Product()));
    // Stays empty without a profile, and the view is still updated with that empty list.
    std::vector<EBoost> owned;
    if (_d.profile && _d.profile->Offer && _d.profile->Offer->Boosts) owned = _d.profile->Offer->Boosts->Items();
    _d.view->UpdateBoosterOffers(owned);
    if (IsNoAdsOwned()) {
        _d.view->SetNoAdsBought();
    } else if (IUiOfferButtonView* noAds = _d.view->NoAdsView()) {
        noAds->SetPriceText(success ? _d.iap->GetLocalizedPriceString(EIapProduct::NoAds)
                                    : ConfiguredPrice(EIapProduct::NoAds));
    }
    // Sets the price alone; whether the pack is visible is decided by RefreshPack.
    const EIapProduct pack = _d.view->OfferProductType();
    _d.view->SetOfferPrice(success ? _d.iap->GetLocalizedPriceString(pack) : ConfiguredPrice(pack));
}

void UiOfferShopController::OpenHandler() {
    if (!_d.view) return;
    UiControllerBase::OpenHandler();
    if (_d.logStoreShow) _d.logStoreShow("manual");
    RefreshPack();
}

// Shows the pack if it is among the configured packs and not yet owned. Needs a view, which both
// callers have checked.
void UiOfferShopController::RefreshPack() {
    const EIapProduct pack = _d.view->OfferProductType();
    const auto& packs = _d.offers.CyberPackOfferProducts;
    _d.view->SetOfferActive(std::find(packs.begin(), packs.end(), pack) != packs.end() && !IsPackOwned());
}

void UiOfferShopController::Request(EIapProduct product) {
    // A false return counts as a failed purchase and ends the handling here. After true, the end
    // is left to the purchase events.
    if (!_d.iap || !_d.iap->BuyProduct(product, placement)) StopHandling(product, false);
}

void UiOfferShopController::StopHandling(const std::string& bundle, bool success) {
    if (!_d.iapConfig) return;
    // The events name a store bundle, so it is mapped to a product first. Catching here keeps a
    // failed mapping from escaping into the purchase event.
    try {
        StopHandling(_d.iapConfig->BundleToId(bundle), success);
    } catch (const std::exception& e) {
        engine::Log::Error("[UiOfferShopController] {}", e.what());
    }
}

// Accepts products that have no pending tile: boosts, no-ads and the pack are not in the map and
// are released through the view below.
void UiOfferShopController::StopHandling(EIapProduct product, bool success) {
    if (auto it = _handlingCurrencyProducts.find(product); it != _handlingCurrencyProducts.end()) {
        it->second->SetHandlingFadeState(false);
        it->second->SetButtonInteractable(true);
        _handlingCurrencyProducts.erase(it);
    }
    if (!_d.view) return;
    if (auto it = _d.offers.OfferBoostProduct.find(product); it != _d.offers.OfferBoostProduct.end())
        _d.view->SetBoosterHandlingComplete(it->second, success);
    if (product == EIapProduct::ShopCyberOffer) {
        _d.view->SetOfferHandlingState(false);
        // After a successful purchase this hides the pack if the profile already marks it as
        // owned; after a failure it stays on offer.
        RefreshPack();
    } else if (product == EIapProduct::NoAds) {
        _d.view->SetNoAdsHandlingComplete(success);
    }
}

}  // namespace game
