#pragma once
// Selling hay at the unload building. While the hero stands in the zone with hay in the trunk it
// takes one piece at a time, at a rate set by how full the trunk was when the visit began; some
// pieces jump into the boiler, the rest are paid at once. Each piece pays its own grass type's
// hay value times the reward multiplier, on the current island or, for a type it lacks, on the
// last island that had it (hay carried across a travel); coins are credited in batches
// (a drawn coins amount, at most one label per ShowBillboardDelay), and whatever is still owed is
// credited when the hero leaves, when the trunk empties, when the last jump lands after a visit
// and on quit. With the farmer system every sold piece also adds one crude for the press.

#include "core/config/EGrass.h"
#include "engine/core/LifetimeToken.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "farm/unload/IUnloadBuildingController.h"
#include "world/hay/Hay.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class BuildingProfile;
class Buildings;
class GameProfile;
class IBuildingBase;
class IGameController;
class IGameProfileManager;
class IGcLevel;
class IHayPropBlocks;
class IHeroTrunk;
class IIslandProxy;
class IUiGetRewardEffect;
class IUnloadBuildingView;
struct FeatureFlagsConfig;
struct RemoteConfig;
struct UnloadBuildingConfig;

class UnloadBuildingController final : public IUnloadBuildingController,
                                       public engine::di::IInitializable,
                                       public engine::di::ITickable,
                                       public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IUnloadBuildingController, engine::di::IInitializable,
                                              engine::di::ITickable, engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<const UnloadBuildingConfig> config;
        std::shared_ptr<IHeroTrunk> hero;
        std::shared_ptr<Buildings> buildings;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::shared_ptr<IIslandProxy> islandProxy;
        std::shared_ptr<Hay::Pool> hayPool;
        std::shared_ptr<IHayPropBlocks> hayPropBlocks;
        std::shared_ptr<IUnloadBuildingView> view;
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<IUiGetRewardEffect> uiGetRewardEffect;  // may be null (no labels)
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const FeatureFlagsConfig> features;
        std::shared_ptr<const RemoteConfig> remoteConfig;
        std::shared_ptr<IGcLevel> gcLevel;
        std::function<float()> deltaTime;  // scaled frame time; the Application's by default
    };

    explicit UnloadBuildingController(engine::di::Resolver& resolver);
    explicit UnloadBuildingController(Collaborators services);

    engine::rx::ReactiveCommand<>& OnHeroStartUpload() override { return _onHeroStartUpload; }
    engine::rx::ReactiveCommand<>& OnUploadEnd() override { return _onUploadEnd; }
    void SetRewardMultiplier(float value) override;
    void ResetRewardMultiplier() override;
    void LoadCrude(int amount) override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // State for tests and the developer HUD.
    bool IsUnloading() const { return _isUnloading; }
    float RewardMultiplier() const { return _rewardMultiplier; }
    float Accumulated() const { return _accumulated; }
    int NextCoinsAmount() const { return _nextCoinsAmount; }
    float HayUnloadDelay() const { return _hayUnloadDelay; }
    int TweensCount() const { return _tweensCount; }
    bool IsHayloftUnlocked() const { return _isHayloftUnlocked; }

private:
    BuildingProfile& Profile() const;
    void IslandLoaded();
    void SelectNextCoinsAmount();
    void StartStopUnload(bool start);
    void UnloadHay(float playForwardTime);
    void UnloadAnimationCompleteHandler(Hay& hay, EGrass type);
    float HayValue(EGrass type) const;
    void CollectHay(EGrass type, bool withConsume);
    void ConsumeAccumulated();
    void EndUnloadHandler();
    // Credits every whole coin owed, labels or not.
    void CreditOwed(bool save);

    Collaborators _s;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    // What a hay of each type pays: the latest island that has the type sets it.
    std::map<EGrass, float> _hayValues;
    bool _isUnloading = false;
    bool _hasBeenInsideAndUnloading = false;
    float _hayUnloadDelay = 0.0f;
    bool _isHayloftUnlocked = false;
    int _nextCoinsAmount = 0;
    float _accumulated = 0.0f;
    float _timeToConsume = 0.0f;
    float _rewardMultiplier = 1.0f;
    float _hayAnimationDelay = 0.0f;
    float _billboardDelayTimer = 0.0f;
    int _billboardAccumulated = 0;
    int _tweensCount = 0;
    // Grass types of the pieces in the air, paid when they land (or on quit).
    // The pieces on their way to the boiler, by flight id in the order they left; the storage is kept.
    std::vector<std::pair<int, EGrass>> _inFlight;
    int _nextFlightId = 0;
    bool _disposed = false;
    bool _ticking = false;  // inside the sale loop of Tick
    engine::rx::ReactiveCommand<> _onHeroStartUpload;
    engine::rx::ReactiveCommand<> _onUploadEnd;
    // Jumps landing after Dispose (which paid them) or after the controller is gone pay nothing.
    engine::LifetimeToken _lifetime;
};

}  // namespace game
