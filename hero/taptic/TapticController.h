#pragma once
// Turns game events into short vibrations with rate limits, so continuous mowing does not buzz
// constantly: a medium pulse while grass is cut (at most GrassEraseMaxTapticInSecond a second,
// every other gap shortened by ShorterTapticDelayRatio), a light pulse while hay is sold (at most
// SellBlockMaxTapticInSecond a second) and a light pulse per upgrade bought.

#include "hero/taptic/ITapticController.h"

#include "core/config/TapticConfig.h"

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <memory>

namespace engine {
class IPrefs;
}
namespace engine::di {
class Resolver;
}

namespace game {

class ITaptic;

class TapticController final : public ITapticController,
                               public engine::di::IInitializable,
                               public engine::di::ITickable,
                               public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<ITapticController, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    // The event streams it listens to: erased texels, unloaded hay pieces, upgrades bought.
    struct Sources {
        engine::rx::Observable<engine::rx::Unit> erasedOne;
        engine::rx::Observable<engine::rx::Unit> unloadHay;
        engine::rx::Observable<engine::rx::Unit> buyUpgrade;
    };

    TapticController(std::shared_ptr<ITaptic> taptic, const TapticConfig& config, Sources sources,
                     std::shared_ptr<engine::IPrefs> prefs, std::function<float()> deltaTime);

    // ITapticController
    void SetActive(bool state) override;

    void Initialize() override;
    // Lowers the rate timers by the frame's scaled delta time.
    void Tick() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

    // The pulses (the subscriptions call them).
    void ErasedPulse();
    void UnloadPulse();
    void UpgradePulse();

    float ErasedTimer() const { return _erasedTimer; }
    float UnloadTimer() const { return _unloadTimer; }

private:
    std::shared_ptr<ITaptic> _taptic;
    const TapticConfig& _tapticConfig;
    Sources _sources;
    std::shared_ptr<engine::IPrefs> _prefs;
    std::function<float()> _deltaTime;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    float _erasedTimer = 0;
    float _unloadDelay = 0;
    float _unloadTimer = 0;
    bool _isShortMedium = false;
};

}  // namespace game
