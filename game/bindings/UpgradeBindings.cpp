/*
 * Supplies the upgrade, farm upgrade, boost and trolley screens and the controllers that drive
 * them. BuildUpgradeMain creates the views, BindUpgradeMain makes them resolvable by interface,
 * and the platform and island functions bind controllers whose factories collect views and
 * services on creation. Optional collaborators go through TryResolve and end as null or a default
 * config, while required ones go through Resolve. BindUpgradeIsland probes for its screens while
 * binding, so the views must be built and bound before it runs.
 */
#include "game/bindings/UpgradeBindings.h"

#include "core/config/BoostsConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/TrolleyConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/rx/FrameScheduler.h"
#include "farm/buildings/Buildings.h"
#include "farm/buildings/IBuildingsZone.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/IAdsManager.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/HudBoostController.h"
#include "ui/hud/HudBoostView.h"
#include "ui/map/UiMapScreen.h"
#include "ui/screens/IUiBoostScreen.h"
#include "ui/screens/IUiUpgradeScreen.h"
#include "ui/screens/UiBoostScreen.h"
#include "ui/screens/UiUpgradeController.h"
#include "ui/screens/UiUpgradeScreen.h"
#include "ui/shop/UiShopScreen.h"

namespace game {

namespace {

// A main scene built without the screens (tests of the installers) binds no controllers.
template <typename T>
bool HasScreen(engine::di::Container& c) {
    try {
        // An unbound type gives null, and a type bound to the hierarchy with no such object
        // throws; both count as absent. The probe does a real lookup, so its answer holds only for
        // the scene as it is at the call.
        return c.TryResolve<T>() != nullptr;
    } catch (const engine::di::DiError&) {
        return false;
    }
}

}  // namespace

// Each view built here has its own lookup in BindUpgradeMain; a new screen needs a line in both.
void BuildUpgradeMain(engine::Scene& scene) {
    UiUpgradeScreen::Build(scene);
    UiFarmUpgradeScreen::Build(scene);
    UiBoostScreen::Build(scene);
    UiTrolleyScreen::Build(scene);
    HudBoostView::Build(scene);
}

void BindUpgradeMain(engine::di::Container& c) {
    c.Bind<IUiUpgradeScreen>().FromComponentInHierarchy();
    c.Bind<IUiFarmUpgradeScreen>().FromComponentInHierarchy();
    // The shop and the map are placed by BuildUiMain itself, not by BuildUpgradeMain, so these two
    // rows depend on that wider builder.
    c.BindInterfacesTo<UiShopScreen>().FromComponentInHierarchy();
    c.BindInterfacesTo<UiMapScreen>().FromComponentInHierarchy();
    c.Bind<IUiBoostScreen>().FromComponentInHierarchy();
    c.Bind<IUiTrolleyScreen>().FromComponentInHierarchy();
    c.Bind<IHudBoostView>().FromComponentInHierarchy();
}

void BindHudBoostPlatform(engine::di::Container& c) {
    c.BindInterfacesTo<HudBoostController>()
        .FromMethod([](engine::di::Container& r) {
            auto manager = r.TryResolve<IRemoteConfigManager>();
            auto boosts = r.TryResolve<BoostsConfig>();
            auto flags = r.TryResolve<FeatureFlagsConfig>();
            HudBoostController::Deps d;
            // The probe comes first because a bare TryResolve would throw when the view is bound
            // but not in the scene. The controller is bound either way and then gets a null view.
            d.view = HasScreen<IHudBoostView>(r) ? r.TryResolve<IHudBoostView>() : nullptr;
            // Copied by value: later changes to the bound record do not reach the controller
            // through this field.
            d.boostsConfig = boosts ? *boosts : BoostsConfig{};
            d.profile = r.TryResolve<GameProfile>();
            d.ads = r.TryResolve<IAdsManager>();
            d.boosts = r.TryResolve<IBoostsManager>();
            // The zone is no screen, but it too is bound from the hierarchy, so it needs the same
            // guard.
            d.zone = HasScreen<IBuildingsZone>(r) ? r.TryResolve<IBuildingsZone>() : nullptr;
            d.spawner = r.TryResolve<IBoosterSpawner>();
            d.level = r.TryResolve<IGcLevel>();
            d.featureFlags = flags ? *flags : FeatureFlagsConfig{};
            // Read once, at creation; without a manager both this and remoteManager are null.
            d.remoteConfig = manager ? manager->GetRemoteConfig() : nullptr;
            d.remoteManager = manager;
            return std::make_shared<HudBoostController>(std::move(d));
        })
        .AsSingle();
}

void BindUpgradeIsland(engine::di::Container& c) {
    // Both or neither: with the upgrade screen present and the farm one absent, no controller is
    // bound at all. The check guards the plain Resolve calls on these screens in the factories
    // below.
    if (!HasScreen<IUiUpgradeScreen>(c) || !HasScreen<IUiFarmUpgradeScreen>(c)) return;
    c.BindInterfacesTo<UiUpgradeController>()
        .FromMethod([](engine::di::Container& r) {
            auto manager = r.TryResolve<IRemoteConfigManager>();
            auto trolley = r.TryResolve<TrolleyConfig>();
            UiUpgradeController::Deps d;
            // Resolve marks what this controller cannot be built without; a failure here stops its
            // creation, unlike the TryResolve rows, which pass null on.
            d.screen = r.Resolve<IUiUpgradeScreen>();
            d.profile = r.Resolve<GameProfile>();
            d.upgradesConfig = r.Resolve<UpgradesConfig>();
            d.trolleyConfig = trolley ? *trolley : TrolleyConfig{};
            d.ads = r.TryResolve<IAdsManager>();
            d.remoteConfig = manager ? manager->GetRemoteConfig() : nullptr;
            d.buildings = r.Resolve<Buildings>();
            d.upgrades = r.Resolve<IGcUpgrade>();
            d.gameController = r.TryResolve<IGameController>();
            d.navigator = r.Resolve<IUiNavigator>();
            d.scheduler = r.TryResolve<engine::rx::FrameScheduler>();
            return std::make_shared<UiUpgradeController>(std::move(d));
        })
        .AsSingle();
    c.BindInterfacesTo<UiFarmUpgradeController>()
        .FromMethod([](engine::di::Container& r) {
            return std::make_shared<UiFarmUpgradeController>(r.Resolve<IUiFarmUpgradeScreen>(),
                                                             r.Resolve<IUiNavigator>(),
                                                             r.TryResolve<engine::rx::FrameScheduler>());
        })
        .AsSingle();
}

}  // namespace game
