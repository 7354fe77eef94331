#pragma once
// Questions about the hero's active body (mower, driver or farmer): its gathering trigger, its
// effect points, where coin labels start, and the farmer's backpack and money loader.

#include "core/config/EAvatar.h"

#include "engine/rx/Observable.h"

#include <glm/vec3.hpp>

#include <optional>

namespace game {

class Hay;
class IFarmerBackpack;
class IFarmerMoneyLoader;

class IHeroAvatar {
public:
    virtual ~IHeroAvatar() = default;

    // Every hay piece the active mower view's trigger collected.
    virtual engine::rx::Observable<Hay*> OnHayCollected() const = 0;
    virtual glm::vec3 MoneyBillboardsSpawnPos() const = 0;
    virtual glm::vec3 MoneyBillboardsSpawnOffset() const = 0;
    virtual float HayTriggerRadius() const = 0;
    virtual bool ForceCollectState() const = 0;
    // Applied to every mower view, so a boost survives an avatar change.
    virtual void SetHayTriggerRadius(float value) = 0;
    virtual void SetForceCollectState(bool state) = 0;
    // Local offsets of the effect points; none for an avatar without one (the farmer).
    virtual std::optional<glm::vec3> GetBoostEffectOffset(EAvatar avatar) const = 0;
    virtual std::optional<glm::vec3> GetSmokeEffectOffset(EAvatar avatar) const = 0;
    // Null unless the farmer is active.
    virtual IFarmerBackpack* GetFarmerBackpack() const = 0;
    virtual IFarmerMoneyLoader* GetFarmerMoneyLoader() const = 0;
};

}  // namespace game
