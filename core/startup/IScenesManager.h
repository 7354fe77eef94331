#pragma once
// The scene sequence as the rest of the game sees it: one event after each start-up stage, the
// island load progress, island load and unload, and the full reload. The level flow drives
// island travel and the reset through it; the loading veil shows its progress.

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"

#include <functional>

namespace game {

class IScenesManager {
public:
    virtual ~IScenesManager() = default;

    // --- Events, each without payload
    // Splash time elapsed and the SDK initialized; once per run.
    virtual engine::rx::Observable<engine::rx::Unit> OnSplashComplete() const = 0;
    // The main and platform scenes are loaded.
    virtual engine::rx::Observable<engine::rx::Unit> OnPlatformLoaded() const = 0;
    // The island scene of the current level has loaded; it is made the active scene right after.
    virtual engine::rx::Observable<engine::rx::Unit> OnIslandLoaded() const = 0;

    // Progress of the running island load (0 at its start, never forced to 1).
    virtual const engine::rx::ReadOnlyReactiveProperty<float>& SceneLoadProgress() const = 0;

    // --- Operations
    // Starts the asynchronous additive load of the island scene of the current level.
    virtual void LoadIsland() = 0;
    // Starts unloading the island scene of the current level.
    virtual void UnloadIsland() = 0;
    // Unloads island, platform and main scenes, calls the callback at once (before any unload
    // has finished), then runs the start-up sequence again.
    virtual void ReloadAllScenes(std::function<void()> onUnloadCallback) = 0;
};

}  // namespace game
