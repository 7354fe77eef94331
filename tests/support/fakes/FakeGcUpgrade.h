/*
 * Answers upgrade queries from maps and sets keyed by upgrade type, which a test fills directly.
 * Raise is the one method that both changes a value and emits on the purchase stream. The buying
 * and cycle methods do nothing, so code that calls them sees no new value and no event. The
 * data-updated stream emits only when a test pushes into its subject.
 */
#pragma once
// Upgrades with values set by hand; Raise sets one and announces the purchase. Next prices, caps,
// hard-currency prices and the trunk size are what a test sets (none, none, none and 0 unless set).

#include "core/upgrade/IGcUpgrade.h"

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <map>
#include <set>
#include <utility>

namespace game::testing {

class FakeGcUpgrade final : public IGcUpgrade {
public:
    engine::rx::Observable<std::pair<int, EUpgrade>> OnBuyUpgrade() const override { return bought.AsObservable(); }
    engine::rx::Observable<ERemoteConfigState> OnDataUpdated() const override { return data.AsObservable(); }
    engine::rx::ReactiveProperty<bool>& InfinitePower() override { return infinite; }
    int Power() const override { return 0; }
    bool IsMaxUpgrade(EUpgrade type) override { return maxed.count(type) > 0; }
    bool IsHardCcyPrice(EUpgrade type) const override { return hardPriced.count(type) > 0; }
    // A type that was never set reads as 0, the same as one set to 0.
    int GetUpgradeValue(EUpgrade type) const override {
        auto it = values.find(type);
        return it == values.end() ? 0 : it->second;
    }
    int GetUpgradePrice(EUpgrade) const override { return 0; }
    float GetUpgradeProgressRate(EUpgrade) const override { return 0; }
    int GetNextUpgradePrice(EUpgrade type) const override {
        auto it = nextPrices.find(type);
        return it == nextPrices.end() ? 0 : it->second;
    }
    int ApplyUpgradePriceMultiplier(int price) const override { return price; }
    bool IsDriverMaxUpgradesInCycle() override { return driverMaxInCycle; }
    bool IsMaxUpgradeInCycle(EUpgrade) override { return false; }
    void CycleIncrement() override {}
    int GetUpgradeViewIndex(EUpgrade, int) const override { return 0; }
    // Touches only its own flag: the trunk size stays as set, and the infinite power property is
    // separate.
    void SetInfiniteTrunkSize(bool value) override { infiniteTrunk = value; }
    int GetTrunkSize() const override { return trunkSize; }
    bool IsInfiniteTrunkSize() const override { return infiniteTrunk; }
    void BuyUpgrade(EUpgrade) override {}
    void GetUpgradeFree(EUpgrade) override {}
    EUpgradeBuyType LastBuyType() const override { return lastBuyType; }

    // The value is stored before the event goes out, so a subscriber that queries it in its
    // handler reads the new one. The first number of the event is fixed at 1 whatever the value:
    // Raise(type, 5) stores 5 and emits {1, type}.
    void Raise(EUpgrade type, int value) {
        values[type] = value;
        bought.OnNext({1, type});
    }

    std::map<EUpgrade, int> values;
    engine::rx::Subject<std::pair<int, EUpgrade>> bought;
    engine::rx::Subject<ERemoteConfigState> data;
    engine::rx::ReactiveProperty<bool> infinite{false};
    bool infiniteTrunk = false;
    int trunkSize = 0;
    std::map<EUpgrade, int> nextPrices;
    std::set<EUpgrade> maxed;
    std::set<EUpgrade> hardPriced;
    EUpgradeBuyType lastBuyType = EUpgradeBuyType::None;
    bool driverMaxInCycle = false;
};

}  // namespace game::testing
