/*
 * Tells the container how to build the boost objects and what each one receives. The FromMethod
 * lambdas look their dependencies up in the container they are given, so the spawner can use the
 * pick-up factory that is bound after it. The manager feeds the spawner, and both feed the boost
 * popup controller. The pick-up's factory settings are different: they are worked out while
 * BindBoostsPlatform runs, from the config and templates present at that moment.
 */
#include "game/bindings/BoostBindings.h"

#include "core/config/BoostsConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/TrolleyConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "hero/boosts/BoosterFacade.h"
#include "hero/boosts/BoosterInstaller.h"
#include "hero/boosts/BoosterPrefab.h"
#include "hero/boosts/BoosterSpawner.h"
#include "hero/boosts/BoostsManager.h"
#include "hero/boosts/SellBoostController.h"
#include "hero/facade/IHeroBoosts.h"
#include "hero/facade/IHeroTrunk.h"
#include "services/IAdsManager.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiBoostScreen.h"
#include "ui/screens/UiBoostController.h"
#include "ui/screens/UiTrolleyContorller.h"
#include "ui/shop/UiShopController.h"
#include "world/hub/IIslandProxy.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/TryFound.h"
#include "engine/rx/FrameScheduler.h"

namespace game {

using engine::di::TryFound;

namespace {

// The application is chosen once, here, but its delta time is read on each call. The closure keeps
// a plain pointer, so the application has to outlive whoever holds it. Without an application it
// returns 0, and time summed from it stands still.
std::function<float()> ScaledDelta(engine::di::Container& r) {
    engine::Application* app = r.GetApplication() ? r.GetApplication() : engine::Application::Current();
    return [app] { return app ? app->GetTime().DeltaTime() : 0.0f; };
}

// Returns a copy, so the receiver does not see later changes to the bound config. With nothing
// bound, it gets a default-constructed T instead of a failure.
template <typename T>
T ConfigOr(engine::di::Container& r) {
    auto config = r.TryResolve<T>();
    return config ? *config : T{};
}

}  // namespace

// Call this before BindBoostsPlatform, which checks the registry for the pick-up's template while
// it binds.
void RegisterBoostTemplates(engine::PrefabRegistry& prefabs, const BoostsConfig& config) {
    BoosterPrefab::RegisterTemplate(prefabs, config);
}

void BindBoostsPlatform(engine::di::Container& c) {
    c.BindInterfacesTo<SellBoostController>()
        .FromMethod([](engine::di::Container& r) {
            // The pointer converts to the narrower interface, so the controller reaches the unload
            // building only as a sell boost target.
            std::shared_ptr<ISellBoostTarget> unload = TryFound<IUnloadBuildingFacade>(r);
            return std::make_shared<SellBoostController>(ConfigOr<BoostsConfig>(r), unload, ScaledDelta(r));
        })
        .AsSingle();
    // Bound before the spawner, so its initialize runs first: the spawner subscribes to its states.
    c.BindInterfacesTo<BoostsManager>()
        .FromMethod([](engine::di::Container& r) {
            auto manager = r.TryResolve<IRemoteConfigManager>();
            return std::make_shared<BoostsManager>(BoostsManager::Deps{
                r.TryResolve<IGcUpgrade>(), ConfigOr<FeatureFlagsConfig>(r), r.TryResolve<IGcLevel>(),
                manager ? manager->GetRemoteConfig() : nullptr, manager, ConfigOr<BoostsConfig>(r),
                TryFound<IHeroBoosts>(r), TryFound<IHeroTrunk>(r), ScaledDelta(r)});
        })
        .AsSingle();
    c.BindInterfacesTo<BoosterSpawner>()
        .FromMethod([](engine::di::Container& r) {
            auto manager = r.TryResolve<IRemoteConfigManager>();
            const BoostsConfig boosts = ConfigOr<BoostsConfig>(r);
            // The pick-up, made once by the booster factory at a start position.
            BoosterSpawner::Factory factory;
            // If no pick-up factory is bound, the function stays empty, and calling an empty
            // std::function throws. The weak pointer keeps this closure from prolonging the
            // factory's life.
            if (auto made = r.TryResolve<BoosterFacade::Factory>())
                factory = [weak = std::weak_ptr<BoosterFacade::Factory>(made)](const glm::vec3& at) -> IBoosterFacade* {
                    auto f = weak.lock();
                    // Null once the factory is gone. The raw pointer gives the caller no ownership
                    // of the pick-up.
                    return f ? f->Create(at).get() : nullptr;
                };
            // The boosts manager is the one dependency taken with Resolve: the spawner needs it,
            // while the others are looked up as optional or fall back to defaults.
            return std::make_shared<BoosterSpawner>(
                BoosterSpawner::Deps{r.TryResolve<IIslandProxy>(), factory, boosts, r.TryResolve<IGameProfileManager>(),
                                     r.Resolve<IBoostsManager>(), ConfigOr<FeatureFlagsConfig>(r),
                                     r.TryResolve<IGcLevel>(), manager ? manager->GetRemoteConfig() : nullptr, manager,
                                     r.TryResolve<engine::rx::FrameScheduler>(), nullptr});
        })
        .AsSingle();
    {
        // Read during binding, unlike the configs in the lambdas: a BoostsConfig bound after this
        // call would not affect the prefab name or the builder.
        const BoostsConfig boosts = ConfigOr<BoostsConfig>(c);
        engine::di::FactorySettings<glm::vec3> settings;
        settings.prefab = boosts.BoosterPrefab.empty() ? std::string("Booster") : boosts.BoosterPrefab;
        // A scene built without the game's templates (a tool or test scene) makes the plain pick-up.
        engine::Application* app = c.GetApplication();
        if (!app || !app->Prefabs().Has(settings.prefab))
            settings.builder = [boosts](engine::Scene& scene) -> engine::GameObject& {
                return BoosterPrefab::Build(scene, boosts);
            };
        // Each start position gets its own installer, which carries it into the new pick-up's
        // bindings.
        settings.installer = [](const glm::vec3& at) { return std::make_shared<BoosterInstaller>(at); };
        c.BindFactory<BoosterFacade::Factory>(settings);
    }
    // The skin shop.
    c.BindInterfacesTo<UiShopController>().AsSingle();
    // Bound under its own type as well as its interfaces, so it can also be asked for as the
    // concrete class.
    c.BindInterfacesAndSelfTo<UiBoostController>()
        .FromMethod([](engine::di::Container& r) {
            auto manager = r.TryResolve<IRemoteConfigManager>();
            return std::make_shared<UiBoostController>(UiBoostController::Deps{
                r.Resolve<IBoosterSpawner>(), r.Resolve<IBoostsManager>(), ConfigOr<BoostsConfig>(r),
                manager ? manager->GetRemoteConfig() : nullptr, r.TryResolve<IGameProfileManager>(),
                r.TryResolve<IGameController>(), r.TryResolve<IUiNavigator>(), ConfigOr<FeatureFlagsConfig>(r), manager,
                TryFound<IUiBoostScreen>(r), r.TryResolve<IAdsManager>(), r.TryResolve<engine::rx::FrameScheduler>()});
        })
        .AsSingle();
    c.BindInterfacesAndSelfTo<UiTrolleyContorller>()
        .FromMethod([](engine::di::Container& r) {
            // Each dependency here is an optional lookup or a config with defaults, so a null
            // screen, ads manager or scheduler can reach the controller.
            return std::make_shared<UiTrolleyContorller>(UiTrolleyContorller::Deps{
                r.TryResolve<IGcLevel>(), r.TryResolve<IIslandProxy>(), ConfigOr<TrolleyConfig>(r),
                r.TryResolve<IGameProfileManager>(), r.TryResolve<IGameController>(), r.TryResolve<IUiNavigator>(),
                ConfigOr<FeatureFlagsConfig>(r), TryFound<IUiTrolleyScreen>(r), r.TryResolve<IAdsManager>(),
                r.TryResolve<engine::rx::FrameScheduler>()});
        })
        .AsSingle();
}

}  // namespace game
