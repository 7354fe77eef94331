// Cost of one analytics report through the provider pipeline: one event sent to five recording
// providers, each merging custom parameters and attaching the global ones ("paid_total" and an
// A/B key), as the game's reports will once the providers are installed.

#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct FiveProviders {
    FiveProviders() {
        engine::Log::SetConsole(false);
        sdk::Quorlane::ResetForTests();
        auto& locator = sdk::Quorlane::ServiceLocator();
        locator.AddInstaller(std::make_shared<sdk::AnalyticsFilterInstaller>());
        locator.AddInstaller(std::make_shared<sdk::AnalyticsGlobalParametersInstaller>());
        locator.Resolve<sdk::IAnalyticsGlobalParametersRegistry>()->Set("ab_group", "b",
                                                                        sdk::AnalyticsServicesMask::All);
        for (auto name : {"AppMetrica", "AppsFlyer", "Firebase", "VantricAnalytics", "GameAnalytics"}) {
            auto provider = std::make_shared<sdk::testing::RecordingAnalyticsService>(name);
            provider->Report(sdk::InitializationStatus::Success);
            providers.push_back(provider);
        }
        custom.Set("placement", "shop", sdk::AnalyticsServicesMask::All)
            .Set("offer", "starter_pack", sdk::AnalyticsServicesMask::AppsFlyer | sdk::AnalyticsServicesMask::Firebase);
    }
    ~FiveProviders() {
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }
    std::vector<std::shared_ptr<sdk::testing::RecordingAnalyticsService>> providers;
    sdk::AnalyticsEventCustomParameters custom;
};

void BM_OneEventToFiveProviders(benchmark::State& state) {
    FiveProviders setup;
    for (auto _ : state) {
        for (auto& provider : setup.providers) {
            provider->SendEvent("level_finish",
                                sdk::MakeProperties({{"level", 12}, {"result", "win"}, {"time", 63.5f}}), setup.custom,
                                false);
        }
        // The recorders' own copies are part of the figure; clearing keeps memory flat.
        for (auto& provider : setup.providers) provider->sent.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneEventToFiveProviders);

}  // namespace
