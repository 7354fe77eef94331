// The wiring's cost in the real game, headless: the time each context takes to build (project,
// main, platform, the first island, an island built by a travel, and the object contexts of the
// scenes, each with its installers' resolution, injection and initialize step), and the time
// from start to OnLoadingComplete less the splash (wall time from the splash's end to the moment
// the level reports itself loaded). Counters are milliseconds.

#include "core/config/RootConfig.h"
#include "core/level/IGcLevel.h"
#include "core/startup/IScenesManager.h"
#include "engine/core/Application.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/di/ObjectContext.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "sdk/core/Quorlane.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The floating-point duration keeps fractions of a millisecond: 1500 microseconds give 1.5, not 1.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Build times of one scene's object contexts in milliseconds; contexts of 2 ms and 5 ms give total
// 7, slowest 5 and count 2.
struct ObjectTimes {
    double total = 0.0;
    double slowest = 0.0;
    int count = 0;
};

// Walks the hierarchy under each root object and reads the time each container recorded for its
// own build, so it can run long after the builds. A scene that isn't found gives all zeros, and
// contexts not yet built aren't counted.
ObjectTimes ObjectContextTimes(engine::Application& app, const std::string& sceneName) {
    ObjectTimes times;
    engine::Scene* scene = app.Scenes().GetSceneByName(sceneName);
    if (!scene) return times;
    for (engine::GameObject* root : scene->RootGameObjects()) {
        for (auto* context : root->GetComponentsInChildren<engine::di::ObjectContext>(true)) {
            if (!context->IsBuilt()) continue;
            const double ms = context->GetContainer().BuildSeconds() * 1000.0;
            times.total += ms;
            times.slowest = std::max(times.slowest, ms);
            ++times.count;
        }
    }
    return times;
}

void BM_ContextBuildAndStartUp(benchmark::State& state) {
    // Console output during start-up would add to the wall times measured below.
    engine::Log::SetConsole(false);
    std::map<std::string, double> sums;
    for (auto _ : state) {
        const auto dataDir =
            std::filesystem::temp_directory_path() / ("mowland-bench-contexts-" + std::to_string(state.iterations()));
        // Whatever an earlier run left here goes first, so the game starts without saved data.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        auto app = std::make_unique<engine::Application>(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        app->SetHeadless(true);
        game::GameOptions options;
        options.dataDir = dataDir;
        options.headless = true;
        {
            const auto start = Clock::now();
            auto game = game::GameMain::Install(*app, std::move(options));
            const auto& scenes = *game->Config().Scenes;
            engine::rx::CompositeDisposable subscriptions;
            std::optional<Clock::time_point> splashEnd;
            std::optional<Clock::time_point> loaded;
            bool followed = false;
            // The limit is 3600 frames, 60 seconds of game time at the fixed step, so a game that
            // never loads ends in the error below instead of hanging the benchmark.
            for (int frame = 0; frame < 60 * 60 && !loaded; ++frame) {
                app->Frame();
                // The project container can be resolved from only once its context exists, so this
                // is polled after each frame; the flag keeps the subscription to one.
                if (!followed && game->HasProjectContext()) {
                    followed = true;
                    auto manager = game->ProjectContainer().Resolve<game::IScenesManager>();
                    subscriptions.Add(manager->OnSplashComplete().Subscribe([&] { splashEnd = Clock::now(); }));
                }
                auto* main = game::GameScenes::SceneContainer(*app, scenes.Main);
                // Taken after the whole frame has run, so the time includes the rest of the frame
                // in which the level finished loading.
                if (main && main->Resolve<game::IGcLevel>()->IsLevelLoaded()) loaded = Clock::now();
            }
            // Both times are dereferenced below, so a level that loaded without a splash event
            // being seen also counts as a failure.
            if (!loaded || !splashEnd) {
                state.SkipWithError("the game never reported its level loaded");
                break;
            }
            sums["start_to_loaded_ms"] += Ms(*loaded - start);
            sums["loaded_less_splash_ms"] += Ms(*loaded - *splashEnd);
            sums["project_ms"] += game->ProjectContainer().BuildSeconds() * 1000.0;
            sums["main_ms"] += game::GameScenes::SceneContainer(*app, scenes.Main)->BuildSeconds() * 1000.0;
            sums["platform_ms"] += game::GameScenes::SceneContainer(*app, scenes.Platform)->BuildSeconds() * 1000.0;
            const std::string first = scenes.Islands.front();
            sums["island_ms"] += game::GameScenes::SceneContainer(*app, first)->BuildSeconds() * 1000.0;
            ObjectTimes platformObjects = ObjectContextTimes(*app, scenes.Platform);
            ObjectTimes islandObjects = ObjectContextTimes(*app, first);
            sums["platform_objects_ms"] += platformObjects.total;
            sums["platform_objects"] += platformObjects.count;
            // The larger of the two scenes' maxima is added per iteration, so the counter is an
            // average of maxima: 4, 6 and 5 ms report 5.
            sums["slowest_object_ms"] += std::max(platformObjects.slowest, islandObjects.slowest);
            sums["island_objects_ms"] += islandObjects.total;

            // A travel rebuilds the island context alone.
            auto* main = game::GameScenes::SceneContainer(*app, scenes.Main);
            // Island numbers start at 1 while the list starts at 0, so island 2 is looked up as
            // Islands[1].
            main->Resolve<game::IGcLevel>()->GoToIsland(2);
            const std::string second = scenes.Islands.size() > 1 ? scenes.Islands[1] : first;
            engine::di::Container* island = nullptr;
            for (int frame = 0; frame < 60 * 30; ++frame) {
                app->Frame();
                island = game::GameScenes::SceneContainer(*app, second);
                // The loaded flag alone could still be the first island's, so the second island's
                // container must exist as well.
                if (island && main->Resolve<game::IGcLevel>()->IsLevelLoaded() && second != first) break;
            }
            if (island) sums["travel_island_ms"] += island->BuildSeconds() * 1000.0;
            // The splash callback writes to splashEnd by reference, so it is detached while that
            // local still exists.
            subscriptions.Dispose();
        }
        // The block's end has already destroyed the game, while the application lives until the
        // iteration ends.
        sdk::Quorlane::ResetForTests();
        std::filesystem::remove_all(dataDir);
    }
    // The sums become averages per iteration; platform_objects is a number of contexts, not
    // milliseconds.
    for (const auto& [name, sum] : sums) state.counters[name] = sum / static_cast<double>(state.iterations());
}
// Iterations are fixed at three because each is a whole game start. The benchmark's own time also
// covers the travel and the clean-up, so the counters carry the separate costs.
BENCHMARK(BM_ContextBuildAndStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
