/*
 * Builds the four kinds of prop from coloured boxes and attaches the component that makes each
 * react. Build picks a builder by kind; the builder makes a root, adds its colliders and boxes,
 * then adds a Destructible or Jumpable with a filled Setup. Meshes and materials come from caches
 * shared between props, and the components draw from one common generator.
 */
#include "world/props/PropPrefabs.h"

#include "core/utils/Layers.h"
#include "world/props/Destructible.h"
#include "world/props/Jumpable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

#include <map>
#include <memory>
#include <tuple>

namespace game {

namespace {

const glm::vec4 kWood{0.66f, 0.46f, 0.26f, 1.0f};
const glm::vec4 kPaleWood{0.86f, 0.7f, 0.46f, 1.0f};
const glm::vec4 kSoil{0.42f, 0.28f, 0.18f, 1.0f};
const glm::vec4 kStem{0.2f, 0.55f, 0.22f, 1.0f};
const glm::vec4 kLeaves{0.24f, 0.62f, 0.26f, 1.0f};
const glm::vec4 kPetals[] = {{0.95f, 0.3f, 0.45f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, {0.7f, 0.45f, 0.95f, 1.0f}};

// The props' draws are their own: knocking one over never shifts what else the game draws.
engine::Random& PropsRandom() {
    // Made on first use with a fixed seed; the props share one sequence, so results depend on the
    // order in which they are hit.
    static engine::Random random(0x5EED'0F'9A7Eull);
    return random;
}

std::shared_ptr<engine::Mesh> BoxMesh(const glm::vec3& size) {
    static std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Mesh>> meshes;
    // Indexing inserts an empty pointer for a new size, which the next line fills. Boxes of equal
    // size share the mesh, so editing it would change them all.
    auto& mesh = meshes[{size.x, size.y, size.z}];
    if (!mesh) mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(size));
    return mesh;
}

std::shared_ptr<engine::Material> Lit(const glm::vec4& colour) {
    static std::map<std::tuple<float, float, float, float>, std::shared_ptr<engine::Material>> materials;
    // Shared by exact colour: recolouring one prop's material would recolour every box that uses
    // it.
    auto& material = materials[{colour.r, colour.g, colour.b, colour.a}];
    if (!material) {
        material = std::make_shared<engine::Material>(engine::Shader::Lit());
        material->SetColor(colour);
    }
    return material;
}

// The layouts below treat at as the box's centre, relative to the parent.
engine::MeshRenderer& Box(engine::GameObject& parent, const char* name, glm::vec3 at, glm::vec3 size,
                          const glm::vec4& colour, glm::vec3 euler = glm::vec3(0.0f)) {
    engine::GameObject& part = parent.CreateChild(name);
    part.GetTransform().SetLocalPosition(at);
    part.GetTransform().SetLocalEulerAngles(euler);
    return part.AddComponent<engine::MeshRenderer>(BoxMesh(size), Lit(colour));
}

engine::GameObject& Root(engine::Scene& scene, const char* name, const PropPlacement& placement) {
    engine::GameObject& root = scene.CreateGameObject(name);
    root.GetTransform().SetPosition(placement.Position);
    root.GetTransform().SetLocalEulerAngles({0, placement.Turn, 0});
    root.SetLayer(Layers::Destructibles);
    return root;
}

// Sits on the root itself because Destructible::Awake looks for triggers on its own object.
void Trigger(engine::GameObject& root, glm::vec3 size, glm::vec3 centre) {
    auto& trigger = root.AddComponent<engine::BoxCollider>(size);
    trigger.SetIsTrigger(true);
    trigger.SetCenter(centre);
}

// The boards of a fence: three posts and two rails, drawn whole in the model and again as the
// hidden parts that fly.
void FenceBoards(engine::GameObject& parent, std::vector<engine::MeshRenderer*>* parts) {
    // Posts stand at x = -1.05, 0 and 1.05, centred at half their height so they start at the
    // ground. Rails reach x = 1.15, just past the outer post's edge at 1.12, and their z range of
    // 0.05 to 0.11 sinks 0.02 into the post faces.
    const glm::vec3 post{0.14f, 0.9f, 0.14f}, rail{2.3f, 0.12f, 0.06f};
    for (int i = -1; i <= 1; ++i) {
        auto& r = Box(parent, "Post", {i * 1.05f, 0.45f, 0}, post, kWood);
        if (parts) parts->push_back(&r);
    }
    for (float y : {0.35f, 0.7f}) {
        auto& r = Box(parent, "Rail", {0, y, 0.08f}, rail, kPaleWood);
        if (parts) parts->push_back(&r);
    }
}

void CrateBoards(engine::GameObject& parent, std::vector<engine::MeshRenderer*>* parts) {
    const float s = 0.8f, t = 0.08f;
    struct Board {
        glm::vec3 at, size;
    };
    // With side s = 0.8 and thickness t = 0.08, the floor and lid are centred at y = 0.04 and
    // 0.76. The walls between them are 0.64 high, and the last two are also 0.64 wide, so boards
    // meet at the edges without overlapping. The order is bottom, top, then opposite walls in
    // pairs.
    const Board boards[] = {{{0, t / 2, 0}, {s, t, s}},
                            {{0, s - t / 2, 0}, {s, t, s}},
                            {{-(s - t) / 2, s / 2, 0}, {t, s - 2 * t, s}},
                            {{(s - t) / 2, s / 2, 0}, {t, s - 2 * t, s}},
                            {{0, s / 2, -(s - t) / 2}, {s - 2 * t, s - 2 * t, t}},
                            {{0, s / 2, (s - t) / 2}, {s - 2 * t, s - 2 * t, t}}};
    int i = 0;
    for (const Board& b : boards) {
        // Alternating by index gives each opposite pair one pale and one darker board.
        auto& r = Box(parent, "Board", b.at, b.size, (i++ % 2) ? kWood : kPaleWood);
        if (parts) parts->push_back(&r);
    }
}

void AddParts(engine::GameObject& root, std::vector<engine::MeshRenderer*>& parts,
              void (*boards)(engine::GameObject&, std::vector<engine::MeshRenderer*>*)) {
    // The first set goes under a Model child and is not recorded; the second sits directly under
    // the root and starts hidden. On a burst the root goes off with its Model while the recorded
    // boards are switched on and moved out.
    boards(root.CreateChild("Model"), nullptr);
    boards(root, &parts);
    for (engine::MeshRenderer* part : parts) part->GetGameObject().SetActive(false);
}

engine::GameObject& Fence(engine::Scene& scene, const PropPlacement& placement) {
    engine::GameObject& root = Root(scene, "Fence", placement);
    // Reaches from the ground to y = 1.0 and 1.2 to each side, slightly beyond the posts and
    // rails.
    Trigger(root, {2.4f, 1.0f, 0.5f}, {0, 0.5f, 0});
    Destructible::Setup setup;
    AddParts(root, setup.Parts, FenceBoards);
    // The setup is moved away here, so its parts must be complete by now.
    root.AddComponent<Destructible>(std::move(setup)).SetRandom(&PropsRandom());
    return root;
}

engine::GameObject& Crate(engine::Scene& scene, const PropPlacement& placement) {
    engine::GameObject& root = Root(scene, "Crate", placement);
    // Extends 0.05 beyond the 0.8 crate on each face: y runs from -0.05 to 0.85.
    Trigger(root, {0.9f, 0.9f, 0.9f}, {0, 0.4f, 0});
    Destructible::Setup setup;
    AddParts(root, setup.Parts, CrateBoards);
    root.AddComponent<Destructible>(std::move(setup)).SetRandom(&PropsRandom());
    return root;
}

// The stems and soil stay; the petals are the parts.
engine::GameObject& FlowerBed(engine::Scene& scene, const PropPlacement& placement) {
    engine::GameObject& root = Root(scene, "FlowerBed", placement);
    Trigger(root, {1.6f, 0.8f, 1.0f}, {0, 0.4f, 0});
    Box(root, "Soil", {0, 0.06f, 0}, {1.5f, 0.12f, 0.9f}, kSoil);
    Destructible::Setup setup;
    // Keeps the root active after a burst and spares the petals the first-frame hiding, so they
    // show from the start.
    setup.Flower = true;
    int i = 0;
    for (float x : {-0.5f, 0.0f, 0.5f}) {
        for (float z : {-0.22f, 0.22f}) {
            // (i * 7) % 3 equals i % 3, so heights cycle through 0.45, 0.53 and 0.61 in step with
            // the petal colours.
            const float h = 0.45f + 0.08f * static_cast<float>((i * 7) % 3);
            Box(root, "Stem", {x, 0.12f + h / 2, z}, {0.05f, h, 0.05f}, kStem);
            // Petals rest on the stem: for i = 1 the stem runs from the soil top at 0.12 to 0.65,
            // and the petals from 0.65 to 0.77. Odd ones are turned by 45 degrees.
            setup.Parts.push_back(&Box(root, "Petals", {x, 0.12f + h + 0.06f, z}, {0.22f, 0.12f, 0.22f}, kPetals[i % 3],
                                       {0, 45.0f * static_cast<float>(i % 2), 0}));
            ++i;
        }
    }
    root.AddComponent<Destructible>(std::move(setup)).SetRandom(&PropsRandom());
    return root;
}

engine::GameObject& Bush(engine::Scene& scene, const PropPlacement& placement) {
    engine::GameObject& root = Root(scene, "Bush", placement);
    Box(root, "Leaves", {0, 0.42f, 0}, {0.85f, 0.75f, 0.85f}, kLeaves, {0, 45, 0});
    Box(root, "Leaves", {0.1f, 0.62f, 0.05f}, {0.6f, 0.55f, 0.6f}, kLeaves * glm::vec4(0.85f, 0.9f, 0.85f, 1),
        {20, 10, 0});
    // The trigger's radius of 0.6 exceeds the solid box's half width of 0.4, so a body coming from
    // the side meets the trigger first.
    auto& trigger = root.AddComponent<engine::SphereCollider>(0.6f);
    trigger.SetIsTrigger(true);
    trigger.SetCenter({0, 0.5f, 0});
    auto& solid = root.AddComponent<engine::BoxCollider>(glm::vec3(0.8f, 0.8f, 0.8f));
    solid.SetCenter({0, 0.45f, 0});
    Jumpable::Setup setup;
    // Jumpable is given its colliders by pointer rather than searching for them, so both must
    // exist before it is added.
    setup.Collider = &solid;
    setup.Trigger = &trigger;
    root.AddComponent<Jumpable>(setup).SetRandom(&PropsRandom());
    return root;
}

}  // namespace

// Bush leaves the switch and shares the final return, so a value outside the enum also builds a
// bush and a reference is returned on every path.
engine::GameObject& PropPrefabs::Build(engine::Scene& scene, const PropPlacement& placement) {
    switch (placement.Kind) {
        case EPropKind::Fence:
            return Fence(scene, placement);
        case EPropKind::Crate:
            return Crate(scene, placement);
        case EPropKind::FlowerBed:
            return FlowerBed(scene, placement);
        case EPropKind::Bush:
            break;
    }
    return Bush(scene, placement);
}

}  // namespace game
