/*
 * Fills the run-wide container and gives scene containers access to the live config and profile.
 * InstallBindings settles the entity world, binds whichever platform objects the runtime carries,
 * then registers the services, whose factories run later and so capture what they need by value.
 * InstallSceneBindings works on a scene's container instead and reads through the managers bound
 * here.
 */
#include "game/installers/ProjectInstaller.h"

#include "core/controller/GameController.h"
#include "core/controller/GameEvents.h"
#include "core/features/Features.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileBuilder.h"
#include "core/profile/GameProfileManager.h"
#include "core/save/DevicePrefsSaver.h"
#include "core/save/IPrefsSaver.h"
#include "core/save/PrefsGameSaver.h"
#include "core/save/legacy/GameSaver.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/GameExit.h"
#include "core/startup/ScenesManager.h"
#include "core/utils/ITimer.h"
#include "core/utils/Timer.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ecs/World.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/IPrefs.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/RxFrameDriver.h"
#include "game/devtools/InputManager.h"
#include "services/IRemoteConfigManager.h"
#include "services/IapDeliver.h"
#include "services/IapFacade.h"
#include "services/NetworkStatusManager.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigLoader.h"
#include "services/RemoteConfigManager.h"
#include "world/hay/HayBindings.h"
#include "world/hay/HayEntityTemplate.h"
#include "world/hub/PlatformProxy.h"

#include <stdexcept>

namespace game {

namespace {

// The run's platform objects belong to main; the container only points at them.
template <typename T>
std::shared_ptr<T> NotOwned(T* object) {
    // Aliasing an empty owner gives a pointer with a use count of 0 that deletes nothing. A
    // weak_ptr made from it is expired at once, so don't track these objects that way; they must
    // outlive the container.
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

}  // namespace

void ProjectInstaller::InstallBindings(engine::di::Container& c) {
    // The hay entity template comes first: every island's spawner copies it.
    if (!_runtime.world) _runtime.world = std::make_shared<engine::ecs::World>();
    // The world is dereferenced here, so it must exist by now. The same pointer goes to
    // BindHayProject below, which keeps the template and the hay services in one world.
    HayEntityTemplate::Create(*_runtime.world);
    if (_exit) c.BindInstance(_exit);
    // Platform: the store and app events main opened, and the frame scheduler every timer and
    // frame delay of the game runs on (driven in frame stage 4 of the context's application).
    if (_runtime.prefs) c.Bind<engine::IPrefs>().FromInstance(NotOwned(_runtime.prefs));
    // With a null pointer the type stays unbound, so users have to ask with TryResolve, as the
    // market's factories do.
    if (_runtime.appEvents) c.Bind<engine::AppEvents>().FromInstance(NotOwned(_runtime.appEvents));
    if (_runtime.scheduler) {
        c.Bind<engine::rx::FrameScheduler>().FromInstance(NotOwned(_runtime.scheduler));
    } else {
        c.Bind<engine::rx::FrameScheduler>()
            .FromMethod([](engine::di::Container& container) {
                engine::Application* app = container.GetApplication();
                // This check sits in the factory, so a missing application shows up when the
                // scheduler is made, not when it is bound.
                if (!app) throw engine::di::DiError("The project context has no application for the frame scheduler");
                auto driver = std::make_shared<engine::rx::RxFrameDriver>(*app);
                // Points at the scheduler but shares ownership of the driver, so the driver lives
                // as long as someone holds the scheduler. Returning a plain pointer to the member
                // would let the driver die at the end of this factory.
                return std::shared_ptr<engine::rx::FrameScheduler>(driver, &driver->Scheduler());
            })
            .AsSingle();
    }

    c.Bind<IPrefsSaver>().To<DevicePrefsSaver>().AsSingle();
    c.BindInterfacesTo<Bootstrap>().AsSingle();
    c.Bind<engine::Transform>()
        .WithId(Bootstrap::ParentId)
        .FromMethod([](engine::di::Container& container) {
            engine::Scene* scene = container.GetScene();
            if (!scene) throw engine::di::DiError("The project context has no scene for Bootstrap's object");
            // Every run of this factory adds another object to the scene, so the binding has to
            // stay single.
            engine::Transform& transform = scene->CreateGameObject("Bootstrap").GetTransform();
            // The object belongs to its scene; the container only points at it.
            return std::shared_ptr<engine::Transform>(std::shared_ptr<void>(), &transform);
        })
        .AsSingle();
    c.BindInterfacesAndSelfTo<Features>().AsSingle();
    c.BindInterfacesTo<PlatformProxy>().AsSingle();
    c.BindInterfacesTo<RemoteConfigLoader>().AsSingle();
    c.BindInterfacesTo<RemoteConfigManager>().AsSingle();
    c.BindInterfacesTo<GameController>().AsSingle();
    // Without a stored profile the saver reads the old version's save file once.
    c.BindInterfacesTo<PrefsGameSaver>()
        .FromMethod([dataDir = _runtime.dataDir](engine::di::Container& container) {
            // An empty folder passes a null old-format saver, so that there is no old file to look
            // for.
            return std::make_shared<PrefsGameSaver>(container.Resolve<IPrefsSaver>(),
                                                    dataDir.empty() ? nullptr : std::make_shared<GameSaver>(dataDir));
        })
        .AsSingle();
    // The raw keyboard pointer is copied into the factory and handed on, null included; a real one
    // must outlive the input manager.
    c.BindInterfacesTo<InputManager>()
        .FromMethod(
            [keyboard = _runtime.keyboard](engine::di::Container&) { return std::make_shared<InputManager>(keyboard); })
        .AsSingle();
    c.BindInterfacesTo<NetworkStatusManager>().AsSingle();
    BindHayProject(c, _runtime.world);
    // The hook runs the manager's own follow-up step after the object has been made.
    c.BindInterfacesTo<GameProfileManager>().AsSingle().OnInstantiated<GameProfileManager>(
        [](engine::di::Resolver&, GameProfileManager& manager) { manager.OnInstantiated(); });
    // Eager, unlike the neighbouring singles: it is made without waiting for someone to ask for
    // it.
    c.BindInterfacesTo<ScenesManager>().FromNewComponentOnNewGameObject().AsEagerSingle();
    c.BindInterfacesTo<GameProfileBuilder>().AsSingle();
    c.Bind<GameEvents>().AsSingle();
    c.BindInterfacesTo<IapDeliver>().AsSingle();
    c.BindInterfacesTo<IapFacade>().AsSingle();
    // Transient, so each request gets its own timer and two users can't disturb each other's
    // timing.
    c.Bind<ITimer>().To<Timer>().AsTransient();
}

void ProjectInstaller::InstallSceneBindings(engine::di::Container& c) {
    // Single within the scene's container: the getter's result is kept there, so a profile swapped
    // later is seen only by contexts built after the swap.
    c.Bind<RemoteConfig>()
        .FromGetter<IRemoteConfigManager>([](IRemoteConfigManager& manager) { return manager.GetRemoteConfig(); })
        .AsSingle();
    c.Bind<GameProfile>()
        .FromGetter<IGameProfileManager>([](IGameProfileManager& manager) { return manager.GetGameProfile(); })
        .AsSingle();
}

}  // namespace game
