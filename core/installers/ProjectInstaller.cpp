#include "core/installers/ProjectInstaller.h"

#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileManager.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/GameExit.h"
#include "core/startup/ScenesManager.h"
#include "core/utils/ITimer.h"
#include "core/utils/Timer.h"
#include "dev/Features.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

#include <stdexcept>

namespace game {

void ProjectInstaller::InstallBindings(engine::di::Container& c) {
    if (_exit) c.BindInstance(_exit);
    // IPrefsSaver comes with the key-value save format.
    c.BindInterfacesTo<Bootstrap>().AsSingle();
    c.Bind<engine::Transform>()
        .WithId(Bootstrap::ParentId)
        .FromMethod([](engine::di::Container& container) {
            engine::Scene* scene = container.GetScene();
            if (!scene) throw engine::di::DiError("The project context has no scene for Bootstrap's object");
            engine::Transform& transform = scene->CreateGameObject("Bootstrap").GetTransform();
            // The object belongs to its scene; the container only points at it.
            return std::shared_ptr<engine::Transform>(std::shared_ptr<void>(), &transform);
        })
        .AsSingle();
    c.BindInterfacesAndSelfTo<Features>().AsSingle();
    // PlatformProxy, remote configuration, GameController, PrefsGameSaver, InputManager,
    // NetworkStatusManager and EntitiesDestroyer come with their subsystems.
    c.BindInterfacesTo<GameProfileManager>().AsSingle();
    c.BindInterfacesTo<ScenesManager>().FromNewComponentOnNewGameObject().AsEagerSingle();
    // GameProfileBuilder, GameEvents and the product catalogue come with their subsystems.
    c.Bind<ITimer>().To<Timer>().AsTransient();
}

void ProjectInstaller::InstallSceneBindings(engine::di::Container& c) {
    c.Bind<GameProfile>()
        .FromGetter<IGameProfileManager>([](IGameProfileManager& manager) { return manager.GetGameProfile(); })
        .AsSingle();
}

}  // namespace game
