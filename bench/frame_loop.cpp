// Cost of the engine's frame: an idle frame, a frame with many updating objects, and the whole
// game running headless from the splash to a loaded island.

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameMain.h"
#include "sdk/core/Quorlane.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

std::unique_ptr<engine::Application> HeadlessApp() {
    auto app = std::make_unique<engine::Application>(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    app->SetHeadless(true);
    return app;
}

class Spinner : public engine::Component {
public:
    void Update() override { _angle += 1.0f; }

private:
    float _angle = 0.0f;
};

void BM_IdleFrame(benchmark::State& state) {
    auto app = HeadlessApp();
    for (auto _ : state) app->Frame();
}
BENCHMARK(BM_IdleFrame);

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    auto app = HeadlessApp();
    engine::Scene& scene = app->Scenes().CreateScene("Bench");
    app->Scenes().SetActiveScene(scene);
    for (int i = 0; i < state.range(0); ++i) scene.CreateGameObject("Spinner").AddComponent<Spinner>();
    for (auto _ : state) app->Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(100)->Arg(1000)->Arg(10000);

// 600 frames of the real game, headless: splash, SDK start-up, scene loads, first island.
void BM_GameHeadless600Frames(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "mowland-bench";
    std::filesystem::create_directories(dataDir);
    for (auto _ : state) {
        auto app = HeadlessApp();
        game::GameOptions options;
        options.dataDir = dataDir;
        options.headless = true;
        {
            auto game = game::GameMain::Install(*app, std::move(options));
            for (int i = 0; i < 600; ++i) app->Frame();
        }
        sdk::Quorlane::ResetForTests();
    }
}
BENCHMARK(BM_GameHeadless600Frames)->Unit(benchmark::kMillisecond);

}  // namespace
