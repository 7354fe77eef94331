/*
 * Answers upgrade questions from three sources: levels in the profile, tables in the configuration
 * and a price multiplier in the remote values. Values and prices are worked out on each call,
 * whereas power is cached and kept current by subscriptions. Initialize therefore has to run
 * before Power is read, and Dispose ends those updates. The boost switches and the last buy type
 * live only in this object and start afresh with a new one.
 */
#pragma once
// The upgrade service of the main scene. Levels live in the profile, so it is simply made again
// when a reset reloads the scenes. Power is recomputed on every level gained, on each change of
// InfinitePower, on a world reset and whenever a level is pulled back to its limit.

#include "core/upgrade/IGcUpgrade.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Subject.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class GameProfile;
class IGameController;
class IGameProfileManager;
class IRemoteConfigManager;
struct HeroConfig;
struct RemoteConfig;
struct UpgradeConfig;
struct UpgradeData;
struct UpgradesConfig;

class GcUpgrade final : public IGcUpgrade, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IGcUpgrade, engine::di::IInitializable, engine::rx::IDisposable>;

    // Shared ownership keeps these services alive as long as the upgrade service; the constructor
    // throws if one of them is null.
    struct Collaborators {
        std::shared_ptr<IGameProfileManager> profiles;
        std::shared_ptr<IGameController> wallet;
        std::shared_ptr<const UpgradesConfig> upgrades;
        std::shared_ptr<const HeroConfig> hero;
        std::shared_ptr<IRemoteConfigManager> remoteConfigManager;
    };

    // Resolves the collaborators and delegates to the constructor below, so the same null checks
    // apply.
    explicit GcUpgrade(engine::di::Resolver& resolver);
    explicit GcUpgrade(Collaborators services);

    void Initialize() override;
    void Dispose() override;

    engine::rx::Observable<std::pair<int, EUpgrade>> OnBuyUpgrade() const override { return _onBuyUpgrade; }
    engine::rx::Observable<ERemoteConfigState> OnDataUpdated() const override;
    engine::rx::ReactiveProperty<bool>& InfinitePower() override { return _infinitePower; }
    int Power() const override { return _power; }

    // Not const, because the check may write a lowered level back to the profile.
    bool IsMaxUpgrade(EUpgrade type) override;
    bool IsHardCcyPrice(EUpgrade type) const override;
    int GetUpgradeValue(EUpgrade type) const override;
    int GetUpgradePrice(EUpgrade type) const override;
    float GetUpgradeProgressRate(EUpgrade type) const override;
    int GetNextUpgradePrice(EUpgrade type) const override;
    int ApplyUpgradePriceMultiplier(int price) const override;

    bool IsDriverMaxUpgradesInCycle() override;
    bool IsMaxUpgradeInCycle(EUpgrade type) override;
    void CycleIncrement() override;
    int GetUpgradeViewIndex(EUpgrade type, int level) const override;

    // Takes effect at the next GetTrunkSize call; no event is raised and the profile is untouched.
    void SetInfiniteTrunkSize(bool value) override { _infiniteTrunk = value; }
    int GetTrunkSize() const override;
    bool IsInfiniteTrunkSize() const override { return _infiniteTrunk; }

    void BuyUpgrade(EUpgrade type) override;
    void GetUpgradeFree(EUpgrade type) override;
    EUpgradeBuyType LastBuyType() const override { return _lastBuyType; }

private:
    GameProfile& Profile() const;
    const UpgradeConfig& Config(EUpgrade type) const;
    // A const method can return a writable level because the property belongs to the profile, not
    // to this object.
    engine::rx::ReactiveProperty<int>& Level(EUpgrade type) const;
    UpgradeData Data(EUpgrade type, int level) const;
    int LastLevel(EUpgrade type) const;
    void GainLevel(EUpgrade type, EUpgradeBuyType how);
    void UpdatePower();

    Collaborators _services;
    std::shared_ptr<RemoteConfig> _remoteConfig;
    engine::rx::ReactiveProperty<bool> _infinitePower{false};
    engine::rx::Subject<std::pair<int, EUpgrade>> _onBuyUpgrade;
    // Holds the subscriptions made in Initialize, whose handlers capture this.
    engine::rx::CompositeDisposable _subscriptions;
    // The cached result of UpdatePower, 0 until Initialize; INT_MAX stands for unlimited, so
    // adding to it would overflow.
    int _power = 0;
    bool _infiniteTrunk = false;
    // Stays None until this object's first gained level.
    EUpgradeBuyType _lastBuyType = EUpgradeBuyType::None;
};

}  // namespace game
