#pragma once
// One upgrade row: recomputes price, bonus, the bar of the level within the current cycle and the
// offer (buy when the wallet covers the price, a free level for a rewarded ad when it does not,
// the max block when the cycle is bought out) on every change that can move them.

#include "core/config/EAdsPlacement.h"
#include "core/config/EUpgrade.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"

#include <memory>

namespace game {

class GameProfile;
class IAdsManager;
class IBlockable;
class IGcUpgrade;
class IScenesManager;
class IUiUpgradeElementView;
struct UpgradesConfig;

// The rewarded placement named after the upgrade; std::out_of_range outside the enumeration.
EAdsPlacement UpgradeAdsPlacement(EUpgrade type);

// Where the level stands in its cycle: the bar's fill and whether the cycle is bought out.
struct UpgradeCyclePosition {
    float fill = 0.0f;
    bool max = false;
};
// levelCount is the configured level count; levelsInCycle 0 or less: no cycles.
UpgradeCyclePosition UpgradeCyclePositionOf(int level, int levelsInCycle, int levelCount, int upgradeCycle);

class UiUpgradeElementController final : public engine::rx::IDisposable {
public:
    struct Deps {
        EUpgrade type = EUpgrade::None;
        bool disabled = false;
        IUiUpgradeElementView* view = nullptr;
        IBlockable* blockable = nullptr;  // the view's blocker, may be null
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<const UpgradesConfig> upgradesConfig;
        std::shared_ptr<IAdsManager> ads;        // may be null
        std::shared_ptr<IScenesManager> scenes;  // may be null
        std::shared_ptr<IGcUpgrade> upgrades;
    };

    explicit UiUpgradeElementController(Deps deps);
    ~UiUpgradeElementController() override { Dispose(); }

    void Start();
    void Refresh();
    void Buy();
    void Free();
    void Dispose() override;

    EUpgrade Type() const { return _d.type; }

private:
    void SubscribeAds();

    Deps _d;
    engine::rx::CompositeDisposable _lifetime;
    engine::rx::CompositeDisposable _ads;
};

}  // namespace game
