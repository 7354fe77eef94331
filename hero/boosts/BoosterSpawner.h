#pragma once
// Owns the single boost pick-up and decides when, where and of which type it shows: on a freshly
// cut texel once the spawn delay is over, on an allowed level, outside the trolley's zone. The
// first pick-ups show every type once in list order; later ones are random and avoid repeating
// the last type. A shown pick-up lives SceneLifeDuration seconds, paused while the hero stands in
// it; after it goes, a random delay passes before the next.

#include "hero/boosts/IBoosterSpawner.h"

#include "core/config/BoostsConfig.h"
#include "core/config/FeatureFlagsConfig.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
class Random;
}
namespace engine::rx {
class FrameScheduler;
}

namespace game {

class IBoostsManager;
class IGameProfileManager;
class IGcLevel;
class IIslandProxy;
class IRemoteConfigManager;
struct RemoteConfig;

class BoosterSpawner final : public IBoosterSpawner, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IBoosterSpawner, engine::di::IInitializable, engine::rx::IDisposable>;
    using Factory = std::function<IBoosterFacade*(const glm::vec3& startPosition)>;

    struct Deps {
        std::shared_ptr<IIslandProxy> islandProxy;
        Factory factory;
        BoostsConfig boostsConfig;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::shared_ptr<IBoostsManager> boostsManager;
        FeatureFlagsConfig versionConfig;
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<RemoteConfig> remoteConfig;
        std::shared_ptr<IRemoteConfigManager> remoteConfigManager;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
        engine::Random* random = nullptr;  // the shared source when null
    };

    explicit BoosterSpawner(Deps deps);

    IBoosterFacade* Booster() const override { return _booster; }
    engine::rx::Observable<EBoost> OnDespawn() const override { return _onDespawn; }

    // Reads the boosts manager's states: that manager must have initialized first.
    void Initialize() override;
    void Dispose() override;

    // The pool of types that may be offered next (in order).
    const std::vector<EBoost>& Available() const { return _awailable; }
    int SpawnFromLevel() const { return _spawnFromLevel; }

    // The erase handler (ground point x, z).
    void OnErased(glm::vec2 p);

private:
    void Subscribe();
    bool IsForbidden(glm::vec2 p) const;
    void Spawn(glm::vec2 p);
    EBoost OrderedChoice();
    EBoost RandomChoice();
    void Refill();
    bool CanOffer(EBoost type) const;
    void UpdatePool(EBoost type, bool state);
    void StartLifeCountdown();
    void HideBooster();
    void Delay(engine::rx::CompositeDisposable& set, glm::vec2 minMax, std::function<void()> done);
    engine::Random& Rng() const;

    Deps _d;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::rx::CompositeDisposable _blurDisposables;
    engine::rx::CompositeDisposable _hideDisposables;
    IBoosterFacade* _booster = nullptr;
    bool _isFirstErased = true;
    bool _isSpawnDelay = true;
    bool _subscribed = false;
    std::vector<EBoost> _awailable;
    EBoost _last = EBoost::None;
    int _spawnFromLevel = 1;
    engine::rx::ReactiveCommand<EBoost> _onDespawn;
};

}  // namespace game
