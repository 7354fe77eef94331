#pragma once
// The rules of the player's position in the game: which island is played, its mowed share and
// stars, which islands are unlocked, and travel between islands by swapping island scenes.
// GcLevelVeil, bound in the main scene, adds the loading veil and the loading-complete gate.

#include "core/level/IGcLevel.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class GameProfile;
class IGameProfileManager;
class IScenesManager;
class LevelProfile;
struct GameplayConfig;
struct ScenesConfig;

class GcLevel : public IGcLevel {
public:
    using Interfaces = engine::di::Interfaces<IGcLevel>;

    struct Collaborators {
        std::shared_ptr<IGameProfileManager> profiles;
        std::shared_ptr<IScenesManager> scenes;
        std::shared_ptr<const ScenesConfig> scenesConfig;
        std::shared_ptr<const GameplayConfig> gameplay;
    };

    explicit GcLevel(engine::di::Resolver& resolver);
    explicit GcLevel(Collaborators services);
    static Collaborators ResolveCollaborators(engine::di::Resolver& resolver);
    ~GcLevel() override = default;

    // --- IGcLevel
    engine::rx::Observable<int> OnTravel() const override { return _onTravel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return _onLoadingComplete; }
    engine::rx::Observable<int> OnLevelUnlock() const override { return _onLevelUnlock; }
    engine::rx::Observable<int> OnStarReceived() const override { return _onStarReceived; }
    engine::rx::Observable<float> OnLevelProgressChange() const override { return _onLevelProgressChange; }
    engine::rx::Observable<bool> IsLevelLoadedChanged() const override { return _isLevelLoaded; }
    bool IsLevelLoaded() const override { return _isLevelLoaded.Value(); }

    int CurrentLevelStars() const override;
    bool IsFinalLevel() const override;
    float CurrentProgress() const override;

    bool CanGoToIslandDelta(int delta) const override;
    void TryGoToIslandDelta(int delta) override;
    void RestartIsland() override;
    // Refused with a warning for a number below 1 or while a travel's island is still loading.
    void GoToIsland(int islandNumber) override;
    void GoToNextIsland() override;
    void ResetGame() override;
    void SetProgress(float value) override;
    void IncreaseProgress(float addon) override;

    // A travel's island scene has been asked for and has not loaded yet.
    bool IsTravelInProgress() const { return _travelInProgress; }

protected:
    // Whether a travel to `islandNumber` may start; logs why not.
    bool CanTravel(int islandNumber) const;
    // The travel itself: OnTravel, unload, profile, save, load.
    void Travel(int islandNumber);
    void SetLevelLoaded(bool loaded) { _isLevelLoaded.SetValue(loaded); }
    void RaiseLoadingComplete() { _onLoadingComplete.OnNext(); }

    GameProfile& Profile() const;
    LevelProfile& CurrentLevelProfile() const;

    Collaborators _services;
    engine::rx::CompositeDisposable _subscriptions;

private:
    int ClampedTarget(int delta) const;
    void UpdateStars(float progress);
    void UnlockIsland(int islandInWorld);

    engine::rx::Subject<int> _onTravel;
    engine::rx::Subject<engine::rx::Unit> _onLoadingComplete;
    engine::rx::Subject<int> _onLevelUnlock;
    engine::rx::Subject<int> _onStarReceived;
    engine::rx::Subject<float> _onLevelProgressChange;
    engine::rx::ReactiveProperty<bool> _isLevelLoaded{false};
    bool _travelInProgress = false;
};

}  // namespace game
