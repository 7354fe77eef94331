/*
 * Keeps one upgrade row in step with the profile, the upgrade tables and the ads. Start paints the
 * row once and then ties every source of change to Refresh, which recomputes the whole row from
 * current data, so the order of events does not matter. Purchases go straight to the upgrade
 * service, while the free route starts a rewarded ad and grants the level only when its completion
 * comes back. The two free functions above the class hold the placement mapping and the arithmetic
 * of the bar.
 */
#include "ui/screens/UiUpgradeElementController.h"

#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/startup/IScenesManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Log.h"
#include "engine/text/EnumNames.h"
#include "services/IAdsManager.h"
#include "ui/screens/IUiUpgradeElementView.h"
#include "ui/widgets/NetButtonBase.h"

#include <stdexcept>
#include <string>

namespace game {

// A new upgrade type needs a case here. Without one the function throws, and for a row with an ads
// service that already happens in Start, through SubscribeAds.
EAdsPlacement UpgradeAdsPlacement(EUpgrade type) {
    switch (type) {
        case EUpgrade::None:
            return EAdsPlacement::Gameplay;
        case EUpgrade::SawCount:
            return EAdsPlacement::Upgrade_SawCount;
        case EUpgrade::ProngsCount:
            return EAdsPlacement::Upgrade_ProngsCount;
        case EUpgrade::RotationSpeed:
            return EAdsPlacement::Upgrade_RotationSpeed;
        case EUpgrade::TrunkSize:
            return EAdsPlacement::Upgrade_TrunkSize;
        case EUpgrade::WheelCount:
            return EAdsPlacement::Upgrade_WheelCount;
        case EUpgrade::TrolleySpeed:
            return EAdsPlacement::Upgrade_TrolleySpeed;
        case EUpgrade::TrolleyCapacity:
            return EAdsPlacement::Upgrade_TrolleyCapacity;
        case EUpgrade::FarmerSawSpeed:
            return EAdsPlacement::Upgrade_FarmerSawSpeed;
        case EUpgrade::FarmerProngsCount:
            return EAdsPlacement::Upgrade_FarmerProngsCount;
        case EUpgrade::FarmerBackpackCapacity:
            return EAdsPlacement::Upgrade_FarmerBackpackCapacity;
        case EUpgrade::HenhouseCapacity:
            return EAdsPlacement::Upgrade_HenhouseCapacity;
        case EUpgrade::HenhouseChickenAmount:
            return EAdsPlacement::Upgrade_HenhouseChickenAmount;
        case EUpgrade::BarnCapacity:
            return EAdsPlacement::Upgrade_BarnCapacity;
        case EUpgrade::BarnCowAmount:
            return EAdsPlacement::Upgrade_BarnCowAmount;
        case EUpgrade::EmployeeSpeed:
            return EAdsPlacement::Upgrade_EmployeeSpeed;
        case EUpgrade::EmployeeCapacity:
            return EAdsPlacement::Upgrade_EmployeeCapacity;
        case EUpgrade::EmployeeCount:
            return EAdsPlacement::Upgrade_EmployeeCount;
        case EUpgrade::HayloftCapacity:
            return EAdsPlacement::Upgrade_HayloftCapacity;
    }
    throw std::out_of_range("no ad placement for upgrade " + std::to_string(static_cast<int>(type)));
}

// With 5 levels per cycle in cycle 1, level 7 gives 7 % 5 = 2 and a fill of 0.4. Level 10 reaches
// 5 * (1 + 1), so the bar is full and max is set. Once the cycle becomes 2, the same level 10
// gives 10 % 5 = 0 and an empty bar.
UpgradeCyclePosition UpgradeCyclePositionOf(int level, int levelsInCycle, int levelCount, int upgradeCycle) {
    int span = 0;
    int position = 0;
    if (levelsInCycle <= 0) {
        // Without cycles the bar spans the whole table. Levels count from 0, so 10 entries make 9
        // steps and level 9 is full.
        span = levelCount - 1;
        position = level;
    } else {
        span = levelsInCycle;
        position = level >= levelsInCycle * (upgradeCycle + 1) ? levelsInCycle : level % levelsInCycle;
    }
    // A table of a single level has nothing left to buy: a full bar, never 0 / 0.
    if (span <= 0) return {1.0f, true};
    UpgradeCyclePosition out;
    out.fill = static_cast<float>(position) / static_cast<float>(span);
    // Decided on the integers before the fill is clamped, so a level beyond the span still counts
    // as max.
    out.max = position >= span;
    if (out.fill > 1.0f) out.fill = 1.0f;
    if (out.fill < 0.0f) out.fill = 0.0f;
    return out;
}

// The view and the blockable are raw pointers that this class does not own; they must stay valid
// for as long as its subscriptions can fire.
UiUpgradeElementController::UiUpgradeElementController(Deps deps) : _d(std::move(deps)) {
    if (!_d.view || !_d.profile || !_d.upgradesConfig || !_d.upgrades)
        throw std::invalid_argument("UiUpgradeElementController needs its view, the profile, the tables and upgrades");
}

void UiUpgradeElementController::Start() {
    // Fills the row at once, without relying on any source to send its current value on
    // subscribing.
    Refresh();
    auto refresh = [this] { Refresh(); };
    _d.upgrades->OnDataUpdated().Subscribe(refresh).AddTo(_lifetime);
    if (_d.blockable) _d.blockable->IsBlocked().Subscribe(refresh).AddTo(_lifetime);
    _d.profile->HardCurrency.Subscribe(refresh).AddTo(_lifetime);
    _d.profile->SoftCurrency.Subscribe(refresh).AddTo(_lifetime);
    _d.profile->UpgradeCycle.Subscribe(refresh).AddTo(_lifetime);
    _d.profile->ProgressReset.Subscribe(refresh).AddTo(_lifetime);
    _d.view->OnBuy().Subscribe([this] { Buy(); }).AddTo(_lifetime);
    _d.view->OnFree().Subscribe([this] { Free(); }).AddTo(_lifetime);
    SubscribeAds();
    // Ads are subscribed again after each platform load; SubscribeAds can be repeated because it
    // clears its own composite first.
    if (_d.scenes) _d.scenes->OnPlatformLoaded().Subscribe([this] { SubscribeAds(); }).AddTo(_lifetime);
    // A disabled row is hidden, but its subscriptions stay in place.
    if (_d.disabled) _d.view->SetActive(false);
}

void UiUpgradeElementController::SubscribeAds() {
    // Without this, a second call would leave two completion handlers, and one watched ad would
    // grant two levels.
    _ads.Clear();
    if (!_d.ads) return;
    _d.ads->IsRewardedLoaded().Subscribe([this] { Refresh(); }).AddTo(_ads);
    // The placement is the type's own, so its completion carries this element's type.
    _d.ads->RewardCompleted(UpgradeAdsPlacement(_d.type))
        .Subscribe([this] {
            _d.upgrades->GetUpgradeFree(_d.type);
            Refresh();
        })
        .AddTo(_ads);
}

void UiUpgradeElementController::Refresh() {
    auto config = _d.upgradesConfig->Upgrades.find(_d.type);
    int levelsInCycle = 0;
    int levelCount = 0;
    bool hard = false;
    if (config != _d.upgradesConfig->Upgrades.end()) {
        levelsInCycle = config->second.LevelsInCycle;
        levelCount = static_cast<int>(config->second.Levels.size());
        hard = config->second.IsHardCcyPrice;
    }
    const int price = _d.upgrades->GetNextUpgradePrice(_d.type);
    auto saved = _d.profile->Upgrades.find(_d.type);
    // A type with no saved entry, or a null one, counts as level 0.
    const int level = saved != _d.profile->Upgrades.end() && saved->second ? saved->second->Value() : 0;
    const UpgradeCyclePosition at =
        UpgradeCyclePositionOf(level, levelsInCycle, levelCount, _d.profile->UpgradeCycle.Value());

    IUiUpgradeElementView& v = *_d.view;
    v.SetPrice(price);
    v.SetBonusValue(_d.upgrades->GetUpgradeValue(_d.type));
    v.SetFillAmount(at.fill);
    // A balance equal to the price is enough. The table entry chooses the currency, and a type
    // missing from the tables is treated as soft.
    const bool affordable =
        hard ? _d.profile->HardCurrency.Value() >= price : _d.profile->SoftCurrency.Value() >= price;
    // Exactly one of the two offers is shown: buy when affordable, the ad button otherwise. In
    // UiUpgradeElementView, SetUpgradeButtonActive shows or hides the ad button's object, while
    // SetFreeUpgradeButtonActive sets that button's inner state.
    v.SetBuyButtonActive(affordable);
    v.SetUpgradeButtonActive(!affordable);
    v.SetFreeUpgradeButtonActive(!affordable);
    // Without a loaded ad the free offer waits, its spinner turning.
    if (!affordable) v.SetAdButtonActive(_d.ads && _d.ads->IsRewardedAdAvailable(UpgradeAdsPlacement(_d.type)));
    // Must come after the affordability calls, since it overrides them: a bought-out cycle hides
    // both buttons whatever the balance.
    if (at.max) {
        v.SetBuyButtonActive(false);
        v.SetUpgradeButtonActive(false);
    }
    v.SetMaxUpgradeBlockActive(at.max);
    v.SetMaxProgressSpriteActive(at.max);
    v.SetHardCcyIconActive(hard);
    v.SetSoftCcyIconActive(!hard);
}

// The result of the purchase is not looked at; the repaint shows the current state whether or not
// the level went up.
void UiUpgradeElementController::Buy() {
    _d.upgrades->BuyUpgrade(_d.type);
    Refresh();
}

// Only starts the ad. The level comes from the completion handler in SubscribeAds.
void UiUpgradeElementController::Free() {
    if (_d.ads) _d.ads->ShowRewardedVideo(UpgradeAdsPlacement(_d.type));
}

// Also called by the destructor, so it can run twice; anything added here must tolerate that.
void UiUpgradeElementController::Dispose() {
    _ads.Dispose();
    _lifetime.Dispose();
}

}  // namespace game
