#pragma once
// The HUD's boost items, once the booster system is on and the remote mode allows pick-ups: one
// item per configured boost. A running boost shows its time left; a boost the player has seen on
// this island (its pick-up came and went, or it ran) offers itself for a rewarded ad. Items hide
// in the farm's buildings zone unless their boost runs, and all go on island travel.

#include "core/config/BoostsConfig.h"
#include "core/config/EAdsPlacement.h"
#include "core/config/EBoost.h"
#include "core/config/FeatureFlagsConfig.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"

#include <map>
#include <memory>
#include <string>

namespace game {

class GameProfile;
class IAdsManager;
class IBoosterSpawner;
class IBoostsManager;
class IBuildingsZone;
class IGcLevel;
class IHudBoostView;
class IRemoteConfigManager;
class IUiBoostItemView;
struct RemoteConfig;

// The placement an item's ad button is connected by; std::out_of_range outside the table.
EAdsPlacement HudBoostPlacement(EBoost type);
// ceil(seconds) as minutes and two-digit seconds: 75 -> "1:15", 4.2 -> "0:05".
std::string HudBoostTimerText(float seconds);

class HudBoostController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IHudBoostView> view;
        BoostsConfig boostsConfig;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<IAdsManager> ads;  // may be null
        std::shared_ptr<IBoostsManager> boosts;
        std::shared_ptr<IBuildingsZone> zone;      // may be null: never inside
        std::shared_ptr<IBoosterSpawner> spawner;  // may be null
        std::shared_ptr<IGcLevel> level;           // may be null
        FeatureFlagsConfig featureFlags;
        std::shared_ptr<RemoteConfig> remoteConfig;
        std::shared_ptr<IRemoteConfigManager> remoteManager;  // null: the record is final
    };

    explicit HudBoostController(Deps deps);

    void Initialize() override;
    void Dispose() override { _disposables.Dispose(); }

    const std::map<EBoost, IUiBoostItemView*>& Items() const { return _items; }
    int SpawnFromLevel() const { return _spawnFromLevel; }

private:
    void SetUp();
    bool LevelAllows() const;
    bool AlwaysShown() const;
    bool Inside() const;
    bool IsActive(EBoost type) const;
    void StateHandler(EBoost type, bool active);
    void TimerHandler(EBoost type, float seconds);
    void DespawnHandler(EBoost type);
    void TravelHandler();
    void AvailabilityHandler();
    void ZoneHandler(bool inside);

    Deps _d;
    engine::rx::CompositeDisposable _disposables;
    std::map<EBoost, IUiBoostItemView*> _items;
    EBoost _boostForAds = EBoost::None;
    int _spawnFromLevel = 1;
    bool _setUp = false;
};

}  // namespace game
