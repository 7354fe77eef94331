#pragma once
// The gathering sphere of the mower and driver bodies: its radius is the pick-up radius, and the
// forced-collection flag lifts every pick-up ban.

#include "engine/rx/Observable.h"

namespace game {

class Hay;

class IHeroHayTrigger {
public:
    virtual ~IHeroHayTrigger() = default;

    virtual engine::rx::Observable<Hay*> OnCollected() const = 0;
    virtual bool ForceCollectState() const = 0;
    virtual float TriggerRadius() const = 0;
    virtual void SetTriggerRadius(float value) = 0;
    virtual void SetForceCollectState(bool state) = 0;
};

}  // namespace game
