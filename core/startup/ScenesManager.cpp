#include "core/startup/ScenesManager.h"

#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/startup/GameExit.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Resolver.h"
#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

void ScenesManager::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IGameProfileManager>(), resolver.Resolve<ScenesConfig>(),
              resolver.TryResolve<GameExit>());
}

void ScenesManager::Construct(std::shared_ptr<IGameProfileManager> profiles, std::shared_ptr<const ScenesConfig> config,
                              std::shared_ptr<GameExit> exit) {
    if (!profiles || !config) throw std::invalid_argument("ScenesManager needs the profile manager and ScenesConfig");
    _profiles = std::move(profiles);
    _config = std::move(config);
    _exit = std::move(exit);
}

void ScenesManager::Start() {
    if (!_config) throw std::logic_error("ScenesManager started without its dependencies");
    StartRoutine(LoadScenes());
}

engine::SceneManager& ScenesManager::Scenes() const {
    return GetApplication().Scenes();
}

int ScenesManager::CurrentLevelNumber() const {
    return _profiles->GetGameProfile()->LevelNumber.Value();
}

std::string ScenesManager::IslandSceneName(int levelNumber) const {
    const int count = static_cast<int>(_config->Islands.size());
    if (count == 0) throw std::logic_error("ScenesConfig.Islands is empty");
    // The level number is 1 or more; the wrap keeps a bad value inside the list all the same.
    int index = (levelNumber - 1) % count;
    if (index < 0) index += count;
    return _config->Islands[static_cast<std::size_t>(index)];
}

bool ScenesManager::IsIslandLoaded() const {
    return Scenes().IsLoaded(IslandSceneName(CurrentLevelNumber()));
}

// The scene manager completes a load in the scene stage of a later frame, so "in place on the
// next frame" is a wait until the operation is done (at least one frame).
engine::Routine ScenesManager::LoadScenes() {
    auto& scenes = Scenes();
    if (scenes.IsLoaded(_config->Splash)) {
        co_await engine::WaitForSeconds(_config->SplashScreenTime);
        while (!sdk::Quorlane::IsInitialized()) co_await engine::NextFrame();
        engine::Log::Debug("Splash stage complete");
        _onSplashComplete.Execute();
    }
    if (!scenes.IsLoaded(_config->Main)) {
        auto mainLoad = scenes.LoadSceneAsync(_config->Main);
        do {
            co_await engine::NextFrame();
        } while (!mainLoad->IsDone());
    }
    if (scenes.IsLoaded(_config->Splash)) scenes.UnloadSceneAsync(_config->Splash);
    auto platformLoad = scenes.LoadSceneAsync(_config->Platform);
    do {
        co_await engine::NextFrame();
    } while (!platformLoad->IsDone());
    engine::Log::Debug("Main and platform scenes loaded");
    _onPlatformLoaded.Execute();
    LoadIsland();
}

void ScenesManager::LoadIsland() {
    StartRoutine(LoadIslandRoutine());
}

// A failed island load must not leave the game under the veil: the first island is tried once
// in its place, and when that fails too the run ends with an error exit code.
engine::Routine ScenesManager::LoadIslandRoutine() {
    auto& scenes = Scenes();
    _sceneLoadProgress.SetValue(0.0f);
    std::string sceneName = IslandSceneName(CurrentLevelNumber());
    const std::string asked = sceneName;
    bool fallback = false;
    for (;;) {
        _islandScene = sceneName;
        auto load = scenes.LoadSceneAsync(sceneName);
        while (!load->IsDone()) {
            _sceneLoadProgress.SetValue(load->Progress());
            co_await engine::NextFrame();
        }
        if (!load->Failed()) break;
        engine::Log::Error("Island scene \"{}\" failed to load", sceneName);
        if (fallback) {
            std::string message =
                fmt::format("No island scene could be loaded: \"{}\" and then \"{}\" failed; the game cannot go on",
                            asked, sceneName);
            engine::Log::Error("{}", message);
            if (_exit) _exit->Fail(IslandLoadFailedExitCode, std::move(message));
            GetApplication().Quit();
            co_return;
        }
        fallback = true;
        sceneName = _config->Islands.front();
        engine::Log::Warning("Loading island scene \"{}\" in its place", sceneName);
        _sceneLoadProgress.SetValue(0.0f);
    }
    // Loads complete in the scene stage, after this routine's turn in the frame: seeing the
    // load done here is already one frame after it reported done.
    engine::Log::Debug("Island scene \"{}\" loaded", sceneName);
    _onIslandLoaded.Execute();
    if (auto* island = scenes.GetSceneByName(sceneName)) scenes.SetActiveScene(*island);
}

void ScenesManager::UnloadIsland() {
    std::string name = _islandScene.empty() ? IslandSceneName(CurrentLevelNumber()) : _islandScene;
    _islandScene.clear();
    Scenes().UnloadSceneAsync(name);
}

void ScenesManager::ReloadAllScenes(std::function<void()> onUnloadCallback) {
    UnloadIsland();
    Scenes().UnloadSceneAsync(_config->Platform);
    Scenes().UnloadSceneAsync(_config->Main);
    if (onUnloadCallback) onUnloadCallback();
    StartRoutine(LoadScenes());
}

}  // namespace game
