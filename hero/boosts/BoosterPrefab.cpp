/*
 * Builds the pick-up in code from the boosts config. RegisterTemplate stores a builder under the
 * configured name, and Build makes the root with its trigger, one hidden coloured box per listed
 * boost, and the components that drive them.
 */
#include "hero/boosts/BoosterPrefab.h"

#include "core/utils/Layers.h"
#include "hero/boosts/BoosterFacade.h"
#include "hero/boosts/BoosterInteract.h"
#include "hero/boosts/BoosterView.h"
#include "hero/prefab/HeroMeshes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace game {

namespace {

// A type without a colour of its own comes out white.
glm::vec4 ModelColour(EBoost type) {
    switch (type) {
        case EBoost::GatherArea:
            return {0.25f, 0.55f, 1.0f, 1};
        case EBoost::BladeSize:
            return {1.0f, 0.55f, 0.1f, 1};
        case EBoost::EndlessTrunk:
            return {0.3f, 0.85f, 0.3f, 1};
        case EBoost::MaxDamage:
            return {0.95f, 0.2f, 0.25f, 1};
        case EBoost::None:
            break;
    }
    return {1, 1, 1, 1};
}

}  // namespace

void BoosterPrefab::RegisterTemplate(engine::PrefabRegistry& registry, const BoostsConfig& config) {
    const std::string name = config.BoosterPrefab.empty() ? std::string("Booster") : std::string(config.BoosterPrefab);
    if (registry.Has(name)) return;
    // The config is captured by value because the builder may run long after the caller's
    // reference is gone.
    registry.Register(name, [config](engine::Scene& scene) -> engine::GameObject& { return Build(scene, config); });
}

engine::GameObject& BoosterPrefab::Build(engine::Scene& scene, const BoostsConfig& config) {
    engine::GameObject& root = scene.CreateGameObject("Booster");
    root.SetLayer(Layers::Booster);
    auto& trigger = root.AddComponent<engine::SphereCollider>(1.0f);
    trigger.SetIsTrigger(true);
    // Raised by half its radius, the sphere reaches from -0.5 to 1.5 in height and still covers a
    // circle of about 0.87 at ground level.
    trigger.SetCenter({0, 0.5f, 0});
    std::vector<BosterModel> models;
    for (const BoostData& data : config.Boosters) {
        engine::GameObject& model = root.CreateChild(std::string("Model_") + engine::EnumName(data.Type));
        model.GetTransform().SetLocalPosition({0, 0.6f, 0});
        model.GetTransform().SetLocalScale(glm::vec3(0.7f));
        model.GetTransform().SetLocalEulerAngles({45, 45, 0});
        // Each model gets its own material; a shared one would give every box the last colour set.
        auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
        material->SetColor(ModelColour(data.Type));
        model.AddComponent<engine::MeshRenderer>(HeroMeshes::Get("Box"), material);
        model.SetActive(false);
        models.push_back({data.Type, &model});
    }
    // The view and the interact must exist before the facade, which takes pointers to both.
    auto& view = root.AddComponent<BoosterView>(std::move(models));
    auto& interact = root.AddComponent<BoosterInteract>(&trigger, config.BoosterActivateDelay);
    root.AddComponent<BoosterFacade>(&view, &interact);
    return root;
}

}  // namespace game
