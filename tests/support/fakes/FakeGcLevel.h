#pragma once
// The level flow as the world and the farm listen to it: travel and loading-complete fired by
// hand, and every progress report kept.

#include "core/level/IGcLevel.h"

#include "engine/rx/ReactiveCommand.h"

#include <vector>

namespace game::testing {

class FakeGcLevel final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loadingComplete; }
    void SetProgress(float value) override { progress.push_back(value); }
    void GoToIsland(int levelNumber) override { wentTo.push_back(levelNumber); }
    engine::rx::Observable<float> OnLevelProgressChange() const override { return progressChange; }
    float CurrentProgress() const override { return currentProgress; }

    engine::rx::ReactiveCommand<int> travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> loadingComplete;
    std::vector<float> progress;
    std::vector<int> wentTo;
    engine::rx::ReactiveCommand<float> progressChange;
    float currentProgress = 0.0f;
};

}  // namespace game::testing
