#pragma once
// The upgrade screen's controller, one per island scene: opens the screen when the hero walks
// into an unlocked upgrade building, starts every show on the saw tab (the mower tab for the
// walking mower), unlocks the truck tab for the driver and the trolley tab from its level, runs
// the saw tab's upgrade cycle (its block and next-cycle ad) and may ask for an interstitial on
// close. UiFarmUpgradeController only closes the farm screen through the framework.

#include "core/config/EAvatar.h"
#include "core/config/EUpgradePartition.h"
#include "core/config/TrolleyConfig.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/screens/UiControllerBase.h"

#include <memory>

namespace game {

class Buildings;
class GameProfile;
class IAdsManager;
class IGameController;
class IGcUpgrade;
class IUiFarmUpgradeScreen;
class IUiUpgradeScreen;
struct RemoteConfig;
struct UpgradesConfig;

class UiUpgradeController final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IUiUpgradeScreen> screen;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<const UpgradesConfig> upgradesConfig;
        TrolleyConfig trolleyConfig;
        std::shared_ptr<IAdsManager> ads;  // may be null
        std::shared_ptr<RemoteConfig> remoteConfig;
        std::shared_ptr<Buildings> buildings;
        std::shared_ptr<IGcUpgrade> upgrades;
        std::shared_ptr<IGameController> gameController;  // may be null: nothing is locked
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;  // may be null
    };

    explicit UiUpgradeController(Deps deps);

    IUiScreen& Screen() override;
    void Initialize() override;
    void Dispose() override;

    EUpgradePartition SawPartition() const;
    EUpgradePartition Selected() const { return _selected; }
    int MaxCycleCount() const { return _maxCycleCount; }

    void Select(EUpgradePartition partition);
    void UpdateCycleState();

private:
    void ApplyAvatar(EAvatar avatar);
    void Shown();
    void CloseStep();

    Deps _d;
    engine::rx::CompositeDisposable _openDisposables;
    int _maxCycleCount = 0;
    bool _shown = false;
    EUpgradePartition _selected = EUpgradePartition::Saw;
};

class UiFarmUpgradeController final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    UiFarmUpgradeController(std::shared_ptr<IUiFarmUpgradeScreen> screen, std::shared_ptr<IUiNavigator> navigator,
                            std::shared_ptr<engine::rx::FrameScheduler> scheduler);

    IUiScreen& Screen() override;
    void Initialize() override;

private:
    std::shared_ptr<IUiFarmUpgradeScreen> _screen;
};

}  // namespace game
