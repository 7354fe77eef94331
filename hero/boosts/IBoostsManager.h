#pragma once
// The hero's timed boosts as the HUD, the camera rig, the booster spawner and the popups see
// them: what was applied or ended, and every boost's countdown and state.

#include "core/config/EBoost.h"

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Unit.h"

#include <map>

namespace game {

class IBoostsManager {
public:
    virtual ~IBoostsManager() = default;

    // After every apply, also of a boost already running.
    virtual engine::rx::Observable<EBoost> OnBoostApply() const = 0;
    // After every cancel that is not skipped as endless, also of a boost that was not running.
    virtual engine::rx::Observable<EBoost> OnBoostCansel() const = 0;
    // A timed boost applied while another was running: every countdown restarted.
    virtual engine::rx::Observable<engine::rx::Unit> OnBoostRecharge() const = 0;

    virtual void ApplyBoost(EBoost type, bool withoutFx) = 0;
    virtual void CanselBoost(EBoost type) = 0;
    // The gathering boost while the remote magnet is on.
    virtual bool IsEndless(EBoost type) const = 0;

    // Seconds left and running state per configured type (a missing type throws std::out_of_range).
    virtual const std::map<EBoost, engine::rx::ReactiveProperty<float>>& Timers() const = 0;
    virtual const std::map<EBoost, engine::rx::ReactiveProperty<bool>>& States() const = 0;
};

}  // namespace game
