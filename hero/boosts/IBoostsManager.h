#pragma once
// The hero's timed boosts as their listeners see them. Only what the camera rig and the hero's
// effects read so far; the boosts manager itself comes with the boosts.

#include "core/config/EBoost.h"

#include "engine/rx/Observable.h"

namespace game {

class IBoostsManager {
public:
    virtual ~IBoostsManager() = default;

    // One value per boost applied, whatever its kind.
    virtual engine::rx::Observable<EBoost> OnBoostApply() const = 0;
    virtual engine::rx::Observable<EBoost> OnBoostCansel() const = 0;
};

}  // namespace game
