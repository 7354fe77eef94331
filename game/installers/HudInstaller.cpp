/*
 * Wires the HUD by choosing one of three binding tables from the scene kind. The main table
 * exposes views and screens found in the hierarchy; the island and platform tables bind
 * controllers whose factories gather those views, configs and services when the controller is
 * resolved. Nearly everything is looked up as optional, so controllers are handed whatever was
 * found. BuildViews has to create the views before they are resolved, and the settings choice is
 * made during installation, so the feature flags must be bound by then.
 */
#include "game/installers/HudInstaller.h"

#include "core/config/AdsConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/LinksConfig.h"
#include "core/config/TapticConfig.h"
#include "core/config/TimingsConfig.h"
#include "core/config/UiConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Application.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/TryFound.h"
#include "engine/platform/IPrefs.h"
#include "engine/rx/FrameScheduler.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/facade/IHeroTrunk.h"
#include "hero/taptic/ITapticController.h"
#include "sdk/core/Quorlane.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "services/IAdsManager.h"
#include "services/INetworkStatusManager.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/AdsTimerViews.h"
#include "ui/hud/HudAdsTimerController.h"
#include "ui/hud/HudBonusForUpgradeController.h"
#include "ui/hud/HudBonusForUpgradeView.h"
#include "ui/hud/HudController.h"
#include "ui/hud/HudLevelController.h"
#include "ui/hud/HudLevelProgressController.h"
#include "ui/hud/HudLevelProgressView.h"
#include "ui/hud/HudLevelView.h"
#include "ui/hud/HudTrunkController.h"
#include "ui/hud/HudTrunkView.h"
#include "ui/hud/HudView.h"
#include "ui/hud/IHudCurrencyView.h"
#include "ui/hud/ITripleGemsPopupView.h"
#include "ui/screens/IUiSettings.h"
#include "ui/screens/ProgressResetController.h"
#include "ui/screens/ResetPopup.h"
#include "ui/screens/UiNoInternetController.h"
#include "ui/screens/UiNoInternetScreen.h"
#include "ui/screens/UiRateUsController.h"
#include "ui/screens/UiRateUsScreen.h"
#include "ui/screens/UiSettingsBase.h"
#include "ui/screens/UiSettingsController.h"

namespace game {

using engine::di::TryFound;

namespace {

// Returns a function rather than a number so that a controller reads the current frame's delta at
// each call. The application is picked once, from the container or else the current one; with
// neither, the delta is 0 and timers fed by it stand still.
std::function<float()> ScaledDelta(engine::di::Container& r) {
    engine::Application* app = r.GetApplication() ? r.GetApplication() : engine::Application::Current();
    return [app] { return app ? app->GetTime().DeltaTime() : 0.0f; };
}

template <typename T>
std::shared_ptr<T> NonOwning(T* p) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), p);
}

// The rate-us record's two remote values ("rateus_show_lvl", "rateus_use_native"); without the
// remote configuration, its defaults (0: never asks).
RateUsConfig RemoteRateUs() {
    RateUsConfig config;
    auto remote = sdk::Quorlane::ServiceLocator().Resolve<sdk::IRemoteConfig>();
    if (!remote) return config;
    // Each key is tested on its own, so a missing one keeps its default. With only
    // "rateus_show_lvl" set to 5, startLevel becomes 5 and showNative stays as the record declares
    // it.
    if (remote->HasKey("rateus_show_lvl")) config.startLevel = remote->GetInt("rateus_show_lvl");
    if (remote->HasKey("rateus_use_native")) config.showNative = remote->GetBool("rateus_use_native");
    return config;
}

// HUD views are bound by interface, but the screens and the reset popup by concrete type, because
// the platform controllers pass the same object on in two roles.
void InstallMain(engine::di::Container& c) {
    c.Bind<UiNoInternetScreen>().FromComponentInHierarchy();
    c.Bind<UiRateUsScreen>().FromComponentInHierarchy();
    c.Bind<ResetPopup>().FromComponentInHierarchy();
    c.Bind<IHudView>().FromComponentInHierarchy();
    c.Bind<IHudLevelView>().FromComponentInHierarchy();
    c.Bind<IHudLevelProgressView>().FromComponentInHierarchy();
    c.Bind<IHudTrunkView>().FromComponentInHierarchy();
    c.Bind<IHudBonusForUpgradeView>().FromComponentInHierarchy();
    c.Bind<IHudAdsTimerView>().FromComponentInHierarchy();
    // The settings panel of the configured variant (both are built; the other stays unused).
    auto flags = c.TryResolve<FeatureFlagsConfig>();
    // The flags are read now, not at resolve time. If they are not bound yet the version is None,
    // neither settings panel is bound, and the settings lookups of the HUD and settings
    // controllers have nothing from this table to find.
    const ESettingsVersion version = flags ? flags->SettingsVerstion : ESettingsVersion::None;
    if (version == ESettingsVersion::Simple) c.Bind<IUiSettings>().To<UiSettingsV15>().FromComponentInHierarchy();
    if (version == ESettingsVersion::WithIap) c.Bind<IUiSettings>().To<UiSettingsV16>().FromComponentInHierarchy();
}

// Only the factories are registered here. The lookups inside them run when a controller is
// resolved, against the container doing the resolving, so views from the main scene can be paired
// with the island's own objects.
void InstallIsland(engine::di::Container& c) {
    c.BindInterfacesTo<HudController>()
        .FromMethod([](engine::di::Container& r) {
            return std::make_shared<HudController>(TryFound<IHudView>(r), TryFound<IUiSettings>(r));
        })
        .AsSingle();
    // The trunk display draws on both sides: the view from the main table and the hero's trunk and
    // boosts, alongside the upgrades and profile.
    c.BindInterfacesTo<HudTrunkController>()
        .FromMethod([](engine::di::Container& r) {
            HudTrunkController::Collaborators s;
            s.view = TryFound<IHudTrunkView>(r);
            s.hero = TryFound<IHeroTrunk>(r);
            s.upgrades = r.TryResolve<IGcUpgrade>();
            s.profile = r.TryResolve<GameProfile>();
            s.boosts = TryFound<IBoostsManager>(r);
            s.navigator = r.TryResolve<IUiNavigator>();
            return std::make_shared<HudTrunkController>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<HudLevelProgressController>()
        .FromMethod([](engine::di::Container& r) {
            return std::make_shared<HudLevelProgressController>(TryFound<IHudLevelProgressView>(r),
                                                                r.TryResolve<IGcLevel>());
        })
        .AsSingle();
}

// These controllers follow one pattern: a factory fills a set of optional collaborators and passes
// it on, with time and remote values given as functions where they must be read afresh.
void InstallPlatform(engine::di::Container& c) {
    c.BindInterfacesTo<HudAdsTimerController>()
        .FromMethod([](engine::di::Container& r) {
            return std::make_shared<HudAdsTimerController>(TryFound<IHudAdsTimerView>(r), r.TryResolve<IAdsManager>(),
                                                           r.TryResolve<AdsConfig>(), r.TryResolve<GameProfile>());
        })
        .AsSingle();
    c.BindInterfacesTo<HudBonusForUpgradeController>()
        .FromMethod([](engine::di::Container& r) {
            HudBonusForUpgradeController::Collaborators s;
            s.view = TryFound<IHudBonusForUpgradeView>(r);
            s.profile = r.TryResolve<GameProfile>();
            s.upgrades = r.TryResolve<IGcUpgrade>();
            s.profileManager = r.TryResolve<IGameProfileManager>();
            s.ads = r.TryResolve<IAdsManager>();
            s.currencyView = TryFound<IHudCurrencyView>(r);
            s.uiConfig = r.TryResolve<UiConfig>();
            s.navigator = r.TryResolve<IUiNavigator>();
            // The remote "rew4UpgMpl", read at each offer so a refill counts.
            s.rewardMultiplier = [manager = r.TryResolve<IRemoteConfigManager>()] {
                // The manager is captured but the configuration is fetched at each call. With
                // either missing the multiplier is 1, which leaves a reward unchanged.
                auto remote = manager ? manager->GetRemoteConfig() : nullptr;
                return remote ? remote->RewardForUpgradesMultiplier : 1.0f;
            };
            // The offer runs on scaled time, so slowing or stopping the game's time scale slows or
            // stops it too.
            s.deltaTime = ScaledDelta(r);
            return std::make_shared<HudBonusForUpgradeController>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<UiNoInternetController>()
        .FromMethod([](engine::di::Container& r) {
            UiNoInternetController::Collaborators s;
            s.navigator = r.TryResolve<IUiNavigator>();
            s.scheduler = r.TryResolve<engine::rx::FrameScheduler>();
            // One lookup fills both the screen and popup roles, so what is shown and what is
            // handled as a popup are the same object.
            auto screen = TryFound<UiNoInternetScreen>(r);
            s.screen = screen;
            s.popup = screen;
            s.level = r.TryResolve<IGcLevel>();
            s.timings = r.TryResolve<TimingsConfig>();
            s.network = r.TryResolve<INetworkStatusManager>();
            engine::Application* app = r.GetApplication() ? r.GetApplication() : engine::Application::Current();
            // Unscaled, unlike ScaledDelta: this controller's timing goes on even if the game's
            // time scale is zero.
            s.deltaTime = [app] { return app ? app->GetTime().UnscaledDeltaTime() : 0.0f; };
            return std::make_shared<UiNoInternetController>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<UiRateUsController>()
        .FromMethod([](engine::di::Container& r) {
            UiRateUsController::Collaborators s;
            s.navigator = r.TryResolve<IUiNavigator>();
            s.scheduler = r.TryResolve<engine::rx::FrameScheduler>();
            auto screen = TryFound<UiRateUsScreen>(r);
            s.screen = screen;
            s.popup = screen;
            s.profile = r.TryResolve<GameProfile>();
            // The function itself is passed, not its result, so the remote values are read when
            // the controller asks for them and may arrive after it is built.
            s.config = RemoteRateUs;
            // Without an unload building the uploadEnd stream keeps its default, and no end of
            // unloading reaches the controller.
            if (auto unload = TryFound<IUnloadBuildingFacade>(r)) s.uploadEnd = unload->OnUploadEnd();
            return std::make_shared<UiRateUsController>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<ProgressResetController>()
        .FromMethod([](engine::di::Container& r) {
            // The reset popup is likewise looked up once and passed twice, filling two constructor
            // parameters with one object.
            auto popup = TryFound<ResetPopup>(r);
            return std::make_shared<ProgressResetController>(r.TryResolve<IUiNavigator>(),
                                                             r.TryResolve<engine::rx::FrameScheduler>(), popup, popup,
                                                             r.TryResolve<IGcLevel>());
        })
        .AsSingle();
    c.BindInterfacesTo<UiSettingsController>()
        .FromMethod([](engine::di::Container& r) {
            UiSettingsController::Collaborators s;
            // Finds the panel chosen by the settings version in the main table, so this controller
            // need not know which variant is in use.
            s.view = TryFound<IUiSettings>(r);
            s.haptics = TryFound<ITapticController>(r);
            s.tapticConfig = r.TryResolve<TapticConfig>();
            s.profile = r.TryResolve<GameProfile>();
            s.links = r.TryResolve<LinksConfig>();
            s.ads = r.TryResolve<IAdsManager>();
            s.prefs = r.TryResolve<engine::IPrefs>();
            return std::make_shared<UiSettingsController>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<HudLevelController>()
        .FromMethod([](engine::di::Container& r) {
            HudLevelController::Collaborators s;
            s.view = TryFound<IHudLevelView>(r);
            s.level = r.TryResolve<IGcLevel>();
            s.navigator = r.TryResolve<IUiNavigator>();
            s.popup = TryFound<ITripleGemsPopupView>(r);
            s.timings = r.TryResolve<TimingsConfig>();
            // Level timing also follows the scaled clock, as the upgrade offer does.
            s.deltaTime = ScaledDelta(r);
            return std::make_shared<HudLevelController>(std::move(s));
        })
        .AsSingle();
}

}  // namespace

void HudInstaller::InstallBindings(engine::di::Container& c, EInstallerScene kind) {
    // The scope stays alive until the function returns, so it spans the bindings of whichever
    // table is chosen.
    engine::di::InstallerScope scope(c, "HudInstaller");
    switch (kind) {
        case EInstallerScene::Main:
            InstallMain(c);
            break;
        case EInstallerScene::Island:
            InstallIsland(c);
            break;
        case EInstallerScene::Platform:
            InstallPlatform(c);
            break;
        // A scene of no known kind gets no HUD bindings.
        case EInstallerScene::None:
            break;
    }
}

// Creates the components that the main table looks up, so it must have run before those bindings
// are resolved. Both settings variants are built here regardless of the flag, which decides only
// which of them gets bound.
void HudInstaller::BuildViews(engine::Scene& scene) {
    HudView::Build(scene);
    HudLevelProgressView::Build(scene);
    HudTrunkView::Build(scene);
    HudLevelView::Build(scene);
    HudBonusForUpgradeView::Build(scene);
    HudAdsTimerView::Build(scene);
    UiSettingsV15::Build(scene);
    UiSettingsV16::Build(scene);
    UiNoInternetScreen::Build(scene);
    UiRateUsScreen::Build(scene);
    ResetPopup::Build(scene);
}

}  // namespace game
