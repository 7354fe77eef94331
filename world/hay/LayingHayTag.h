#pragma once
// Hay entity lying in the world that may be picked up. The field is carried, never read.

namespace game::ecs {

struct LayingHayTag {
    float CollectBanTimer = 0.0f;
};

}  // namespace game::ecs
