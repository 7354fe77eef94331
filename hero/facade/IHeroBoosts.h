#pragma once
// What the boosts (and the next-cycle upgrade) change on the hero: the hay reach and the
// force-collect state, the saw disc size, and the effects that show a boost is on. The hero's
// facade implements it.

#include "core/config/EBoost.h"

#include <glm/vec3.hpp>

namespace game {

class IHeroBoosts {
public:
    virtual ~IHeroBoosts() = default;

    // --- Gathering
    virtual void SetHayTriggerRadius(float value) = 0;
    virtual void SetForceCollectState(bool state) = 0;

    // --- Saw discs, on every disc at once
    virtual void SetSawDiscScale(const glm::vec3& scale, float animationDuration) = 0;
    virtual void ResetSawDiscScale(float animationDuration) = 0;
    virtual void ResetSawDiscScale(const glm::vec3& scale, float animationDuration) = 0;

    // --- Effects
    virtual void PlayStopBoostFx(bool toPlay, EBoost type) = 0;
    virtual void PlayNextCycleUpgrade() = 0;
};

}  // namespace game
