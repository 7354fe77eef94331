/*
 * Offers the trolley of the current island while the hero stands at its station. Each finished
 * level load makes Follow drop the old station, reset both flags and listen to the new one, whose
 * hero events then open or close the popup. The free button, the gem purchase and the ad reward
 * all end the same way: Take starts the station, then Close puts the popup away. The taken flag
 * blocks reopening until the next load.
 */
#include "ui/screens/UiTrolleyContorller.h"

#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "services/IAdsManager.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiBoostScreen.h"
#include "ui/screens/IUiScreen.h"
#include "ui/widgets/NetButtonBase.h"
#include "world/hub/IIslandProxy.h"
#include "world/hub/ITrolleyBuilding.h"

#include <stdexcept>

namespace game {

// The base is initialised first, so it reads navigator and scheduler before deps is moved into _d.
UiTrolleyContorller::UiTrolleyContorller(Deps deps)
    : UiControllerBase(deps.navigator, deps.scheduler), _d(std::move(deps)) {}

IUiScreen& UiTrolleyContorller::Screen() {
    if (!_d.screen) throw std::logic_error("the trolley popup has no screen");
    return _d.screen->View();
}

void UiTrolleyContorller::Initialize() {
    if (_d.gcLevel) _d.gcLevel->OnLoadingComplete().Subscribe([this] { Follow(); }).AddTo(LifetimeDisposables);
    if (_d.screen) {
        _d.screen->OnTake().Subscribe([this] { TakeFree(); }).AddTo(LifetimeDisposables);
        _d.screen->OnAds().Subscribe([this] { AskForAd(); }).AddTo(LifetimeDisposables);
        _d.screen->OnBuy().Subscribe([this] { TakeForGems(); }).AddTo(LifetimeDisposables);
        _d.screen->View().OnClose().Subscribe([this] { Close(); }).AddTo(LifetimeDisposables);
    }
    // The reward arrives some time after AskForAd; if the popup has closed by then, the callback
    // returns and the trolley is not started.
    if (_d.ads)
        _d.ads->RewardCompleted(EAdsPlacement::Trolley)
            .Subscribe([this] {
                if (!_isOpen) return;
                Take(false);
                Close();
            })
            .AddTo(LifetimeDisposables);
}

void UiTrolleyContorller::Dispose() {
    _openDisposables.Dispose();
    _stationDisposables.Dispose();
    UiControllerBase::Dispose();
}

void UiTrolleyContorller::Follow() {
    // Cleared, not disposed, because both composites are filled again for the new station.
    // Dropping the old station's subscription first keeps its hero events from reaching this
    // controller once _station points elsewhere.
    _stationDisposables.Clear();
    _openDisposables.Clear();
    _isActivated = false;
    _isOpen = false;
    _station = _d.islandProxy ? _d.islandProxy->TrolleyBuilding() : nullptr;
    if (_station == nullptr) return;
    _station->OnHeroInteract().Subscribe([this](bool inside) { HeroInteract(inside); }).AddTo(_stationDisposables);
}

void UiTrolleyContorller::HeroInteract(bool inside) {
    if (!inside) {
        Close();
        return;
    }
    if (_isActivated || _isOpen) return;
    const bool free = IsFree();
    if (_d.screen) {
        _d.screen->SetPrice(Price());
        _d.screen->SetFreeState(free);
    }
    // Set before the navigator check, so that without a navigator the offer still counts as open
    // and can be taken.
    _isOpen = true;
    if (!_navigator) return;
    if (_d.screen) {
        IsOpenDelay = false;  // the station's zone opens it at once
        OpenHandler();
    } else {
        _navigator->Open(EScreen::Trolley);
    }
    // A free trolley needs neither the ad button's state nor the gem check, and without a screen
    // there is nothing to update.
    if (free || !_d.screen) return;
    if (_d.ads)
        _d.ads->IsRewardedLoaded()
            .Subscribe([this] {
                if (AdsButton* button = _d.screen->AdButton())
                    button->SetAdAvailability(_d.ads->IsRewardedAdAvailable(EAdsPlacement::Trolley));
            })
            .AddTo(_openDisposables);
    auto profile = _d.profileManager ? _d.profileManager->GetGameProfile() : nullptr;
    // Having exactly the price is enough: at a price of 50, 49 gems leave the button off and 50
    // turn it on. The balance is read once per opening.
    _d.screen->SetBuyButtonActive(profile && profile->HardCurrency.Value() >= Price());
}

// With PaidLevelFrom at 5, level 4 is free, while level 5 needs both the WithIAP flag and the
// owned product. Without a profile the answer is false.
bool UiTrolleyContorller::IsFree() const {
    auto profile = _d.profileManager ? _d.profileManager->GetGameProfile() : nullptr;
    if (!profile) return false;
    if (profile->LevelNumber.Value() < _d.trolleyConfig.PaidLevelFrom) return true;
    const auto& offer = profile->Offer;
    return _d.featureFlags.WithIAP && offer && offer->FreeTrolleyProduct && offer->FreeTrolleyProduct->Value();
}

// Harmless when nothing is open. _isOpen drops before CloseHandler, so a close event raised by the
// screen meanwhile returns early. Without a screen, the navigator is reset only if it still shows
// the trolley, which leaves another screen alone.
void UiTrolleyContorller::Close() {
    _openDisposables.Clear();
    if (!_isOpen) return;
    _isOpen = false;
    if (!_navigator) return;
    if (_d.screen)
        CloseHandler();
    else if (_navigator->Screen().Value() == EScreen::Trolley)
        _navigator->Open(EScreen::None);
}

bool UiTrolleyContorller::TakeFree() {
    if (!_isOpen || !IsFree()) return false;
    Take(true);
    Close();
    return true;
}

bool UiTrolleyContorller::TakeForGems() {
    // Spending comes last in the condition, so a closed popup never costs gems.
    if (!_isOpen || !_d.gameController || !_d.gameController->TrySpendHardCcy(Price(), true)) return false;
    Take(false);
    Close();
    return true;
}

void UiTrolleyContorller::AskForAd() {
    if (_isOpen && _d.ads) _d.ads->ShowRewardedVideo(EAdsPlacement::Trolley);
}

// isFree is true only from TakeFree; an ad reward passes false, as a gem purchase does.
void UiTrolleyContorller::Take(bool isFree) {
    if (_station) {
        _station->SetActive(true);
        _station->BoughtHandler(isFree);
    }
    _isActivated = true;
}

}  // namespace game
