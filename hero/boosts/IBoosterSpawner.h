#pragma once
// The boost pick-up's owner as the popup, the HUD and analytics see it.

#include "core/config/EBoost.h"

#include "engine/rx/Observable.h"

namespace game {

class IBoosterFacade;

class IBoosterSpawner {
public:
    virtual ~IBoosterSpawner() = default;
    // Null with an empty booster list.
    virtual IBoosterFacade* Booster() const = 0;
    // The pick-up of that type has gone (taken or expired; not on travel).
    virtual engine::rx::Observable<EBoost> OnDespawn() const = 0;
};

}  // namespace game
