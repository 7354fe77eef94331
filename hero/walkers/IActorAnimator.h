#pragma once
// The walker's view of a character's animator: the root-motion velocity the walk produces and
// the walk's speed rate.

#include "engine/rx/ReactiveCommand.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

class IActorAnimatorHandler {
public:
    virtual ~IActorAnimatorHandler() = default;

    // Once per physics step: the root motion gathered since the step before.
    virtual engine::rx::ReactiveCommand<glm::vec3>& OnVelocityChange() = 0;
    virtual engine::rx::ReactiveCommand<>& OnStart() = 0;
};

class IActorAnimator {
public:
    virtual ~IActorAnimator() = default;

    virtual engine::rx::ReactiveCommand<glm::vec3>& OnVelocityChange() = 0;
    virtual void SetSpeedRate(float value) = 0;
    // Speed rate 0, "Speed" back to its rest value.
    virtual void Reset() = 0;
    virtual void Play(const std::string& name) = 0;
};

}  // namespace game
