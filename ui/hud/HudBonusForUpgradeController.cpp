/*
 * Runs a small state machine that offers coins for a rewarded ad while the wallet is short. The
 * wallet stream moves it between HasMoney and NoMoney; Tick counts down in NoMoney to open an
 * offer and in Offer to close it. An opened screen parks an offer in Paused, where the timer
 * stands still. One timer serves both waits, and ShowHide reloads it when an offer opens or
 * closes. The reward is worked out just before the offer opens and paid through AdCompleted.
 */
#include "ui/hud/HudBonusForUpgradeController.h"

#include "core/config/EAdsPlacement.h"
#include "core/config/EScreen.h"
#include "core/config/EUpgrade.h"
#include "core/config/UiConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/GameTime.h"
#include "services/IAdsManager.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/IHudBonusForUpgradeView.h"
#include "ui/hud/IHudCurrencyView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

bool IsTarget(EUpgrade type) {
    return type == EUpgrade::ProngsCount || type == EUpgrade::RotationSpeed || type == EUpgrade::SawCount;
}

}  // namespace

HudBonusForUpgradeController::HudBonusForUpgradeController(Collaborators c) : _c(std::move(c)) {
    if (!_c.deltaTime) _c.deltaTime = [] { return GameTime::DeltaTime(); };
    if (!_c.rewardMultiplier) _c.rewardMultiplier = [] { return 1.0f; };
}

// Both branches cut off rather than round: 12999 gives 12K, and 1590 becomes 15 hundreds, then
// 1.5K.
std::string HudBonusForUpgradeController::RewardLabel(int reward) {
    if (reward > 9999) return fmt::format("{}K", reward / 1000);
    // fmt prints the shortest form with a point whatever the locale: 1.5, 0.9, 1, 0.
    return fmt::format("{}K", static_cast<float>(reward / 100) / 10.0f);
}

// The returned reference is to storage shared with CanAfford and Reward, so the next call to any
// of them overwrites it. Upgrades priced in hard currency or already at maximum are left out.
const std::vector<int>& HudBonusForUpgradeController::SawPrices() const {
    std::vector<int>& prices = _prices;
    prices.clear();
    if (!_c.profile || !_c.upgrades) return prices;
    for (const auto& [type, level] : _c.profile->Upgrades) {
        if (!IsTarget(type) || _c.upgrades->IsHardCcyPrice(type) || _c.upgrades->IsMaxUpgrade(type)) continue;
        prices.push_back(_c.upgrades->GetNextUpgradePrice(type));
    }
    return prices;
}

bool HudBonusForUpgradeController::CanAfford() const {
    const std::vector<int>& prices = SawPrices();
    // No price left counts as affordable, so no offer starts; this also covers a null profile
    // before it is read below.
    if (prices.empty()) return true;
    return _c.profile->SoftCurrency.Value() >= *std::min_element(prices.begin(), prices.end());
}

// Prices of 300, 120 and 500 with a multiplier of 1.5 give (120 + 300) * 1.5 = 630. A single price
// is used alone, and no prices give 0.
int HudBonusForUpgradeController::Reward() const {
    SawPrices();
    std::vector<int>& prices = _prices;
    std::sort(prices.begin(), prices.end());
    std::int64_t sum = 0;
    for (size_t i = 0; i < prices.size() && i < 2; ++i) sum += prices[i];
    // Half to even, as every amount of the game.
    return static_cast<int>(std::nearbyint(static_cast<double>(sum) * _c.rewardMultiplier()));
}

void HudBonusForUpgradeController::Initialize() {
    // Leaving here keeps the state at HasMoney, in which Tick does not touch the view or the
    // config.
    if (!_c.view || !_c.profile || !_c.uiConfig) return;
    _timer = _c.uiConfig->BonusForUpgradeShowDelay;
    _c.profile->SoftCurrency
        .Subscribe([this](std::int64_t) {
            // An open offer survives a wallet change; ShowHide looks at the wallet again when it
            // closes.
            if (_state != EState::Offer) _state = ByWallet();
        })
        .AddTo(_subscriptions);
    _c.view->OnClick()
        .Subscribe([this] {
            // The hide leaves _reward untouched, since AdCompleted reads it later.
            ShowHide(false);
            if (_c.ads) _c.ads->ShowRewardedVideo(EAdsPlacement::BonusForUpgrade);
        })
        .AddTo(_subscriptions);
    if (_c.ads)
        _c.ads->RewardCompleted(EAdsPlacement::BonusForUpgrade)
            .Subscribe([this] { AdCompleted(); })
            .AddTo(_subscriptions);
    if (_c.navigator)
        _c.navigator->Screen()
            .Subscribe([this](EScreen screen) {
                if (screen != EScreen::None && _state == EState::Offer) {
                    _state = EState::Paused;
                    _c.view->SetActive(false);
                } else if (screen == EScreen::None && _state == EState::Paused) {
                    _state = EState::Offer;  // the hide countdown goes on, unseen
                }
            })
            .AddTo(_subscriptions);
}

void HudBonusForUpgradeController::Tick() {
    const float dt = _c.deltaTime();
    if (_state == EState::NoMoney) {
        _timer -= dt;
        if (_timer > 0.0f) return;
        // The timer stays expired while no ad is available, so this is asked again on every tick
        // until one is.
        if (!_c.ads || !_c.ads->IsRewardedAdAvailable(EAdsPlacement::BonusForUpgrade)) return;
        _reward = Reward();
        if (_reward == 0) {
            ShowHide(false);
            return;
        }
        _c.view->SetReward(RewardLabel(_reward));
        ShowHide(true);
    } else if (_state == EState::Offer) {
        const float hide = _c.uiConfig->BonusForUpgradeHideDelay;
        // The fill is the share of time left, scaled by the offset: 4 of 10 seconds give 0.4 times
        // it.
        _c.view->SetTimerFill(_c.uiConfig->BonusForUpgradeProgressOffset *
                              std::clamp(hide > 0.0f ? _timer / hide : 0.0f, 0.0f, 1.0f));
        _timer -= dt;
        if (_timer <= 0.0f) ShowHide(false);
    }
}

void HudBonusForUpgradeController::ShowHide(bool show) {
    _c.view->SetActive(show);
    _timer = show ? _c.uiConfig->BonusForUpgradeHideDelay : _c.uiConfig->BonusForUpgradeShowDelay;
    _state = show ? EState::Offer : ByWallet();
}

void HudBonusForUpgradeController::AdCompleted() {
    if (!_c.currencyView) return;
    // The callbacks hold their own shared pointers, so they do not depend on this controller
    // staying alive.
    auto profile = _c.profile;
    auto manager = _c.profileManager;
    _c.currencyView->PlaySoftCurrencyReward(
        kCoins, _reward,
        [profile](int share) { profile->SoftCurrency.SetValue(profile->SoftCurrency.Value() + share); },
        [manager] {
            if (manager) manager->Save(false);
        });
}

}  // namespace game
