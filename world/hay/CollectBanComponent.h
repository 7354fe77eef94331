#pragma once
// Hay entity: seconds left before it may be picked up; removed when the ban ends.

namespace game::ecs {

struct CollectBanComponent {
    float Value = 0.0f;
};

}  // namespace game::ecs
