#pragma once
// Loads the game's scenes additively and in order: splash stage, main, platform, then the island
// of the current level; raises one event after each stage, publishes the island load progress,
// swaps islands and reloads everything on request. Lives on its own object in the project
// scene for the whole run.

#include "core/config/ScenesConfig.h"
#include "core/startup/IScenesManager.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class SceneManager;
}

namespace game {

class GameExit;
class IGameProfileManager;

class ScenesManager final : public engine::Component, public IScenesManager, public engine::di::IInjectable {
public:
    using Interfaces = engine::di::Interfaces<IScenesManager>;

    // Exit code of the run when no island scene can be loaded at all.
    static constexpr int IslandLoadFailedExitCode = 3;

    // The project context makes it on a new object and injects it at once.
    void Inject(engine::di::Resolver& resolver) override;
    // `exit` (optional) receives the failure when no island scene can be loaded.
    void Construct(std::shared_ptr<IGameProfileManager> profiles, std::shared_ptr<const ScenesConfig> config,
                   std::shared_ptr<GameExit> exit = nullptr);

    // --- IScenesManager
    engine::rx::Observable<engine::rx::Unit> OnSplashComplete() const override { return _onSplashComplete; }
    engine::rx::Observable<engine::rx::Unit> OnPlatformLoaded() const override { return _onPlatformLoaded; }
    engine::rx::Observable<engine::rx::Unit> OnIslandLoaded() const override { return _onIslandLoaded; }
    const engine::rx::ReadOnlyReactiveProperty<float>& SceneLoadProgress() const override { return _sceneLoadProgress; }
    void LoadIsland() override;
    void UnloadIsland() override;
    void ReloadAllScenes(std::function<void()> onUnloadCallback) override;

    // Whether the island scene of the current level is loaded.
    bool IsIslandLoaded() const;
    // Island scene for a level number: entry (level - 1) mod count of the island list.
    std::string IslandSceneName(int levelNumber) const;

protected:
    void Start() override;

private:
    engine::Routine LoadScenes();
    engine::Routine LoadIslandRoutine();
    engine::SceneManager& Scenes() const;
    int CurrentLevelNumber() const;

    std::shared_ptr<IGameProfileManager> _profiles;
    std::shared_ptr<const ScenesConfig> _config;
    std::shared_ptr<GameExit> _exit;
    engine::rx::ReactiveCommand<> _onSplashComplete;
    engine::rx::ReactiveCommand<> _onPlatformLoaded;
    engine::rx::ReactiveCommand<> _onIslandLoaded;
    engine::rx::ReactiveProperty<float> _sceneLoadProgress{0.0f};
    // The island scene last asked to load; after a fallback it differs from the level's own.
    std::string _islandScene;
};

}  // namespace game
