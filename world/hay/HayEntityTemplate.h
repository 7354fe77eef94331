#pragma once
// Builds the hay template entity the spawner copies (what the scene's authoring conversion made
// in the engine the game was designed on): placement, render mesh, a full dynamic body and the
// hay type; plus the one entity whose HayPrefabComponent points at the template.

#include "engine/ecs/Entity.h"
#include "engine/ecs/PhysicsComponents.h"

#include <string>

namespace engine::ecs {
class World;
}

namespace game {

struct HayEntityTemplateSettings {
    std::string Mesh = "Hay";
    std::string Material = "Hay";
    engine::ecs::PhysicsCollider Collider{0.15f, 0.8f, 0.0f};  // rests with its centre at 0.15
    engine::ecs::PhysicsDamping Damping{0.05f, 0.5f};
    float InverseMass = 1.0f;
};

class HayEntityTemplate {
public:
    // Returns the template entity (tagged Prefab, so no query sees it).
    static engine::ecs::Entity Create(engine::ecs::World& world, const HayEntityTemplateSettings& settings = {});
};

}  // namespace game
