#include "game/installers/PlatformSceneInstaller.h"

#include "core/config/EmployeeConfig.h"
#include "core/config/FarmConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/IIapConfig.h"
#include "core/config/OffersConfig.h"
#include "core/config/TutorialConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/startup/Environment.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/rx/FrameScheduler.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "game/analytics/CustomEventsSender.h"
#include "game/bindings/BoostBindings.h"
#include "game/bindings/FarmBindings.h"
#include "game/bindings/HeroBindings.h"
#include "game/bindings/UiBindings.h"
#include "game/bindings/UpgradeBindings.h"
#include "game/devtools/DevCheats.h"
#include "game/devtools/DevHudController.h"
#include "game/devtools/RecordUtils.h"
#include "game/installers/EmployeeInstaller.h"
#include "game/installers/HudInstaller.h"
#include "game/installers/ProjectInstaller.h"
#include "hero/walkers/FarmerFacade.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "services/IAdsManager.h"
#include "services/IIapFacade.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/IHudView.h"
#include "ui/store/IUiOfferScreen.h"
#include "ui/store/IUiPopupOfferScreen.h"
#include "ui/store/UiOfferShopController.h"
#include "ui/store/UiPopupOfferController.h"
#include "ui/tutorial/ITutorialHint.h"
#include "ui/tutorial/MetaTutor.h"
#include "ui/tutorial/PathArrow.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialHintsController.h"
#include "world/hay/HayBindings.h"
#include "world/hub/IslandProxy.h"
#include "world/hub/PlatformProxy.h"

namespace game {

namespace {

// A scene without the source (a test or tool scene) offers a stream that never fires.
template <typename T>
std::shared_ptr<T> TryFind(engine::di::Container& c) {
    try {
        return c.TryResolve<T>();
    } catch (const engine::di::DiError&) {
        return nullptr;
    }
}

// The proxy subscribes once this scene has loaded, when the facade has its controller: each
// stream looks its source up in this scene's container only then. The next platform scene hands
// over its own streams before its load ends, so these are never subscribed once this one is gone.
PlatformProxy::PlatformSources PlatformSources(engine::di::Container& c) {
    using engine::rx::Disposable;
    using engine::rx::Observable;
    using engine::rx::Unit;
    engine::di::Container* scene = &c;
    PlatformProxy::PlatformSources sources;
    sources.unloadStartUpload = Observable<Unit>([scene](engine::rx::Observer<Unit> observer) {
        auto unload = TryFind<IUnloadBuildingFacade>(*scene);
        return unload ? unload->OnHeroStartUpload().Subscribe(std::move(observer)) : Disposable{};
    });
    sources.unloadUploadEnd = Observable<Unit>([scene](engine::rx::Observer<Unit> observer) {
        auto unload = TryFind<IUnloadBuildingFacade>(*scene);
        return unload ? unload->OnUploadEnd().Subscribe(std::move(observer)) : Disposable{};
    });
    sources.screen = Observable<EScreen>([scene](engine::rx::Observer<EScreen> observer) {
        auto navigator = TryFind<IUiNavigator>(*scene);
        return navigator ? navigator->Screen().AsObservable().Subscribe(std::move(observer)) : Disposable{};
    });
    return sources;
}

}  // namespace

void PlatformSceneInstaller::InstallBindings(engine::di::Container& c) {
    ProjectInstaller::InstallSceneBindings(c);
    // The platform proxy takes this scene's sources through SetPlatformSources (not a queued
    // injection): the unload building's visits and the navigator's screen.
    if (auto proxy = std::dynamic_pointer_cast<PlatformProxy>(c.TryResolve<IPlatformProxy>()))
        proxy->SetPlatformSources(PlatformSources(c));
    auto flags = c.TryResolve<FeatureFlagsConfig>();
    // The hay pool (made once with this scene), its drawing and the island hub.
    BindHayPlatform(c, *c.Resolve<HayConfig>());
    BindHayDrawing(c);
    c.BindInterfacesTo<IslandProxy>().AsSingle();
    // The buildings zone is bound with the farm, below.
    c.Bind<Environment>().WithId(EnvironmentId).FromComponentInHierarchy();
    // The hero facade, the camera rig and haptics (the hero's saw erasers need the hub above).
    HeroBindings::BindPlatform(c);
    // The farm: the buildings zone, the unload building and hayloft, goods, money packs and demands.
    BindFarmPlatform(c, *c.Resolve<FarmConfig>());
    // The employees' factory and spawner.
    EmployeeInstaller::BindPlatform(c, *c.Resolve<EmployeeConfig>());
    // The standalone farmer, found in the scene.
    c.BindInterfacesTo<FarmerFacade>().FromComponentInHierarchy();
    // The wallets and star rewards, and the ad buttons' loaded state.
    BindUiPlatform(c);
    HudInstaller::InstallBindings(c, EInstallerScene::Platform);
    // The sell boost, the boosts manager, the pick-ups and the boost and trolley popups.
    BindBoostsPlatform(c);
    // The store and the pack offer popup.
    if (flags && flags->WithIAP)
        c.BindInterfacesTo<UiOfferShopController>()
            .FromMethod([](engine::di::Container& r) {
                UiOfferShopController::Deps d;
                d.hud = r.TryResolve<IHudView>();
                d.view = r.TryResolve<IUiOfferScreen>();
                d.profile = r.TryResolve<GameProfile>();
                if (auto f = r.TryResolve<FeatureFlagsConfig>()) d.featureFlags = *f;
                if (auto o = r.TryResolve<OffersConfig>()) d.offers = *o;
                d.ads = r.TryResolve<IAdsManager>();
                d.remoteManager = r.TryResolve<IRemoteConfigManager>();
                d.remoteConfig = r.TryResolve<RemoteConfig>();
                d.iap = r.TryResolve<IIapFacade>();
                d.iapConfig = r.TryResolve<IIapConfig>();
                d.navigator = r.TryResolve<IUiNavigator>();
                d.scheduler = r.TryResolve<engine::rx::FrameScheduler>();
                d.logStoreShow = [](const std::string& trigger) { sdk::PurchaseEvents::LogStoreShow(trigger); };
                return std::make_shared<UiOfferShopController>(std::move(d));
            })
            .AsSingle();
    c.BindInterfacesTo<UiPopupOfferController>()
        .FromMethod([](engine::di::Container& r) {
            UiPopupOfferController::Deps d;
            d.view = r.TryResolve<IUiPopupOfferScreen>();
            d.profile = r.TryResolve<GameProfile>();
            if (auto f = r.TryResolve<FeatureFlagsConfig>()) d.featureFlags = *f;
            if (auto o = r.TryResolve<OffersConfig>()) d.offers = *o;
            d.iap = r.TryResolve<IIapFacade>();
            d.level = r.TryResolve<IGcLevel>();
            d.iapConfig = r.TryResolve<IIapConfig>();
            d.navigator = r.TryResolve<IUiNavigator>();
            d.scheduler = r.TryResolve<engine::rx::FrameScheduler>();
            return std::make_shared<UiPopupOfferController>(std::move(d));
        })
        .AsSingle();
    // The developer tools, the tutorial and the game's own analytics events.
    c.BindInterfacesTo<DevCheats>().AsSingle();
    c.BindInterfacesTo<RecordUtils>().AsSingle();
    // The path hints' arrows, made once with this scene.
    auto tutorial = c.TryResolve<TutorialConfig>();
    c.BindMemoryPool<PathArrow::Pool>(
        engine::di::PoolSettings{PathArrow::TemplateFor(tutorial ? tutorial->ArrowPrefab : ""),
                                 {},
                                 PathArrow::PathArrowPoolInitialSize,
                                 engine::di::EPoolGrowth::OneAtATime,
                                 PathArrow::GroupName});
    c.BindInterfacesTo<DevHudController>().AsSingle();
    c.Bind<ITutorialHint>().FromComponentsInHierarchy();
    c.BindInterfacesTo<TutorialHintsController>().AsSingle();
    c.BindInterfacesTo<TutorialController>().AsSingle();
    // The farm's walk-through only with the farm.
    if (flags && flags->WithFarmerSystem) c.BindInterfacesTo<MetaTutor>().AsSingle();
    c.BindInterfacesTo<CustomEventsSender>().AsSingle();
    // The HUD's boost items.
    BindHudBoostPlatform(c);
    // The farmer, interface controllers, buildings and the farm come with their subsystems.
}

}  // namespace game
