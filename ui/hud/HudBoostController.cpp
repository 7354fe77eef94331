/*
 * Keeps a column of boost items in step with the running boosts, the player's level, the building
 * zone and ad availability. Initialize waits for the remote config if a manager is given, then
 * SetUp creates one item per boost type and connects the streams to the handlers. IsActivated is
 * the memory they share: a boost becoming active or a booster despawning sets it, travel clears
 * it, and the state and zone handlers read it to decide visibility. A click stores its boost in
 * _boostForAds until the reward arrives.
 */
#include "ui/hud/HudBoostController.h"

#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "farm/buildings/IBuildingsZone.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/IAdsManager.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/hud/IHudBoostView.h"
#include "ui/widgets/NetButtonBase.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

EAdsPlacement HudBoostPlacement(EBoost type) {
    switch (type) {
        case EBoost::None:
            return EAdsPlacement::Gameplay;
        case EBoost::GatherArea:
            return EAdsPlacement::Boost_GatherArea;
        case EBoost::BladeSize:
            return EAdsPlacement::Boost_BladeSize;
        case EBoost::EndlessTrunk:
            return EAdsPlacement::Boost_EndlessTrunk;
        case EBoost::MaxDamage:
            return EAdsPlacement::Boost_MaxDamage;
    }
    // Reached by a value that no case above covers, such as an integer cast to the enum.
    throw std::out_of_range("no ad placement for boost " + std::to_string(static_cast<int>(type)));
}

std::string HudBoostTimerText(float seconds) {
    // 65.2 rounds up to 66 and prints 1:06. A negative value prints 0:00, and minutes are not
    // capped, so 3600 prints 60:00.
    const double whole = std::ceil(static_cast<double>(seconds));
    const long long total = whole > 0.0 ? static_cast<long long>(whole) : 0;
    return fmt::format("{:d}:{:02d}", total / 60, total % 60);
}

HudBoostController::HudBoostController(Deps deps) : _d(std::move(deps)) {
    // Later code reads the remote config without a null check, so a default one fills the gap.
    if (!_d.remoteConfig) _d.remoteConfig = std::make_shared<RemoteConfig>();
}

void HudBoostController::Initialize() {
    if (!_d.featureFlags.WithBoosterSystem || !_d.view || !_d.boosts || !_d.profile) return;
    if (!_d.remoteManager) {
        if (_d.remoteConfig->BoosteSystemMode != EBoostMode::Disabled) SetUp();
        return;
    }
    // SetUp runs at the first ready signal whose mode is not Disabled; its _setUp flag makes later
    // calls return at once.
    _d.remoteManager->OnConfigReady()
        .Subscribe([this] {
            if (_d.remoteConfig->BoosteSystemMode != EBoostMode::Disabled) SetUp();
        })
        .AddTo(_disposables);
}

bool HudBoostController::LevelAllows() const {
    return _d.profile->LevelNumber.Value() >= _spawnFromLevel;
}

// The comparison is strict: a setting of 3 shows the items from level 4 on.
bool HudBoostController::AlwaysShown() const {
    return _d.boostsConfig.AlwaysShowAfterLevel < _d.profile->LevelNumber.Value();
}

bool HudBoostController::Inside() const {
    return _d.zone && _d.zone->IsHeroInside().Value();
}

// A boost with no state entry counts as inactive.
bool HudBoostController::IsActive(EBoost type) const {
    auto it = _d.boosts->States().find(type);
    return it != _d.boosts->States().end() && it->second.Value();
}

void HudBoostController::SetUp() {
    if (_setUp) return;
    _setUp = true;
    const EBoostMode mode = _d.remoteConfig->BoosteSystemMode;
    // Read by the first handlers the subscriptions below run.
    _spawnFromLevel = mode == EBoostMode::Disabled          ? std::numeric_limits<int>::max()
                      : mode == EBoostMode::FromSecondLevel ? 2
                                                            : 1;
    for (const BoostData& data : _d.boostsConfig.Boosters) {
        if (_items.count(data.Type)) continue;  // one item per type
        IUiBoostItemView& item = _d.view->CreateItem(_d.boostsConfig.HudItemPrefab);
        item.SetAdsIcon(data.AdsIcon);
        item.SetTimerIcon(data.Icon);
        // Registered before the subscriptions below, because the handlers find the item through
        // this map.
        _items[data.Type] = &item;
        item.SetTimerState(false);
        item.SetVisible(AlwaysShown());
        const EBoost type = data.Type;
        item.OnAdsClick()
            .Subscribe([this, type] {
                // All items share the HudBoost placement, so the clicked type is kept to tell the
                // reward handler which boost to apply.
                _boostForAds = type;
                if (_d.ads) _d.ads->ShowRewardedVideo(EAdsPlacement::HudBoost);
            })
            .AddTo(_disposables);
        if (auto it = _d.boosts->States().find(type); it != _d.boosts->States().end())
            it->second.Subscribe([this, type](bool active) { StateHandler(type, active); }).AddTo(_disposables);
        if (auto it = _d.boosts->Timers().find(type); it != _d.boosts->Timers().end())
            it->second.Subscribe([this, type](float seconds) { TimerHandler(type, seconds); }).AddTo(_disposables);
    }
    _d.boosts->OnBoostRecharge().Subscribe([this] { _d.view->PlayRechargeEffect(); }).AddTo(_disposables);
    _d.boosts->OnBoostApply()
        .Subscribe([this](EBoost type) {
            // For an active endless boost the state handler is run again, so that its item drops
            // the timer and ad parts even if the state value did not change.
            if (_d.boosts->IsEndless(type) && IsActive(type)) StateHandler(type, true);
        })
        .AddTo(_disposables);
    if (_d.level) _d.level->OnTravel().Subscribe([this] { TravelHandler(); }).AddTo(_disposables);
    if (_d.ads) {
        _d.ads->RewardCompleted(EAdsPlacement::HudBoost)
            .Subscribe([this] {
                if (_boostForAds == EBoost::None) return;  // not this column's ad
                _d.boosts->ApplyBoost(_boostForAds, false);
                _boostForAds = EBoost::None;
            })
            .AddTo(_disposables);
        _d.ads->IsRewardedLoaded().Subscribe([this] { AvailabilityHandler(); }).AddTo(_disposables);
    }
    if (_d.spawner)
        _d.spawner->OnDespawn().Subscribe([this](EBoost type) { DespawnHandler(type); }).AddTo(_disposables);
    if (_d.zone) _d.zone->IsHeroInside().Subscribe([this](bool inside) { ZoneHandler(inside); }).AddTo(_disposables);
}

void HudBoostController::StateHandler(EBoost type, bool active) {
    if (!LevelAllows()) return;
    auto it = _items.find(type);
    if (it == _items.end()) return;
    IUiBoostItemView& item = *it->second;
    item.SetTimerState(active);
    if (active) {
        if (_d.boosts->IsEndless(type)) {
            item.HideTimerAndAds();
        } else if (auto timer = _d.boosts->Timers().find(type); timer != _d.boosts->Timers().end()) {
            item.SetTimerText(HudBoostTimerText(timer->second.Value()));
        }
        // Stays set after the boost ends, so the item can remain on offer until travel clears it.
        item.IsActivated = true;
        item.SetVisible(true);
        return;
    }
    // Once the boost is off, being inside the zone hides the item whatever the other two
    // conditions say.
    item.SetVisible((item.IsActivated || AlwaysShown()) && !Inside());
}

void HudBoostController::TimerHandler(EBoost type, float seconds) {
    auto it = _items.find(type);
    if (it != _items.end()) it->second->SetTimerText(HudBoostTimerText(seconds));
}

void HudBoostController::DespawnHandler(EBoost type) {
    // Going on would switch off the timer of a running boost.
    if (IsActive(type)) return;
    auto it = _items.find(type);
    if (it == _items.end()) return;
    IUiBoostItemView& item = *it->second;
    item.IsActivated = true;
    item.SetTimerState(false);
    item.SetVisible(!Inside());
}

// Hides even active and always-shown items; a later state or zone event can bring them back.
void HudBoostController::TravelHandler() {
    for (auto& [type, item] : _items) {
        item->SetVisible(false);
        item->IsActivated = false;
    }
}

// Subscribed only when _d.ads is set, which is why it is used here unchecked. Items without an ad
// button are passed over.
void HudBoostController::AvailabilityHandler() {
    for (auto& [type, item] : _items)
        if (INetButton* button = item->AdsButton())
            button->SetConnectedState(_d.ads->IsRewardedAdAvailable(HudBoostPlacement(type)));
}

void HudBoostController::ZoneHandler(bool inside) {
    if (!LevelAllows()) return;
    for (auto& [type, item] : _items) {
        const bool active = IsActive(type);
        // The conditional binds last: inside the zone only `active` counts, while outside any one
        // of the three is enough.
        item->SetVisible(inside ? active : item->IsActivated || AlwaysShown() || active);
    }
}

}  // namespace game
