#pragma once
// The farm's generated low-poly look: coloured boxes and cylinders put together into buildings,
// goods and money packs. Every part is a child object with a mesh renderer and a lit material.

#include "core/config/EBuilding.h"
#include "core/config/EGoods.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class FarmMeshes {
public:
    static std::shared_ptr<engine::Material> Lit(const glm::vec4& colour);
    // A box child centred at `at` (local), with the given size and colour.
    static engine::MeshRenderer& Box(engine::GameObject& parent, const char* name, glm::vec3 at, glm::vec3 size,
                                     const glm::vec4& colour);
    static engine::MeshRenderer& Cylinder(engine::GameObject& parent, const char* name, glm::vec3 at, float radius,
                                          float height, const glm::vec4& colour);

    // The model of a building type, facing +z, standing on y = 0. Returns its main renderer (the
    // one the lock and purchase looks recolour).
    static engine::MeshRenderer& Building(engine::GameObject& parent, EBuilding type, const glm::vec4& colour);
    // One goods model per type, as children of a goods template.
    static engine::GameObject& GoodsModel(engine::GameObject& parent, EGoods type);
    static void MoneyModel(engine::GameObject& parent);

    // A farm animal's model, facing +z, standing on y = 0, with the pivots its pose turns.
    struct AnimalModel {
        engine::Transform* head = nullptr;
        std::vector<engine::Transform*> legs;
    };
    static AnimalModel Hen(engine::GameObject& parent);
    static AnimalModel Cow(engine::GameObject& parent);
    // A feed trough along x, `size` its full length; the hay inside is its child "Hay".
    static engine::GameObject& Trough(engine::GameObject& parent, glm::vec3 at, glm::vec3 size);
    // A plank fence of rails along x from `from` to `to` (local), `height` high.
    static engine::GameObject& Fence(engine::GameObject& parent, glm::vec3 from, glm::vec3 to, float height);

    // The icon a building's pad carries, flat on the pad's top at `top` (local to `pad`), laid
    // out to read from the camera: a coin for the sell pad, a bale for the hayloft, an up arrow
    // for upgrades, an arrow towards the building elsewhere; a darker rim round the pad. Visual
    // only; nothing of it casts a shadow.
    static void PadIcon(engine::GameObject& pad, EBuilding type, float top, glm::vec2 size);

    static glm::vec4 LockedColour() { return {0.55f, 0.57f, 0.6f, 1.0f}; }
};

}  // namespace game
