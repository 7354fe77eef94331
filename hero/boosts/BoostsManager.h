#pragma once
// Runs the hero's timed boosts. All running boosts share one countdown: applying any timed boost
// restarts every timer, so boosts taken together end together, in the order of the configured
// list. With the remote magnet on, the gathering boost is endless: applied quietly at every
// island load and never cancelled.

#include "hero/boosts/IBoostsManager.h"

#include "core/config/BoostsConfig.h"
#include "core/config/FeatureFlagsConfig.h"

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class IGcLevel;
class IGcUpgrade;
class IHeroBoosts;
class IHeroTrunk;
class IRemoteConfigManager;
struct RemoteConfig;

class BoostsManager final : public IBoostsManager,
                            public engine::di::IInitializable,
                            public engine::di::ITickable,
                            public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IBoostsManager, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IGcUpgrade> gcUpgrade;
        FeatureFlagsConfig versionConfig;
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<RemoteConfig> remoteConfig;
        std::shared_ptr<IRemoteConfigManager> remoteConfigManager;
        BoostsConfig boostsConfig;
        // The hero's roles; every hero call is skipped while these are null.
        std::shared_ptr<IHeroBoosts> heroBoosts;
        std::shared_ptr<IHeroTrunk> heroTrunk;
        std::function<float()> deltaTime;
    };

    explicit BoostsManager(Deps deps);

    // IBoostsManager
    engine::rx::Observable<EBoost> OnBoostApply() const override { return _onBoostApply; }
    engine::rx::Observable<EBoost> OnBoostCansel() const override { return _onBoostCansel; }
    engine::rx::Observable<engine::rx::Unit> OnBoostRecharge() const override { return _onBoostRecharge; }
    void ApplyBoost(EBoost type, bool withoutFx) override;
    void CanselBoost(EBoost type) override;
    bool IsEndless(EBoost type) const override;
    const std::map<EBoost, engine::rx::ReactiveProperty<float>>& Timers() const override { return _timers; }
    const std::map<EBoost, engine::rx::ReactiveProperty<bool>>& States() const override { return _states; }

    // Creates the timers and states (a type listed twice throws std::invalid_argument) and
    // subscribes; a second call does nothing, so a service that reads the states may run it first.
    void Initialize() override;
    void Tick() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

private:
    void SetupBoosters();

    Deps _d;
    std::map<EBoost, engine::rx::ReactiveProperty<float>> _timers;
    std::map<EBoost, engine::rx::ReactiveProperty<bool>> _states;
    std::vector<EBoost> _availables;
    engine::rx::ReactiveCommand<EBoost> _onBoostApply;
    engine::rx::ReactiveCommand<EBoost> _onBoostCansel;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onBoostRecharge;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    bool _initialized = false;
    bool _boostersSet = false;
};

}  // namespace game
