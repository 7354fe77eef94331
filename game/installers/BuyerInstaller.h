#pragma once
// Object context of one pooled market buyer: its root-motion handler, transform, stacked
// backpack and emojis from the hierarchy, its controller and actor animator. Also builds the buyer
// template: a low-poly figure whose body takes the buyer's colour, a capsule on the buyers' layer,
// an egg and a milk compartment on its back, and three emoji bursts.

#include "engine/di/Installer.h"

#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class MeshRenderer;
class PrefabRegistry;
class Scene;
}  // namespace engine

namespace game {

class ActorAnimatorHandler;
struct FarmConfig;

class BuyerInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;

    // Under FarmConfig.BuyerFacade ("Buyer" when empty), unless a template is registered already.
    static void RegisterTemplate(engine::PrefabRegistry& prefabs, const FarmConfig& farm);
    static engine::GameObject& BuildTemplate(engine::Scene& scene, const FarmConfig& farm);
    // The low-poly walking figure posed from `handler`'s animator; returns its body's renderer.
    static engine::MeshRenderer& BuildFigure(engine::GameObject& root, ActorAnimatorHandler& handler,
                                             const glm::vec4& body, const glm::vec4& legs);
};

}  // namespace game
