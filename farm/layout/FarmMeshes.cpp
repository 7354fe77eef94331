#include "farm/layout/FarmMeshes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace game {

namespace {

const glm::vec4 kRoof{0.36f, 0.2f, 0.16f, 1.0f};
const glm::vec4 kWood{0.62f, 0.43f, 0.24f, 1.0f};
const glm::vec4 kTrim{0.95f, 0.93f, 0.86f, 1.0f};
const glm::vec4 kMetal{0.45f, 0.48f, 0.52f, 1.0f};
const glm::vec4 kHay{0.93f, 0.8f, 0.34f, 1.0f};

// A gable roof of two slabs over a w x d footprint whose walls are h high.
void Roof(engine::GameObject& parent, float w, float d, float h, const glm::vec4& colour) {
    for (int side : {-1, 1}) {
        engine::MeshRenderer& slab =
            FarmMeshes::Box(parent, "Roof", {side * w * 0.26f, h + w * 0.2f, 0}, {w * 0.58f, 0.14f, d * 1.08f}, colour);
        slab.GetTransform().SetLocalEulerAngles({0, 0, side * -32.0f});
    }
}

}  // namespace

std::shared_ptr<engine::Material> FarmMeshes::Lit(const glm::vec4& colour) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    material->SetColor(colour);
    return material;
}

engine::MeshRenderer& FarmMeshes::Box(engine::GameObject& parent, const char* name, glm::vec3 at, glm::vec3 size,
                                      const glm::vec4& colour) {
    engine::GameObject& part = parent.CreateChild(name);
    part.GetTransform().SetLocalPosition(at);
    return part.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(engine::Mesh::Box(size)),
                                                   Lit(colour));
}

engine::MeshRenderer& FarmMeshes::Cylinder(engine::GameObject& parent, const char* name, glm::vec3 at, float radius,
                                           float height, const glm::vec4& colour) {
    engine::GameObject& part = parent.CreateChild(name);
    part.GetTransform().SetLocalPosition(at);
    return part.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(radius, height, 12)), Lit(colour));
}

engine::MeshRenderer& FarmMeshes::Building(engine::GameObject& parent, EBuilding type, const glm::vec4& colour) {
    engine::GameObject& model = parent.CreateChild("Model");
    switch (type) {
        case EBuilding::Sell: {
            engine::MeshRenderer& body = Box(model, "Body", {0, 1.2f, 0}, {3.2f, 2.4f, 3.0f}, colour);
            Roof(model, 3.2f, 3.0f, 2.4f, kRoof);
            Box(model, "Door", {0, 0.8f, 1.52f}, {1.4f, 1.6f, 0.06f}, kTrim);
            Cylinder(model, "Boiler", {1.9f, 1.0f, 0.6f}, 0.7f, 2.0f, kMetal);
            Cylinder(model, "Chimney", {1.9f, 2.5f, 0.6f}, 0.22f, 1.2f, {0.25f, 0.25f, 0.28f, 1});
            return body;
        }
        case EBuilding::Hayloft: {
            engine::MeshRenderer& floor = Box(model, "Floor", {0, 0.08f, 0}, {3.4f, 0.16f, 3.0f}, kWood);
            for (int x : {-1, 1})
                for (int z : {-1, 1}) Box(model, "Post", {x * 1.55f, 1.3f, z * 1.35f}, {0.2f, 2.6f, 0.2f}, kWood);
            Roof(model, 3.6f, 3.2f, 2.6f, colour);
            Box(model, "Bale", {-1.1f, 0.4f, -1.0f}, {0.9f, 0.5f, 0.6f}, kHay);
            return floor;
        }
        case EBuilding::Upgrade: {
            engine::MeshRenderer& body = Box(model, "Body", {0, 1.0f, 0}, {2.6f, 2.0f, 2.4f}, colour);
            Roof(model, 2.6f, 2.4f, 2.0f, kRoof);
            Cylinder(model, "Gear", {0, 1.2f, 1.25f}, 0.55f, 0.12f, kMetal)
                .GetTransform()
                .SetLocalEulerAngles({90, 0, 0});
            return body;
        }
        case EBuilding::Map: {
            engine::MeshRenderer& body = Box(model, "Board", {0, 1.2f, 0}, {2.4f, 1.6f, 0.2f}, colour);
            Box(model, "LegL", {-1.0f, 0.5f, 0}, {0.16f, 1.0f, 0.16f}, kWood);
            Box(model, "LegR", {1.0f, 0.5f, 0}, {0.16f, 1.0f, 0.16f}, kWood);
            Cylinder(model, "Pole", {1.3f, 1.4f, 0}, 0.06f, 2.8f, kTrim);
            Box(model, "Flag", {1.65f, 2.5f, 0}, {0.6f, 0.4f, 0.04f}, {0.9f, 0.25f, 0.2f, 1});
            return body;
        }
        default: {
            engine::MeshRenderer& body = Box(model, "Body", {0, 0.9f, 0}, {2.4f, 1.8f, 2.2f}, colour);
            Box(model, "Awning", {0, 1.7f, 1.3f}, {2.6f, 0.12f, 0.7f}, kTrim);
            Roof(model, 2.4f, 2.2f, 1.8f, kRoof);
            return body;
        }
    }
}

engine::GameObject& FarmMeshes::GoodsModel(engine::GameObject& parent, EGoods type) {
    engine::GameObject& model = parent.CreateChild("GoodsModel");
    switch (type) {
        case EGoods::Hay:
            Box(model, "Bale", {0, 0.2f, 0}, {0.6f, 0.4f, 0.45f}, kHay);
            break;
        case EGoods::Egg:
            Box(model, "Egg", {0, 0.12f, 0}, {0.2f, 0.24f, 0.2f}, {0.98f, 0.95f, 0.88f, 1});
            break;
        case EGoods::Milk:
            Cylinder(model, "Can", {0, 0.22f, 0}, 0.16f, 0.44f, {0.92f, 0.94f, 0.98f, 1});
            break;
        default:
            Box(model, "Crate", {0, 0.18f, 0}, {0.36f, 0.36f, 0.36f}, {0.8f, 0.4f, 0.3f, 1});
            break;
    }
    return model;
}

void FarmMeshes::MoneyModel(engine::GameObject& parent) {
    Box(parent, "Pack", {0, 0.06f, 0}, {0.5f, 0.12f, 0.3f}, {0.36f, 0.78f, 0.36f, 1});
}

}  // namespace game
