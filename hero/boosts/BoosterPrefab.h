#pragma once
// The boost pick-up template: a trigger sphere on the layer only the hero meets, and one model
// per boost type over it.

#include "core/config/BoostsConfig.h"

#include "engine/core/PrefabRegistry.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class BoosterPrefab {
public:
    // Registers the template under BoostsConfig.BoosterPrefab unless a richer one is there.
    static void RegisterTemplate(engine::PrefabRegistry& registry, const BoostsConfig& config);
    static engine::GameObject& Build(engine::Scene& scene, const BoostsConfig& config);
};

}  // namespace game
