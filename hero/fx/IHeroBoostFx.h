#pragma once
// The hero's per-boost particles: played and stopped with the boosts, paused while the avatar
// has no boost effect point (the farmer), moved to the new avatar's point otherwise.

#include "core/config/EBoost.h"

#include <glm/vec3.hpp>

namespace game {

class IHeroBoostFx {
public:
    virtual ~IHeroBoostFx() = default;

    virtual void Play(EBoost type) = 0;
    virtual void PlayStop(bool toPlay, EBoost type) = 0;
    virtual void SetOffset(const glm::vec3& localPosition) = 0;
    virtual void PauseAll() = 0;
    virtual void UnpauseAll() = 0;
};

}  // namespace game
