#pragma once
// The single boost pick-up: where and which boost it shows, and the hero walking into it.

#include "core/config/EBoost.h"

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <glm/vec3.hpp>

namespace game {

class IBoosterFacade {
public:
    virtual ~IBoosterFacade() = default;

    // The type shown last.
    virtual EBoost Type() const = 0;
    virtual bool IsActive() const = 0;
    // The hero entered the trigger (with the pick-up itself) or left it.
    virtual engine::rx::Observable<IBoosterFacade*> OnInteract() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnBlur() const = 0;
    virtual engine::rx::Observable<EBoost> OnTake() const = 0;

    // Ignored while shown.
    virtual void ShowBooster(const glm::vec3& position, EBoost type) = 0;
    virtual void Hide() = 0;
    // The popup took the boost.
    virtual void Take() = 0;
};

class IBoosterInteract {
public:
    virtual ~IBoosterInteract() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnInteract() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnBlur() const = 0;
    // Off at once; on after the activate delay, so a pick-up under the hero does not fire at once.
    virtual void SetActive(bool state) = 0;
};

class IBoosterView {
public:
    virtual ~IBoosterView() = default;
    virtual void SetModel(EBoost type) = 0;
};

}  // namespace game
