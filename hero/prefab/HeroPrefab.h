#pragma once
// Builds the hero's object from generated low-poly parts: the mowing vehicle (driver) with two
// front saw discs, wheels and a seated driver; the walking mower with a trimmer; the farmer with
// a backpack; the gathering triggers, effects and the object context with HeroInstaller. Also
// registers the vehicle skins ("Skin_Default", ...) as templates, each with its own colours.

#include "hero/prefab/HeroInstaller.h"

#include "core/config/EBoost.h"

#include <glm/vec4.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class PrefabRegistry;
class Scene;
}  // namespace engine

namespace game {

class HeroPrefab {
public:
    static constexpr const char* Name = "Hero";

    // The skin templates under their SkinConfig.Prefab names.
    static void RegisterTemplates(engine::PrefabRegistry& registry);
    // Each skin's body and trim colours by its prefab name; the shop's icons draw with them too.
    static const std::map<std::string, std::pair<glm::vec4, glm::vec4>>& SkinColours();

    // The hero at the origin of the scene (built, not yet injected: its context builds when the
    // scene context injects the scene).
    static engine::GameObject& Build(engine::Scene& scene, HeroInstaller::Outside outside = {});

    // The boosts the hero has particles for (max damage lights the saw discs instead). The
    // configuration check compares BoostsConfig with it: HeroBoostFx::CheckBoosts.
    static std::vector<EBoost> BoostEffects();

    // Gathering radius of the mower and driver triggers at start.
    static constexpr float DefaultTriggerRadius = 1.6f;
};

}  // namespace game
