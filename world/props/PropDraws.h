#pragma once
// What both kinds of prop share: their random draws and the choice of their tuning.

#include "core/config/DestructiblesConfig.h"

#include "engine/core/Random.h"

#include <glm/vec3.hpp>

namespace game::props {

// (2u - 1, 2v - 1, 2w - 1) from three uniform draws in [0, 1], in that order.
inline glm::vec3 PlusMinusOne(engine::Random& random) {
    const float u = random.Range(0.0f, 1.0f);
    const float v = random.Range(0.0f, 1.0f);
    const float w = random.Range(0.0f, 1.0f);
    return {2 * u - 1, 2 * v - 1, 2 * w - 1};
}

// The prop's own override, else the injected values, else zeros.
inline const DestructiblesConfig& ChooseConfig(const DestructiblesConfig* override,
                                               const DestructiblesConfig* injected) {
    static const DestructiblesConfig none;
    if (override) return *override;
    return injected ? *injected : none;
}

}  // namespace game::props
