/*
 * Takes a pack offer from level load to an open popup in three steps: LevelLoaded picks the
 * product, Register wires the buy press and starts the delay, and OpenOffer fills in the prices
 * and opens the screen. Subscriptions have two lifetimes: those in _levelDisposables end with the
 * next level load, the others last as long as the controller.
 */
#include "ui/store/UiPopupOfferController.h"

#include "core/config/IIapConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "engine/core/Log.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/text/text_format.h"
#include "services/IIapFacade.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiScreen.h"

#include <algorithm>
#include <stdexcept>

namespace game {

UiPopupOfferController::UiPopupOfferController(Deps deps)
    : UiControllerBase(deps.navigator, deps.scheduler), _d(std::move(deps)) {}

IUiScreen& UiPopupOfferController::Screen() {
    if (!_d.view) throw std::logic_error("the pack offer has no popup");
    return _d.view->View();
}

// A missing profile, offer or flag reads as not owned.
bool UiPopupOfferController::IsPackOwned() const {
    return _d.profile && _d.profile->Offer && _d.profile->Offer->CyberOfferProduct &&
           _d.profile->Offer->CyberOfferProduct->Value();
}

void UiPopupOfferController::Initialize() {
    // The methods below use the store and the view without testing them; they are reached from
    // subscriptions made after this check.
    if (!_d.featureFlags.WithIAP || !_d.iap || !_d.view) return;
    _d.view->View().OnClose().Subscribe([this] { CloseHandler(); }).AddTo(LifetimeDisposables);
    if (_d.level) _d.level->OnLoadingComplete().Subscribe([this] { LevelLoaded(); }).AddTo(LifetimeDisposables);
    if (_d.profile && _d.profile->Offer && _d.profile->Offer->CyberOfferProduct)
        _d.profile->Offer->CyberOfferProduct
            ->Subscribe([this](bool owned) {
                // Ownership can also change while another screen is open, so nothing is closed
                // unless the popup is the current one.
                if (!owned || !_navigator || _navigator->Screen().Value() != EScreen::PopupOffer) return;
                _d.view->SetOfferHandlingState(false);
                _navigator->Open(EScreen::None);
            })
            .AddTo(LifetimeDisposables);
    _d.iap->OnPurchaseFailed()
        .Subscribe([this](const IapPurchaseResult& r) {
            // Stays None if the bundle cannot be mapped, so the test below fails and the popup is
            // left as it is.
            EIapProduct product = EIapProduct::None;
            try {
                if (_d.iapConfig) product = _d.iapConfig->BundleToId(r.bundle);
            } catch (const std::exception& e) {
                engine::Log::Error("[UiPopupOfferController] {}", e.what());
            }
            if (product == EIapProduct::PopupCyberOffer || product == EIapProduct::PopupDiscountCyberOffer)
                _d.view->SetOfferHandlingState(false);
        })
        .AddTo(LifetimeDisposables);
}

void UiPopupOfferController::Dispose() {
    _levelDisposables.Dispose();
    UiControllerBase::Dispose();
}

void UiPopupOfferController::LevelLoaded() {
    // Comes before the early returns so that a level without an offer also cancels the previous
    // one. Clear, unlike Dispose, leaves the container usable for the next Register.
    _levelDisposables.Clear();
    if (!_d.profile) return;
    EIapProduct product = EIapProduct::None;
    if (!_d.offers.IsLevelHasPopup(_d.profile->LevelNumber.Value(), product)) return;
    const auto& packs = _d.offers.CyberPackOfferProducts;
    if (std::find(packs.begin(), packs.end(), product) == packs.end() || IsPackOwned()) return;
    // The wait for the store outlives the level it began on.
    auto done = std::make_shared<bool>(false);
    engine::rx::Disposable wait = _d.iap->IsInitialized().Subscribe([this, product, done](EStoreState state) {
        if (*done || state != EStoreState::Success) return;
        *done = true;
        Register(product);
    });
    if (*done)
        wait.Dispose();
    else
        LifetimeDisposables.Add(std::move(wait));
}

void UiPopupOfferController::Register(EIapProduct product) {
    _d.view->OnBuy()
        .Subscribe([this, product] {
            _d.view->SetOfferHandlingState(true);
            if (!_d.iap->BuyProduct(product, placement)) _d.view->SetOfferHandlingState(false);
        })
        .AddTo(_levelDisposables);
    if (_d.scheduler)
        _d.scheduler->Timer(_d.offers.PopupOpenDelay)
            .Subscribe([this, product] { OpenOffer(product); })
            .AddTo(_levelDisposables);
    else
        OpenOffer(product);
}

void UiPopupOfferController::OpenOffer(EIapProduct product) {
    // Read again after the delay, so the prices match the store's state at opening.
    const bool ready = _d.iap->IsInitialized().Value() == EStoreState::Success;
    const float configured = _d.iapConfig ? _d.iapConfig->GetPrice(product) : 0.0f;
    const std::string current = ready ? _d.iap->GetLocalizedPriceString(product) : engine::ToText(configured, "0.00$");
    const double base = ready ? _d.iap->GetLocalizedPrice(product) : static_cast<double>(configured);
    // A price of 2.5 gives 5 as the full price, a bare number without the currency sign.
    const std::string full = engine::Format("{0}", base * 2.0);
    _d.view->SetDiscountActive(product == EIapProduct::PopupDiscountCyberOffer);
    _d.view->SetFullPriceString(full);
    _d.view->SetCurrentPriceString(current);
    _onOfferShow.OnNext(product);
    OpenHandler();
}

}  // namespace game
