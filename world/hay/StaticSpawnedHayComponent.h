#pragma once
// Restored hay (put back after a load, lying still): least seconds of physics before freezing.

namespace game::ecs {

struct StaticSpawnedHayComponent {
    float MaxPhysicsDuration = 0.0f;
};

}  // namespace game::ecs
