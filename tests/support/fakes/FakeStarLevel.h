#pragma once
// The level flow as the HUD sees it: an island's stars, progress and final flag set by hand,
// stars and progress announced as the real flow does, travel and loading complete fired by hand.

#include "core/level/IGcLevel.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

namespace game::testing {

class FakeStarLevel final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loadingComplete; }
    void SetProgress(float value) override {
        progress = value;
        progressChange.Execute(value);
    }
    engine::rx::Observable<int> OnStarReceived() const override { return star; }
    engine::rx::Observable<float> OnLevelProgressChange() const override { return progressChange; }
    engine::rx::Observable<bool> IsLevelLoadedChanged() const override { return loaded; }
    bool IsLevelLoaded() const override { return loaded.Value(); }
    int CurrentLevelStars() const override { return stars; }
    bool IsFinalLevel() const override { return final; }
    float CurrentProgress() const override { return progress; }
    void GoToNextIsland() override { ++nextIsland; }
    void ResetGame() override { ++resets; }

    // One more star, announced with the new count.
    void ReceiveStar() {
        ++stars;
        star.Execute(stars);
    }
    // The next island's state, then its loading complete.
    void Arrive(int newStars, bool isFinal, float newProgress = 0.0f) {
        stars = newStars;
        final = isFinal;
        progress = newProgress;
        loaded.SetValue(true);
        loadingComplete.Execute(engine::rx::Unit{});
    }

    engine::rx::ReactiveCommand<int> travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> loadingComplete;
    engine::rx::ReactiveCommand<int> star;
    engine::rx::ReactiveCommand<float> progressChange;
    engine::rx::ReactiveProperty<bool> loaded{true};
    int stars = 0;
    bool final = false;
    float progress = 0.0f;
    int nextIsland = 0;
    int resets = 0;
};

}  // namespace game::testing
