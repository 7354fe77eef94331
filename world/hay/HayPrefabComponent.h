#pragma once
// On one extra entity of the world: the hay template entity the spawner copies.

#include "engine/ecs/Entity.h"

namespace game::ecs {

struct HayPrefabComponent {
    engine::ecs::Entity Value;
};

}  // namespace game::ecs
