#pragma once
// What a root-motion walker follows: where the character wants to go (length 1 for full speed)
// and whether it may move at all. The joystick farmer and the market's buyers steer this way.

#include "engine/rx/ReactiveProperty.h"

#include <glm/vec3.hpp>

namespace game {

class IActorController {
public:
    virtual ~IActorController() = default;

    // World space; its length is the wish to move.
    virtual glm::vec3 Steer() const = 0;
    virtual engine::rx::ReactiveProperty<bool>& IsMoving() = 0;
    virtual engine::rx::ReactiveProperty<bool>& IsActive() = 0;
};

}  // namespace game
