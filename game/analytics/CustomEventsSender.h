#pragma once
// The game's own analytics events: listens to game events and profile changes, decides when an
// event is due, keeps the once-only flags and counters in the profile's analytics part and saves
// them. The main scene's GameplayAnalytics and MetaplayAnalytics build and send. Lives with the
// platform scene: started with it, disposed with it.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class Buildings;
class GameEvents;
class GameProfile;
class GameplayAnalytics;
class IBoosterSpawner;
class IBoostsManager;
class IGameProfileManager;
class IGcLevel;
class IGcUpgrade;
class IHeroTrunk;
class IIslandProxy;
class IRemoteConfigManager;
class IUiNavigator;
class IUiPopupOfferController;
class IUnloadBuildingFacade;
class MetaplayAnalytics;
struct FeatureFlagsConfig;
struct GrassTypesConfig;

class CustomEventsSender final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;
    static constexpr float PROGRESS_PERSENT_MULTIPLICITY = 0.05f;

    // Every part may be missing (a test or tool scene): its events are then not wired.
    struct Deps {
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<IGameProfileManager> profiles;
        GameplayAnalytics* gameplay = nullptr;
        MetaplayAnalytics* metaplay = nullptr;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IGcUpgrade> upgrades;
        std::shared_ptr<IIslandProxy> island;
        std::shared_ptr<IUnloadBuildingFacade> unload;
        std::shared_ptr<Buildings> buildings;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<IHeroTrunk> hero;
        std::shared_ptr<IBoostsManager> boosts;
        std::shared_ptr<IBoosterSpawner> boosterSpawner;
        std::shared_ptr<IRemoteConfigManager> remote;
        std::shared_ptr<const FeatureFlagsConfig> features;
        std::shared_ptr<const GrassTypesConfig> grassTypes;
        std::shared_ptr<IUiPopupOfferController> popupOffer;
        std::shared_ptr<GameEvents> gameEvents;
    };

    explicit CustomEventsSender(engine::di::Resolver& resolver);
    explicit CustomEventsSender(Deps deps);
    ~CustomEventsSender() override;

    void Initialize() override;
    void Dispose() override;

private:
    void Save();
    void WireBaseEvents();
    void WireFirstTimeEvents();
    void WireUpgradeEvents();
    void WireTrolleyEvents();
    void WireOfferEvents();
    void WireFarmEvents();
    void WireBoostEvents();
    void OnErased(bool isYellow);
    void OnLevelProgress(float progress);
    void OnActiveBuilding(int building);
    void OnBuyUpgrade(int level, int type);
    void OnLoadingCompleteTrolley();

    Deps _d;
    engine::rx::CompositeDisposable _lifetime;
    engine::rx::CompositeDisposable _island;
    bool _isFirstGrassMoewedOnLevel = false;
    int _firstGrassMoewCounter = 0;
    int _progressPercentCounter = 0;
    bool _gameReadySent = false;
    bool _boostsWired = false;
};

}  // namespace game
