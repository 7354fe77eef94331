/*
 * Feeds the profile's wallets to the counters and turns new stars into rewards. A second star
 * starts a coin flight whose callbacks credit the shares and save; a third opens the gem offer.
 * The offer ends through decline or timeout, a finished ad, or travel. _awardOnTravel is the latch
 * these share: OpenPopup sets it, and the first handler to run clears it, so the later ones pay
 * nothing. Tick drives the timeout.
 */
#include "ui/hud/HudCurrencyController.h"

#include "core/config/EAdsPlacement.h"
#include "core/config/GameplayConfig.h"
#include "core/config/SecondStarReward.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/utils/GameTime.h"
#include "engine/core/Log.h"
#include "services/IAdsManager.h"
#include "ui/hud/IHudCurrencyView.h"
#include "ui/hud/ITripleGemsPopupView.h"

#include <algorithm>
#include <utility>

namespace game {

HudCurrencyController::HudCurrencyController(Collaborators c) : _c(std::move(c)) {
    // Filled in here so that Tick can call the clock without a check.
    if (!_c.deltaTime) _c.deltaTime = [] { return GameTime::DeltaTime(); };
}

void HudCurrencyController::Initialize() {
    // Read before subscribing, so stars the island already has are not rewarded again.
    if (_c.level) _starsShown = _c.level->CurrentLevelStars();
    if (_c.view && _c.profile) {
        auto view = _c.view;
        _c.profile->SoftCurrency.Subscribe([view](std::int64_t v) { view->SetSoftCurrencyAmount(v); })
            .AddTo(_subscriptions);
        _c.profile->HardCurrency.Subscribe([view](int v) { view->SetHardCurrencyAmount(v); }).AddTo(_subscriptions);
    }
    if (_c.level) {
        _c.level->OnStarReceived().Subscribe([this](int stars) { StarHandler(stars); }).AddTo(_subscriptions);
        _c.level->OnTravel().Subscribe([this] { TravelHandler(); }).AddTo(_subscriptions);
        // Each island starts from its own stars, so one revisited with fewer after a three-star
        // island still pays its second star and opens its third-star popup.
        _c.level->OnLoadingComplete()
            .Subscribe([this] { _starsShown = _c.level->CurrentLevelStars(); })
            .AddTo(_subscriptions);
    }
    if (_c.popup) {
        _c.popup->OnAdsClick()
            .Subscribe([this] {
                if (_c.ads) _c.ads->ShowRewardedVideo(EAdsPlacement::TripleGem);
            })
            .AddTo(_subscriptions);
        _c.popup->OnClose().Subscribe([this] { DeclineHandler(); }).AddTo(_subscriptions);
    }
    if (_c.ads) {
        _c.ads->RewardCompleted(EAdsPlacement::TripleGem).Subscribe([this] { AdHandler(); }).AddTo(_subscriptions);
        // A cancelled ad counts as a decline and still pays the plain gems.
        _c.ads->RewardCanceled(EAdsPlacement::TripleGem).Subscribe([this] { DeclineHandler(); }).AddTo(_subscriptions);
    }
}

// The timer is above zero only while an offer is counting down. With a duration of 10 and 4
// seconds left the popup shows 0.4; the clamp keeps the last frame's overshoot from giving a
// negative share.
void HudCurrencyController::Tick() {
    if (_gemTimer <= 0.0f) return;
    _gemTimer -= _c.deltaTime();
    if (_c.popup)
        _c.popup->SetCloseProgress(_gemTimerDuration > 0.0f ? std::max(_gemTimer, 0.0f) / _gemTimerDuration : 0.0f);
    if (_gemTimer <= 0.0f) DeclineHandler();
}

void HudCurrencyController::StarHandler(int stars) {
    // A repeated or lower count pays nothing.
    if (stars > _starsShown) {
        if (stars == 3) {
            OpenPopup();
        } else if (stars == 2 && _c.profile && _c.secondStarReward) {
            // With at most one level in the profile the index is -1, which takes the error branch
            // below instead of reading the table.
            const int index = _c.profile->Levels.size() > 1 ? _c.profile->LevelInWorld() : -1;
            const auto& coins = _c.secondStarReward->Coins;
            if (index < 0 || static_cast<std::size_t>(index) >= coins.size()) {
                engine::Log::Error(
                    "HudCurrency: SecondStarReward.Coins has no entry for island {} ({} entries); nothing paid", index,
                    coins.size());
            } else if (_c.view) {
                // The callbacks hold the profile and manager themselves, not this controller, so
                // coins landing after it is gone are still credited and saved.
                auto profile = _c.profile;
                auto manager = _c.profileManager;
                _c.view->PlaySoftCurrencyReward(
                    kSecondStarCoins, coins[static_cast<std::size_t>(index)],
                    [profile](int share) { profile->SoftCurrency.SetValue(profile->SoftCurrency.Value() + share); },
                    [manager] {
                        if (manager) manager->Save(false);
                    });
            }
        }
    }
    // Stored even when nothing could be paid, so the same star is not tried again.
    _starsShown = stars;
}

// Opens the offer and arms its latch and timer. With an amount of 5 and a multiplier of 3 it shows
// 5 and 15 gems.
void HudCurrencyController::OpenPopup() {
    _awardOnTravel = true;
    const int amount = _c.gameplay ? _c.gameplay->GemsByLevelAmount : 0;
    const int multiplier = _c.gameplay ? _c.gameplay->GemsByLevelMultiplier : 0;
    if (_c.popup) {
        _c.popup->SetReward(amount);
        _c.popup->SetTripleReward(multiplier * amount);
        _c.popup->SetActive(true);
        _c.popup->SetAdButtonActive(_c.ads && _c.ads->IsRewardedAdAvailable(EAdsPlacement::TripleGem));
        _c.popup->SetCloseProgress(1.0f);
    }
    // A timeout of 0 never counts down, as Tick returns at once; the offer then waits for a
    // button, an ad result or travel.
    _gemTimer = _gemTimerDuration = _c.gameplay ? _c.gameplay->GemsByLevelOfferTimeout : 0.0f;
}

// As with the second star, each share is credited as it arrives and the profile is saved once at
// the end.
void HudCurrencyController::PayGems(int amount) {
    if (!_c.view || !_c.profile) return;
    auto profile = _c.profile;
    auto manager = _c.profileManager;
    _c.view->PlayHardCurrencyReward(
        amount, [profile](int share) { profile->HardCurrency.SetValue(profile->HardCurrency.Value() + share); },
        [manager] {
            if (manager) manager->Save(false);
        });
}

void HudCurrencyController::DeclineHandler() {
    if (!_awardOnTravel) return;  // already paid by another way out
    // Cleared before paying, so anything the payment or the closing popup sets off finds the offer
    // already settled.
    _awardOnTravel = false;
    _gemTimer = 0.0f;
    PayGems(_c.gameplay ? _c.gameplay->GemsByLevelAmount : 0);
    if (_c.popup) _c.popup->SetActive(false);
}

// Pays the multiplied amount instead of the plain one, not on top of it: 5 gems times 3 pays 15.
// An offer already settled pays nothing more.
void HudCurrencyController::AdHandler() {
    if (!_awardOnTravel) return;
    _awardOnTravel = false;
    _gemTimer = 0.0f;
    PayGems(_c.gameplay ? _c.gameplay->GemsByLevelAmount * _c.gameplay->GemsByLevelMultiplier : 0);
    if (_c.popup) _c.popup->SetActive(false);
}

void HudCurrencyController::TravelHandler() {
    if (!_awardOnTravel) return;
    _awardOnTravel = false;
    _gemTimer = 0.0f;
    // Credited directly, with no flight, so the payment does not depend on coins landing during
    // the travel.
    if (_c.profile)
        _c.profile->HardCurrency.SetValue(_c.profile->HardCurrency.Value() +
                                          (_c.gameplay ? _c.gameplay->GemsByLevelAmount : 0));
    if (_c.profileManager) _c.profileManager->Save(false);
    if (_c.popup) _c.popup->SetActive(false);
}

}  // namespace game
