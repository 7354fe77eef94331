#pragma once
// Upgrade levels, what each is worth and what the next costs, per EUpgrade; the upgrade cycles,
// the hero's power and trunk size, and buying or granting a level.

#include "core/config/EUpgrade.h"
#include "core/config/EUpgradeBuyType.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "services/ERemoteConfigState.h"

#include <utility>

namespace game {

class IGcUpgrade {
public:
    virtual ~IGcUpgrade() = default;

    // (new level, type) after every level gained, bought or free.
    virtual engine::rx::Observable<std::pair<int, EUpgrade>> OnBuyUpgrade() const = 0;
    // The remote configuration's readiness; prices may change when it changes.
    virtual engine::rx::Observable<ERemoteConfigState> OnDataUpdated() const = 0;
    // Power is unlimited while true (the max-damage boost sets it).
    virtual engine::rx::ReactiveProperty<bool>& InfinitePower() = 0;
    virtual int Power() const = 0;

    // --- Levels, values and prices
    // The level has reached the last entry of the table (a level beyond it is pulled back).
    virtual bool IsMaxUpgrade(EUpgrade type) = 0;
    virtual bool IsHardCcyPrice(EUpgrade type) const = 0;
    virtual int GetUpgradeValue(EUpgrade type) const = 0;
    virtual int GetUpgradePrice(EUpgrade type) const = 0;
    // Where the current value lies between the first and the last value, 0..1.
    virtual float GetUpgradeProgressRate(EUpgrade type) const = 0;
    // The price the upgrade screen shows; 0 at the last level.
    virtual int GetNextUpgradePrice(EUpgrade type) const = 0;
    // Remote multiplier applied in single precision, rounded up.
    virtual int ApplyUpgradePriceMultiplier(int price) const = 0;

    // --- Cycles
    virtual bool IsDriverMaxUpgradesInCycle() = 0;
    virtual bool IsMaxUpgradeInCycle(EUpgrade type) = 0;
    // The mower becomes the driver; from then on, the next cycle starts.
    virtual void CycleIncrement() = 0;
    virtual int GetUpgradeViewIndex(EUpgrade type, int level) const = 0;

    // --- Trunk
    virtual void SetInfiniteTrunkSize(bool value) = 0;
    virtual int GetTrunkSize() const = 0;
    virtual bool IsInfiniteTrunkSize() const = 0;

    // --- Gaining levels (both do nothing at the last level)
    // Pays the next price through the wallet; nothing happens when the balance is short.
    virtual void BuyUpgrade(EUpgrade type) = 0;
    virtual void GetUpgradeFree(EUpgrade type) = 0;
    virtual EUpgradeBuyType LastBuyType() const = 0;
};

}  // namespace game
