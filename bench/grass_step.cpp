// The grass step's cost per frame: four saw discs of one tool sweeping the largest island in
// lanes at full speed, with the cut-mask saver and the cut particles listening, as in play.
// Also the cost of encoding and saving every chunk of that island's mask.

#include "bench/grass_island.h"

#include "engine/core/Application.h"
#include "engine/core/FixedStepClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace grass_bench;

const LargestIsland& Island() {
    static const LargestIsland island = LargestIsland::Load();
    return island;
}

// One iteration mows the whole island once, on a fresh mask; the time is the erase passes only.
void BM_GrassStepFourErasers(benchmark::State& state) {
    engine::Application app(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    app.SetHeadless(true);
    app.MakeCurrent();
    long long cleared = 0, frames = 0;
    double seconds = 0;
    glm::ivec2 size{0};
    for (auto _ : state) {
        GrassRig rig(app, Island());
        size = rig.map->Size();
        std::deque<BenchEraser> discs;  // erasers are RefTargets: built in place, never copied
        for (int i = 0; i < 4; ++i) discs.emplace_back(rig.tool);
        LawnMowerPath path(rig.manager->GrassArea_w());
        for (size_t i = 0; i < discs.size(); ++i) {
            discs[i].Place({path.x, path.y + LawnMowerPath::Spacing * i}, LawnMowerPath::Radius);
            rig.map->AddCircleEraser(discs[i]);
        }
        double pass = 0;
        while (!path.done) {
            path.Step(1.0f / 60.0f, discs);
            const auto t0 = std::chrono::steady_clock::now();
            cleared += rig.map->EraseFrame();
            pass += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
        }
        seconds += pass;
        state.SetIterationTime(pass);
    }
    state.counters["us_per_frame"] = frames ? 1e6 * seconds / frames : 0.0;
    state.counters["texels_per_frame"] = frames ? static_cast<double>(cleared) / frames : 0.0;
    state.counters["frames_per_pass"] = static_cast<double>(frames) / std::max<long long>(1, state.iterations());
    state.SetLabel(
        fmt::format("{}: {} grass blocks, mask {}x{}", Island().name, Island().blocks.size(), size.x, size.y));
}
BENCHMARK(BM_GrassStepFourErasers)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GrassSaveEveryChunk(benchmark::State& state) {
    engine::Application app(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    app.SetHeadless(true);
    app.MakeCurrent();
    GrassRig rig(app, Island());
    for (auto _ : state) {
        rig.saver->SaveAllChunks();
        benchmark::DoNotOptimize(rig.store->store.size());
    }
    const glm::ivec2 chunks = rig.saver->ChunkCount();
    state.counters["chunks"] = chunks.x * chunks.y;
    state.SetLabel(fmt::format("{}: {} chunks of 4096 bytes as Base64", Island().name, chunks.x * chunks.y));
}
BENCHMARK(BM_GrassSaveEveryChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
