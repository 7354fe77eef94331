#pragma once
// One entry of the hero's boost effects: which boost plays which particle effect.

#include "core/config/EBoost.h"

namespace game {

class ParticleFX;

struct BoostFxData {
    EBoost Type = EBoost::None;
    ParticleFX* Fx = nullptr;
};

}  // namespace game
