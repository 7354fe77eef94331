#include "game/installers/MainSceneInstaller.h"
#include "game/analytics/GameplayAnalytics.h"
#include "game/analytics/MetaplayAnalytics.h"

#include "core/config/AdsConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/PrefabConfig.h"
#include "core/level/GcLevelVeil.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/GcUpgrade.h"
#include "engine/di/Container.h"
#include "game/bindings/FarmBindings.h"
#include "game/bindings/HeroBindings.h"
#include "game/bindings/UiBindings.h"
#include "game/bindings/UpgradeBindings.h"
#include "game/devtools/GoogleSheetsInstaller.h"
#include "game/installers/HudInstaller.h"
#include "game/installers/ProjectInstaller.h"
#include "services/AdsManager.h"
#include "services/IRemoteConfigManager.h"
#include "ui/IUiNavigator.h"
#include "ui/Veil.h"
#include "ui/dev/DevHudViews.h"
#include "ui/store/UiOfferScreen.h"
#include "ui/store/UiPopupOfferScreen.h"
#include "ui/store/UiPurchaseResult.h"
#include "world/hub/IPlatformProxy.h"

namespace game {

void MainSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    // The balance spreadsheet, first: its start-up load rewrites records the services below read.
    GoogleSheetsInstaller().InstallBindings(c);
    c.BindInterfacesTo<GcUpgrade>().AsSingle();
    c.BindInterfacesTo<AdsManager>()
        .FromMethod([](engine::di::Container& r) {
            AdsManager::Collaborators s;
            s.adsConfig = r.TryResolve<AdsConfig>();
            s.profile = r.TryResolve<GameProfile>();
            s.remoteConfigManager = r.TryResolve<IRemoteConfigManager>();
            if (auto proxy = r.TryResolve<IPlatformProxy>()) s.heroEndUpload = proxy->OnHeroEndUpload();
            if (auto upgrades = r.TryResolve<IGcUpgrade>()) s.buyUpgrade = upgrades->OnBuyUpgrade().AsUnitObservable();
            if (auto level = r.TryResolve<IGcLevel>()) s.isLevelLoaded = level->IsLevelLoadedChanged();
            if (auto navigator = r.TryResolve<IUiNavigator>()) {
                s.screen = navigator->Screen();
                s.currentScreen = [navigator] { return navigator->Screen().Value(); };
            }
            return std::make_shared<AdsManager>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<GcLevelVeil>().AsSingle();
    HeroBindings::BindMain(c);
    c.BindInterfacesTo<Veil>().FromComponentInHierarchy();
    // Buildings, then the navigator (which follows the active building), the screens, the reward
    // effect and its label pool.
    BindFarmMain(c);
    BindUiMain(c, *c.Resolve<PrefabConfig>());
    HudInstaller::InstallBindings(c, EInstallerScene::Main);
    c.BindInterfacesTo<UiPurchaseResult>().FromComponentInHierarchy();
    BindUpgradeMain(c);
    // The developer HUD's views (used only in development builds with WithDevHud).
    c.Bind<IDevHudView>().To<DevHudView>().FromComponentInHierarchy();
    c.Bind<IDevHudActivatorView>().To<DevHudActivatorView>().FromComponentInHierarchy();
    // The store (only with in-app purchases) and the pack offer popup.
    auto flags = c.TryResolve<FeatureFlagsConfig>();
    if (flags && flags->WithIAP) c.BindInterfacesTo<UiOfferScreen>().FromComponentInHierarchy();
    c.BindInterfacesTo<UiPopupOfferScreen>().FromComponentInHierarchy();
    // The analytics components, made with the scene.
    c.Bind<GameplayAnalytics>().FromComponentInHierarchy().AsEagerSingle();
    c.Bind<MetaplayAnalytics>().FromComponentInHierarchy().AsEagerSingle();
    // Settings views and the other screens come with their subsystems.
}

}  // namespace game
