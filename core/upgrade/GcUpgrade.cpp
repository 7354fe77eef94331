/*
 * Turns the upgrade levels stored in the profile into values, prices, cycle limits and power by
 * looking them up in the configured tables. A purchase checks the limit, prices the next level,
 * has the wallet pay and ends in GainLevel, which a free grant reaches without the wallet.
 * GainLevel raises the level, announces it and saves; the subscription made in Initialize then
 * recomputes the cached power. The limit checks can write too, since they lower a level that lies
 * beyond its limit.
 */
#include "core/upgrade/GcUpgrade.h"

#include "core/config/HeroConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/di/Resolver.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace game {

GcUpgrade::GcUpgrade(engine::di::Resolver& resolver)
    : GcUpgrade(Collaborators{resolver.Resolve<IGameProfileManager>(), resolver.Resolve<IGameController>(),
                              resolver.Resolve<UpgradesConfig>(), resolver.Resolve<HeroConfig>(),
                              resolver.Resolve<IRemoteConfigManager>()}) {}

GcUpgrade::GcUpgrade(Collaborators services) : _services(std::move(services)) {
    if (!_services.profiles || !_services.wallet || !_services.upgrades || !_services.hero ||
        !_services.remoteConfigManager)
        throw std::invalid_argument(
            "GcUpgrade needs the profile manager, the wallet, its configuration and remote values");
    // Fetched once and kept; each price calculation reads the multiplier through this pointer.
    _remoteConfig = _services.remoteConfigManager->GetRemoteConfig();
}

void GcUpgrade::Initialize() {
    // Gives the power its first value, so readers need not wait for an event.
    UpdatePower();
    _onBuyUpgrade.Subscribe([this] { UpdatePower(); }).AddTo(_subscriptions);
    _infinitePower.Subscribe([this] { UpdatePower(); }).AddTo(_subscriptions);
    Profile().ProgressReset.Subscribe([this] { UpdatePower(); }).AddTo(_subscriptions);
}

void GcUpgrade::Dispose() {
    _subscriptions.Dispose();
}

engine::rx::Observable<ERemoteConfigState> GcUpgrade::OnDataUpdated() const {
    return _services.remoteConfigManager->OnConfigReady();
}

GameProfile& GcUpgrade::Profile() const {
    return *_services.profiles->GetGameProfile();
}

// A type without a table reads as an empty table (no cycles, price and value 0); the shipped
// data has a table for every type.
const UpgradeConfig& GcUpgrade::Config(EUpgrade type) const {
    // Static, so that the returned reference stays valid after the call.
    static const UpgradeConfig empty;
    auto it = _services.upgrades->Upgrades.find(type);
    return it == _services.upgrades->Upgrades.end() ? empty : it->second;
}

engine::rx::ReactiveProperty<int>& GcUpgrade::Level(EUpgrade type) const {
    auto& level = Profile().Upgrades.at(type);
    // Callers get the live property and may write through it, so a null entry throws here instead
    // of being dereferenced.
    if (!level) throw std::out_of_range("the profile has no level for this upgrade");
    return *level;
}

UpgradeData GcUpgrade::Data(EUpgrade type, int level) const {
    const auto& levels = Config(type).Levels;
    // A level outside the table gives a default entry. With 5 entries, asking for the next price
    // at level 4 looks up index 5 and lands here.
    if (level < 0 || level >= static_cast<int>(levels.size())) return UpgradeData{};
    return levels[level];
}

int GcUpgrade::LastLevel(EUpgrade type) const {
    // Levels count from 0, so 5 entries end at level 4; an empty table gives 0, not -1.
    return std::max(0, static_cast<int>(Config(type).Levels.size()) - 1);
}

// --- Values and prices

bool GcUpgrade::IsHardCcyPrice(EUpgrade type) const {
    return Config(type).IsHardCcyPrice;
}

int GcUpgrade::GetUpgradeValue(EUpgrade type) const {
    return Data(type, Level(type).Value()).Value;
}

int GcUpgrade::ApplyUpgradePriceMultiplier(int price) const {
    // Single precision on purpose: 10 x 1.1 must cost 11, as players have always paid.
    const float scaled = static_cast<float>(price) * _remoteConfig->UpgradePriceMultiplier;
    // A fraction rounds up: 7 x 1.1 is about 7.7 and costs 8, while 10 x 1.1 is exactly 11 in
    // float and stays 11.
    return static_cast<int>(std::ceil(scaled));
}

int GcUpgrade::GetUpgradePrice(EUpgrade type) const {
    return ApplyUpgradePriceMultiplier(Data(type, Level(type).Value()).Price);
}

int GcUpgrade::GetNextUpgradePrice(EUpgrade type) const {
    return ApplyUpgradePriceMultiplier(Data(type, Level(type).Value() + 1).Price);
}

float GcUpgrade::GetUpgradeProgressRate(EUpgrade type) const {
    const float first = static_cast<float>(Data(type, 0).Value);
    const float last = static_cast<float>(Data(type, LastLevel(type)).Value);
    // A table whose value never changes is complete from the start.
    if (last == first) return 1.0f;
    // With a first value of 10, a last of 50 and a current one of 20, this is 10 / 40 = 0.25.
    // Falling values work too, as both differences are then negative.
    return (static_cast<float>(GetUpgradeValue(type)) - first) / (last - first);
}

bool GcUpgrade::IsMaxUpgrade(EUpgrade type) {
    auto& level = Level(type);
    const int last = LastLevel(type);
    if (level.Value() > last) {
        level.SetValue(last);
        // Lowering the level raises no purchase event, so the power is refreshed directly.
        UpdatePower();
    }
    // For an empty table the last level is 0, so level 0 already counts as the maximum and no
    // level can be gained.
    return level.Value() >= last;
}

// --- Cycles

bool GcUpgrade::IsMaxUpgradeInCycle(EUpgrade type) {
    const int n = Config(type).LevelsInCycle;
    // Without cycles the whole table is the one cycle.
    if (n == 0) return IsMaxUpgrade(type);
    auto& level = Level(type);
    // The cap is a total level, not a count within the cycle: with n = 5 it is 5 in cycle 0 and 10
    // in cycle 1.
    const int cap = n * (Profile().UpgradeCycle.Value() + 1);
    if (level.Value() > cap) {
        level.SetValue(cap);
        UpdatePower();
    }
    return level.Value() >= cap;
}

bool GcUpgrade::IsDriverMaxUpgradesInCycle() {
    // Stops at the first type below its cap, so the types after it are not checked or pulled back
    // in this call.
    return IsMaxUpgradeInCycle(EUpgrade::SawCount) && IsMaxUpgradeInCycle(EUpgrade::ProngsCount) &&
           IsMaxUpgradeInCycle(EUpgrade::RotationSpeed);
}

void GcUpgrade::CycleIncrement() {
    GameProfile& p = Profile();
    // The change from mower to driver leaves the cycle number alone; a call with another avatar
    // active raises it by one.
    if (p.AcitveAvatar.Value() == EAvatar::Mower) {
        p.AcitveAvatar.SetValue(EAvatar::Driver);
        p.StartAvatar = EAvatar::Driver;
    } else {
        p.UpgradeCycle.SetValue(p.UpgradeCycle.Value() + 1);
    }
    _services.profiles->Save(false);
}

int GcUpgrade::GetUpgradeViewIndex(EUpgrade type, int level) const {
    const UpgradeConfig& config = Config(type);
    const int n = config.LevelsInCycle;
    if (n == 0) return level;
    const int cycle = Profile().UpgradeCycle.Value();
    // The full bar of the current cycle shows the last stage rather than wrapping to 0.
    const int v = level == n * (cycle + 1) ? n : level % n;
    // With n = 5 and an offset of 3 in cycle 1, level 5 gives 0 and shows 3, level 9 shows 4 and
    // level 10 shows 5. In cycle 0 the offset is ignored.
    return cycle != 0 ? std::max(v, config.NextStageVisualOffset) : v;
}

// --- Power and trunk

void GcUpgrade::UpdatePower() {
    // Tested first so that the boost overrides the avatar. Otherwise only the active avatar's own
    // upgrades count: driver values of 3, 4 and 5 give 12.
    if (_infinitePower.Value()) {
        _power = INT_MAX;
    } else if (Profile().AcitveAvatar.Value() == EAvatar::Mower) {
        _power = GetUpgradeValue(EUpgrade::FarmerProngsCount) + GetUpgradeValue(EUpgrade::FarmerSawSpeed);
    } else {
        _power = GetUpgradeValue(EUpgrade::ProngsCount) + GetUpgradeValue(EUpgrade::SawCount) +
                 GetUpgradeValue(EUpgrade::RotationSpeed);
    }
}

int GcUpgrade::GetTrunkSize() const {
    if (_infiniteTrunk) return INT_MAX;
    if (Profile().AcitveAvatar.Value() == EAvatar::Driver) return GetUpgradeValue(EUpgrade::TrunkSize);
    // Without the driver the capacity is fixed by the hero configuration, whatever the trunk
    // upgrade's level.
    return _services.hero->MowerBackpackCapacity;
}

// --- Gaining levels

void GcUpgrade::BuyUpgrade(EUpgrade type) {
    // Must come before pricing: it may lower the level, and past the last level the price would
    // read as 0.
    if (IsMaxUpgrade(type)) return;
    const int price = GetNextUpgradePrice(type);
    const bool paid =
        IsHardCcyPrice(type) ? _services.wallet->TrySpendHardCcy(price) : _services.wallet->TrySpendSoftCcy(price);
    // No level is gained until the wallet has accepted the payment.
    if (!paid) return;
    GainLevel(type, EUpgradeBuyType::Currency);
}

void GcUpgrade::GetUpgradeFree(EUpgrade type) {
    if (IsMaxUpgrade(type)) return;
    GainLevel(type, EUpgradeBuyType::Reward);
}

void GcUpgrade::GainLevel(EUpgrade type, EUpgradeBuyType how) {
    auto& level = Level(type);
    level.SetValue(level.Value() + 1);
    // Set before the event, so a subscriber that asks for the last buy type sees this gain and not
    // the one before.
    _lastBuyType = how;
    _onBuyUpgrade.OnNext({level.Value(), type});
    // Saved after the event, so profile changes made by its subscribers while it is raised are
    // included.
    _services.profiles->Save(false);
}

}  // namespace game
