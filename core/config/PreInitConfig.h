#pragma once
// Particle effects placed once at start-up so their first real use does not stall a frame.

#include "core/config/ConfigTypes.h"

#include <vector>

namespace game {

struct PreInitConfig {
    std::vector<TemplateName> Particles;
};

}  // namespace game
