/*
 * Runs the popup offered at a booster pick-up. Setup waits for the feature flag and the remote
 * configuration, then connects the spawned booster, the popup's buttons and the ad reward.
 * Interacting with the booster opens the popup; a free take, a gem purchase or a completed ad each
 * apply the boost and then close it. The open flag ties these paths together: takes and rewards
 * are ignored while it is false.
 */
#include "ui/screens/UiBoostController.h"

#include "services/EFirstInter.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Log.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/IAdsManager.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiBoostScreen.h"
#include "ui/screens/IUiScreen.h"

#include <stdexcept>

namespace game {

UiBoostController::UiBoostController(Deps deps)
    : UiControllerBase(deps.navigator, deps.scheduler), _d(std::move(deps)) {
    // Later code reads the configuration without a null check, so a default one takes the place of
    // a missing one.
    if (!_d.remoteConfig) _d.remoteConfig = std::make_shared<RemoteConfig>();
}

IUiScreen& UiBoostController::Screen() {
    if (!_d.screen) throw std::logic_error("the booster popup has no screen");
    return _d.screen->View();
}

void UiBoostController::Initialize() {
    if (!_d.featureFlags.WithBoosterSystem) return;
    // With no remote manager there is nothing to wait for, and the mode is read at once. Otherwise
    // it is read only when the configuration reports ready.
    if (!_d.remoteManager) {
        if (_d.remoteConfig->BoosteSystemMode != EBoostMode::Disabled) SetUp();
        return;
    }
    _d.remoteManager->OnConfigReady()
        .Subscribe([this] {
            if (_d.remoteConfig->BoosteSystemMode != EBoostMode::Disabled) SetUp();
        })
        .AddTo(LifetimeDisposables);
}

void UiBoostController::SetUp() {
    // The ready signal may arrive again; a second run would subscribe every handler twice.
    if (_setUp) return;
    _setUp = true;
    if (IBoosterFacade* booster = _d.spawner ? _d.spawner->Booster() : nullptr) {
        booster->OnInteract().Subscribe([this](IBoosterFacade* b) { Open(b->Type()); }).AddTo(LifetimeDisposables);
        booster->OnBlur()
            .Subscribe([this] {
                if (_isOpen) Close(true);
            })
            .AddTo(LifetimeDisposables);
    }
    if (_d.screen) {
        _d.screen->OnTake().Subscribe([this] { TakeFree(); }).AddTo(LifetimeDisposables);
        _d.screen->OnAds().Subscribe([this] { AskForAd(); }).AddTo(LifetimeDisposables);
        _d.screen->OnBuy().Subscribe([this] { TakeForGems(); }).AddTo(LifetimeDisposables);
        _d.screen->View().OnClose().Subscribe([this] { Close(true); }).AddTo(LifetimeDisposables);
    }
    if (_d.ads)
        _d.ads->RewardCompleted(EAdsPlacement::Boost)
            .Subscribe([this] {
                // The reward arrives some time after the ad was asked for, and the popup may have
                // closed meanwhile.
                if (!_isOpen) return;
                Take();
                _type = EBoost::None;
                Close(false);
            })
            .AddTo(LifetimeDisposables);
    // The one level on which the boost is free: 2 in FromSecondLevel mode, otherwise 1.
    _firstSpawnLevel = _d.remoteConfig->BoosteSystemMode == EBoostMode::FromSecondLevel ? 2 : 1;
}

bool UiBoostController::IsFree() const {
    // _firstSpawnLevel is not chosen until SetUp has run.
    if (!_setUp) return false;
    auto profile = _d.profileManager ? _d.profileManager->GetGameProfile() : nullptr;
    return profile && profile->LevelNumber.Value() == _firstSpawnLevel;
}

void UiBoostController::Open(EBoost type) {
    if (!_setUp) return;
    _type = type;
    _isOpen = true;
    // Without a screen or a navigator there is nothing to fill in. The popup still counts as open,
    // so the take methods go on working.
    if (!_d.screen || !_navigator) {
        if (_navigator) _navigator->Open(EScreen::Boost);
        return;
    }
    try {
        const BoostData& data = _d.boostsConfig.GetBoostData(type);
        _d.screen->SetBoosterIcon(data.InteractIcon);
        _d.screen->SetBoosterName(data.Name);
    } catch (const std::exception& e) {
        // If the lookup throws, the name is blanked and the icon stays as it was; the popup still
        // opens, with its price and buttons set.
        engine::Log::Error("Booster popup: {}", e.what());
        _d.screen->SetBoosterName("");
    }
    _d.screen->SetPrice(Price());
    _d.screen->SetFreeState(IsFree());
    IsOpenDelay = false;  // a new pick-up opens at once
    auto profile = _d.profileManager ? _d.profileManager->GetGameProfile() : nullptr;
    // A balance equal to the price is enough. Without a profile the button is inactive.
    _d.screen->SetBuyButtonActive(profile && profile->HardCurrency.Value() >= Price());
    OpenHandler();
}

void UiBoostController::Close(bool cancelled) {
    auto profile = _d.profileManager ? _d.profileManager->GetGameProfile() : nullptr;
    // The profile, its offer and the product may each be null; a missing one counts as not bought.
    const bool noAds =
        profile && profile->Offer && profile->Offer->NoAdsProduct && profile->Offer->NoAdsProduct->Value();
    if (_d.remoteConfig->FirstInterType == EFirstInter::ByEvents && cancelled && !noAds && _d.ads)
        _d.ads->ShowInterstitialVideo();
    // The flag is cleared before CloseHandler because hiding the screen fires OnClose, which calls
    // this method again. That inner call sees wasOpen as false and does not close a second time.
    const bool wasOpen = _isOpen;
    _isOpen = false;
    if (!_navigator) return;
    if (_d.screen) {
        // The framework's close, once per open popup (its own hiding calls back here).
        if (wasOpen) CloseHandler();
    } else if (_navigator->Screen().Value() == EScreen::Boost) {
        _navigator->Open(EScreen::None);
    }
}

// The free state is checked again at the press and does not rely on what the popup showed. Returns
// false when nothing was taken.
bool UiBoostController::TakeFree() {
    if (!_isOpen || !IsFree()) return false;
    Take();
    Close(false);
    return true;
}

bool UiBoostController::TakeForGems() {
    // The spending comes last in the condition, so a closed popup costs no gems, and a failed
    // payment leaves the popup open.
    if (!_isOpen || !_d.gameController || !_d.gameController->TrySpendHardCcy(Price(), true)) return false;
    Take();
    Close(false);
    return true;
}

void UiBoostController::AskForAd() {
    // Only asks for the ad; the boost is given by the RewardCompleted handler from SetUp.
    if (_isOpen && _d.ads) _d.ads->ShowRewardedVideo(EAdsPlacement::Boost);
}

// Uses the _type stored by Open, so it must run before that is reset to None. The pick-up is taken
// before its boost is applied, and either step is skipped if its service is absent.
void UiBoostController::Take() {
    if (IBoosterFacade* booster = _d.spawner ? _d.spawner->Booster() : nullptr) booster->Take();
    if (_d.boostsManager) _d.boostsManager->ApplyBoost(_type, false);
}

}  // namespace game
