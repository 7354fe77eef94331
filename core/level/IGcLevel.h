#pragma once
// Island travel and progress: the two main signals of the game (a travel starts, the loaded
// island is ready), the mowed share, stars and unlocks. Members after the first three have
// neutral bodies so that stand-ins in tests implement only what they use; GcLevel overrides all.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class IGcLevel {
public:
    virtual ~IGcLevel() = default;

    // Raised first when a travel starts, with the target level number.
    virtual engine::rx::Observable<int> OnTravel() const = 0;
    // Raised when the loaded island is ready to play.
    virtual engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const = 0;
    // Sets the current island's mowed share.
    virtual void SetProgress(float value) = 0;

    // --- Events
    // An island of the world was unlocked (its number within the world).
    virtual engine::rx::Observable<int> OnLevelUnlock() const { return {}; }
    // A star was added; the island's new star count.
    virtual engine::rx::Observable<int> OnStarReceived() const { return {}; }
    // Every progress change, with the new value.
    virtual engine::rx::Observable<float> OnLevelProgressChange() const { return {}; }
    // True from loading complete until the next travel starts; replays its value.
    virtual engine::rx::Observable<bool> IsLevelLoadedChanged() const { return {}; }
    virtual bool IsLevelLoaded() const { return false; }

    // --- State
    virtual int CurrentLevelStars() const { return 0; }
    // The current island is the last of its world.
    virtual bool IsFinalLevel() const { return false; }
    // The current island's mowed share; 0 before any was set.
    virtual float CurrentProgress() const { return 0.0f; }

    // --- Travel (level numbers are global, counted from 1 across worlds)
    virtual bool CanGoToIslandDelta(int /*delta*/) const { return false; }
    virtual void TryGoToIslandDelta(int /*delta*/) {}
    virtual void RestartIsland() {}
    virtual void GoToIsland(int /*islandNumber*/) {}
    virtual void GoToNextIsland() {}
    // Reloads every scene and resets the profile.
    virtual void ResetGame() {}
    // Adds to the mowed share, capped at 1.
    virtual void IncreaseProgress(float /*addon*/) {}
};

}  // namespace game
