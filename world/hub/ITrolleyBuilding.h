#pragma once
// The island's trolley station as the hub hands it out: the trolley screen starts it, the booster
// spawner keeps pick-ups out of its zone, analytics listens. The farm's station implements it.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <glm/vec2.hpp>

namespace game {

class ITrolleyBuilding {
public:
    virtual ~ITrolleyBuilding() = default;

    // The hero entered (true) or left (false) the station's zone.
    virtual engine::rx::Observable<bool> OnHeroInteract() const = 0;
    // The trunk became empty while loading.
    virtual engine::rx::Observable<engine::rx::Unit> OnUploadEnd() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnTrolleyLoaded() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnTrolleyReset() const = 0;
    // The trolley was taken; true when it was free.
    virtual engine::rx::Observable<bool> OnBought() const = 0;

    virtual void SetActive(bool state) = 0;
    virtual void SetRewardMultiplier(float value) = 0;
    virtual void ResetRewardMultiplier() = 0;
    virtual void BoughtHandler(bool isFree) = 0;
    // A ground point (x, z) within the station's box, or closer to it than `extendedDistanse`.
    virtual bool IsPointInsideZone(glm::vec2 p) const = 0;
    virtual bool IsPointInsideZone(glm::vec2 p, float extendedDistanse) const = 0;
    // Started and not yet gone with its island.
    virtual bool IsInitialized() const = 0;
};

}  // namespace game
