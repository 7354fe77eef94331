/*
 * Builds the farm's models out of coloured boxes and cylinders: buildings, goods, animals, the
 * trough, fences, money and pad icons. Box and Cylinder each hang a child with its own mesh and
 * material on a parent and return the renderer, so callers can turn the part or switch off its
 * shadow. FlatParts instead collects shapes of one colour and turns them into a single child when
 * AddTo is called. The building, goods and animal functions group their parts under a new child,
 * whose frame the part positions use.
 */
#include "farm/layout/FarmMeshes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

const glm::vec4 kRoof{0.36f, 0.2f, 0.16f, 1.0f};
const glm::vec4 kWood{0.62f, 0.43f, 0.24f, 1.0f};
const glm::vec4 kTrim{0.95f, 0.93f, 0.86f, 1.0f};
const glm::vec4 kMetal{0.45f, 0.48f, 0.52f, 1.0f};
const glm::vec4 kHay{0.93f, 0.8f, 0.34f, 1.0f};

// A gable roof of two slabs over a w x d footprint whose walls are h high.
void Roof(engine::GameObject& parent, float w, float d, float h, const glm::vec4& colour) {
    // The slabs slope down and outwards from a ridge over x = 0. For w = 3.2 each is centred 0.83
    // out and 0.64 above the walls; the 32 degree tilt brings the inner ends to about x = 0.05 and
    // 1.13 up, and the outer ends to x = 1.62, just past the wall at 1.6.
    for (int side : {-1, 1}) {
        engine::MeshRenderer& slab =
            FarmMeshes::Box(parent, "Roof", {side * w * 0.26f, h + w * 0.2f, 0}, {w * 0.58f, 0.14f, d * 1.08f}, colour);
        slab.GetTransform().SetLocalEulerAngles({0, 0, side * -32.0f});
    }
}

// Shapes of one colour joined into one mesh, so a sign or an icon costs one draw a colour. Pad
// icons lie flat on the pad and cast nothing.
class FlatParts {
public:
    explicit FlatParts(const glm::vec4& colour) : _colour(colour) {}

    // `yaw` turns about y, then `roll` about z.
    void Box(glm::vec3 at, glm::vec3 size, float yaw = 0.0f, float roll = 0.0f) {
        _mesh.Append(engine::Mesh::Box(size), glm::rotate(Place(at, yaw), glm::radians(roll), glm::vec3(0, 0, 1)));
    }
    // A disc along y, tipped by `pitch` about x.
    void Disc(glm::vec3 at, float radius, float height, float pitch = 0.0f) {
        _mesh.Append(engine::Mesh::Cylinder(radius, height, 16),
                     glm::rotate(Place(at, 0.0f), glm::radians(pitch), glm::vec3(1, 0, 0)));
    }
    // An arrow of length `l` from the centre along +z turned by `yaw`, `w` its shaft's width.
    void Arrow(float y, float l, float w, float yaw) {
        const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0));
        const auto at = [&](glm::vec3 p) { return glm::vec3(turn * glm::vec4(p, 1.0f)); };
        Box(at({0, y, -l * 0.15f}), {w, 0.02f, l * 0.7f}, yaw);
        // The head is two bars at 45 degrees to the shaft. For l = 1 each is 0.42 long and centred
        // 0.14 to its side at z = 0.36, so their front ends meet close to z = 0.5, the arrow's
        // tip.
        const float side = l * 0.42f;
        for (int s : {-1, 1})
            Box(at({s * side * 0.33f, y, l * 0.5f - side * 0.33f}), {w, 0.02f, side}, yaw - s * 45.0f);
    }
    void AddTo(engine::GameObject& parent, const char* name, bool castsShadows = false) {
        // The collected mesh is moved out, so add all shapes first and call this once per object.
        auto& part = parent.CreateChild(name).AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(std::move(_mesh)), FarmMeshes::Lit(_colour));
        // Lit made this material for this part alone, so the shadow setting reaches no other part.
        part.GetMaterial()->SetCastsShadows(castsShadows);
    }

private:
    static glm::mat4 Place(glm::vec3 at, float yaw) {
        return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(yaw), glm::vec3(0, 1, 0));
    }
    glm::vec4 _colour;
    engine::Mesh _mesh;
};

}  // namespace

std::shared_ptr<engine::Material> FarmMeshes::Lit(const glm::vec4& colour) {
    // Each call makes a new material, so a caller can change the colour or shadows of one part
    // without touching another of the same colour.
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    material->SetColor(colour);
    return material;
}

engine::MeshRenderer& FarmMeshes::Box(engine::GameObject& parent, const char* name, glm::vec3 at, glm::vec3 size,
                                      const glm::vec4& colour) {
    engine::GameObject& part = parent.CreateChild(name);
    // `at` is the part's centre, so a box 0.4 high at y = 0.2 rests on y = 0. The size is in the
    // mesh, which leaves the transform unscaled for later turns.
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

// Returns the main part, painted in `colour` except at the hayloft: there the floor is returned in
// wood and the roof takes the colour. A body's top has to match the wall height passed to Roof, or
// the roof floats or sinks: the sell building's body is centred at 1.2 and 2.4 high, so its roof
// gets 2.4.
engine::MeshRenderer& FarmMeshes::Building(engine::GameObject& parent, EBuilding type, const glm::vec4& colour) {
    engine::GameObject& model = parent.CreateChild("Model");
    switch (type) {
        case EBuilding::Sell: {
            engine::MeshRenderer& body = Box(model, "Body", {0, 1.2f, 0}, {3.2f, 2.4f, 3.0f}, colour);
            Roof(model, 3.2f, 3.0f, 2.4f, kRoof);
            Box(model, "Door", {0, 0.8f, 1.52f}, {1.4f, 1.6f, 0.06f}, kTrim);
            Cylinder(model, "Boiler", {1.9f, 1.0f, 0.6f}, 0.7f, 2.0f, kMetal);
            Cylinder(model, "Chimney", {1.9f, 2.5f, 0.6f}, 0.22f, 1.2f, {0.25f, 0.25f, 0.28f, 1});
            // On the ridge, facing the boiler's side: a bale, an arrow and a coin, so the press
            // reads as where hay is turned into money.
            engine::GameObject& sign = model.CreateChild("HaySign");
            sign.GetTransform().SetLocalPosition({0.1f, 3.75f, 0});
            sign.GetTransform().SetLocalEulerAngles({0, 90.0f, 0});
            FlatParts board(kTrim), legs(kWood), bale(kHay), bands(kRoof), arrow({0.3f, 0.72f, 0.3f, 1}),
                coin({1.0f, 0.8f, 0.15f, 1});
            board.Box({0, 0, 0}, {2.4f, 0.95f, 0.08f});
            for (float x : {-0.8f, 0.8f}) legs.Box({x, -0.55f, -0.05f}, {0.1f, 0.4f, 0.06f});
            // Read from the face (+z): local +x is the viewer's left, so the bale sits at +x.
            bale.Box({0.72f, 0, 0.08f}, {0.7f, 0.5f, 0.12f});
            for (float x : {0.9f, 0.54f}) bands.Box({x, 0, 0.15f}, {0.06f, 0.5f, 0.02f});
            arrow.Box({-0.02f, 0, 0.07f}, {0.4f, 0.1f, 0.04f});
            // The two barbs slant in to the shaft's line and meet near x = -0.28, so the arrow
            // points at the coin.
            for (int up : {-1, 1}) arrow.Box({-0.2f, up * 0.06f, 0.07f}, {0.2f, 0.08f, 0.04f}, 0.0f, up * 40.0f);
            coin.Disc({-0.72f, 0, 0.08f}, 0.28f, 0.08f, 90.0f);
            for (FlatParts* part : {&board, &legs, &bale, &bands, &arrow, &coin}) part->AddTo(sign, "Part", true);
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
        case EBuilding::Henhouse: {
            // A raised white coop with a ramp down to the pen in front of it.
            engine::MeshRenderer& body = Box(model, "Body", {0, 1.2f, 0}, {3.0f, 1.8f, 2.6f}, colour);
            for (int x : {-1, 1})
                for (int z : {-1, 1}) Box(model, "Stilt", {x * 1.3f, 0.15f, z * 1.1f}, {0.2f, 0.3f, 0.2f}, kWood);
            Roof(model, 3.0f, 2.6f, 2.1f, {0.85f, 0.3f, 0.22f, 1});
            Box(model, "Hatch", {0.6f, 0.85f, 1.31f}, {0.6f, 0.7f, 0.04f}, {0.35f, 0.24f, 0.16f, 1});
            // The 30 degree tilt lifts the inner end to about y = 0.53 at z = 1.31, by the hatch's
            // lower edge at 0.5, and drops the outer end to about 0.08.
            Box(model, "Ramp", {0.6f, 0.3f, 1.7f}, {0.5f, 0.06f, 0.9f}, kWood)
                .GetTransform()
                .SetLocalEulerAngles({30, 0, 0});
            Box(model, "Window", {-0.7f, 1.4f, 1.31f}, {0.5f, 0.4f, 0.04f}, {0.98f, 0.85f, 0.45f, 1});
            return body;
        }
        case EBuilding::Barn: {
            // A red barn with white trim, a big door and a hay loft opening.
            engine::MeshRenderer& body = Box(model, "Body", {0, 1.4f, 0}, {3.2f, 2.8f, 3.0f}, colour);
            Roof(model, 3.2f, 3.0f, 2.8f, {0.3f, 0.3f, 0.32f, 1});
            Box(model, "Door", {0, 0.9f, 1.51f}, {1.5f, 1.8f, 0.05f}, {0.55f, 0.1f, 0.08f, 1});
            // At 40 degrees the 2.2 long bar spans about 1.41 by 1.69 and so stays within the 1.5
            // by 1.8 door; z = 1.55 brings it out in front of the door's face at 1.535.
            Box(model, "DoorCrossA", {0, 0.9f, 1.55f}, {0.12f, 2.2f, 0.04f}, kTrim)
                .GetTransform()
                .SetLocalEulerAngles({0, 0, 40});
            Box(model, "DoorCrossB", {0, 0.9f, 1.55f}, {0.12f, 2.2f, 0.04f}, kTrim)
                .GetTransform()
                .SetLocalEulerAngles({0, 0, -40});
            Box(model, "DoorFrame", {0, 1.83f, 1.53f}, {1.7f, 0.1f, 0.05f}, kTrim);
            Box(model, "Loft", {0, 2.35f, 1.51f}, {0.7f, 0.5f, 0.05f}, {0.2f, 0.12f, 0.08f, 1});
            for (int x : {-1, 1}) Box(model, "Corner", {x * 1.6f, 1.4f, 1.5f}, {0.1f, 2.8f, 0.08f}, kTrim);
            return body;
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
        // A type without a case of its own gets this small house with an awning, so a new type
        // still has a model.
        default: {
            engine::MeshRenderer& body = Box(model, "Body", {0, 0.9f, 0}, {2.4f, 1.8f, 2.2f}, colour);
            Box(model, "Awning", {0, 1.7f, 1.3f}, {2.6f, 0.12f, 0.7f}, kTrim);
            Roof(model, 2.4f, 2.2f, 1.8f, kRoof);
            return body;
        }
    }
}

// Every model rests on y = 0, its centre being half its height up, as the milk can's 0.22 is to
// 0.44. The model's origin is therefore the base of the goods. An unlisted type becomes a crate.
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

FarmMeshes::AnimalModel FarmMeshes::Hen(engine::GameObject& parent) {
    const glm::vec4 white{0.97f, 0.96f, 0.93f, 1}, red{0.9f, 0.15f, 0.12f, 1}, beak{0.98f, 0.62f, 0.15f, 1};
    // The rig keeps plain pointers to transforms that belong to the model's children, so they are
    // valid only while those children exist.
    AnimalModel rig;
    engine::GameObject& model = parent.CreateChild("Model");
    Box(model, "Body", {0, 0.3f, -0.02f}, {0.34f, 0.3f, 0.42f}, white);
    Box(model, "Tail", {0, 0.45f, -0.24f}, {0.22f, 0.22f, 0.12f}, white)
        .GetTransform()
        .SetLocalEulerAngles({-25, 0, 0});
    for (int side : {-1, 1})
        Box(model, "Wing", {side * 0.18f, 0.32f, -0.02f}, {0.04f, 0.2f, 0.3f}, {0.9f, 0.9f, 0.86f, 1});
    // The head is an empty joint at the neck, with its parts placed relative to it, so turning the
    // one transform in `rig` moves skull, comb and beak together.
    engine::GameObject& head = model.CreateChild("Head");
    head.GetTransform().SetLocalPosition({0, 0.42f, 0.17f});
    Box(head, "Skull", {0, 0.1f, 0.05f}, {0.18f, 0.2f, 0.18f}, white);
    Box(head, "Comb", {0, 0.23f, 0.05f}, {0.05f, 0.08f, 0.14f}, red);
    Box(head, "Wattle", {0, 0.0f, 0.13f}, {0.05f, 0.07f, 0.04f}, red);
    Box(head, "Beak", {0, 0.08f, 0.17f}, {0.07f, 0.05f, 0.08f}, beak);
    for (int side : {-1, 1})
        Box(head, "Eye", {side * 0.092f, 0.13f, 0.09f}, {0.01f, 0.035f, 0.035f}, {0.1f, 0.1f, 0.1f, 1});
    rig.head = &head.GetTransform();
    for (int side : {-1, 1}) {
        engine::GameObject& leg = model.CreateChild("Leg");
        // The leg's joint is at the hip, 0.17 up, and the foot's underside is 0.17 below it, so
        // the hen stands on y = 0. The rig lists the -x leg first.
        leg.GetTransform().SetLocalPosition({side * 0.08f, 0.17f, 0.0f});
        Box(leg, "Shin", {0, -0.08f, 0}, {0.04f, 0.17f, 0.04f}, beak);
        Box(leg, "Foot", {0, -0.16f, 0.04f}, {0.09f, 0.02f, 0.1f}, beak);
        rig.legs.push_back(&leg.GetTransform());
    }
    return rig;
}

FarmMeshes::AnimalModel FarmMeshes::Cow(engine::GameObject& parent) {
    const glm::vec4 white{0.96f, 0.95f, 0.92f, 1}, black{0.12f, 0.11f, 0.11f, 1}, pink{0.95f, 0.66f, 0.66f, 1};
    AnimalModel rig;
    engine::GameObject& model = parent.CreateChild("Model");
    Box(model, "Body", {0, 0.8f, 0}, {0.62f, 0.55f, 1.15f}, white);
    // The spots sit a hair proud of the body so they never flicker into it.
    const glm::vec3 spots[][2] = {{{0.315f, 0.85f, 0.2f}, {0.02f, 0.3f, 0.36f}},
                                  {{-0.315f, 0.75f, -0.25f}, {0.02f, 0.32f, 0.4f}},
                                  {{0.315f, 0.7f, -0.35f}, {0.02f, 0.22f, 0.24f}},
                                  {{-0.1f, 1.08f, 0.05f}, {0.3f, 0.02f, 0.34f}},
                                  {{0.12f, 1.08f, -0.38f}, {0.26f, 0.02f, 0.22f}}};
    for (const auto& spot : spots) Box(model, "Spot", spot[0], spot[1], black);
    Box(model, "Udder", {0, 0.5f, -0.3f}, {0.22f, 0.1f, 0.22f}, pink);
    Box(model, "Tail", {0, 0.75f, -0.6f}, {0.05f, 0.45f, 0.05f}, white).GetTransform().SetLocalEulerAngles({-12, 0, 0});
    engine::GameObject& head = model.CreateChild("Head");
    head.GetTransform().SetLocalPosition({0, 0.95f, 0.55f});
    Box(head, "Skull", {0, 0.02f, 0.2f}, {0.34f, 0.34f, 0.38f}, white);
    Box(head, "Patch", {0.1f, 0.1f, 0.2f}, {0.16f, 0.2f, 0.4f}, black);
    Box(head, "Snout", {0, -0.08f, 0.41f}, {0.3f, 0.18f, 0.06f}, pink);
    for (int side : {-1, 1}) {
        Box(head, "Horn", {side * 0.14f, 0.22f, 0.14f}, {0.05f, 0.12f, 0.05f}, {0.93f, 0.88f, 0.72f, 1});
        Box(head, "Ear", {side * 0.22f, 0.12f, 0.1f}, {0.14f, 0.06f, 0.08f}, white);
        Box(head, "Eye", {side * 0.172f, 0.07f, 0.3f}, {0.01f, 0.05f, 0.05f}, black);
    }
    rig.head = &head.GetTransform();
    // x is the outer loop, so the legs are stored as (-x, -z), (-x, +z), (+x, -z), (+x, +z);
    // entries 0 and 3 are a diagonal pair, as are 1 and 2.
    for (int x : {-1, 1})
        for (int z : {-1, 1}) {
            engine::GameObject& leg = model.CreateChild("Leg");
            leg.GetTransform().SetLocalPosition({x * 0.2f, 0.55f, z * 0.4f});
            Box(leg, "Shin", {0, -0.25f, 0}, {0.13f, 0.5f, 0.13f}, white);
            Box(leg, "Hoof", {0, -0.5f, 0}, {0.14f, 0.08f, 0.14f}, black);
            rig.legs.push_back(&leg.GetTransform());
        }
    return rig;
}

engine::GameObject& FarmMeshes::Trough(engine::GameObject& parent, glm::vec3 at, glm::vec3 size) {
    engine::GameObject& trough = parent.CreateChild("Trough");
    trough.GetTransform().SetLocalPosition(at);
    const float wall = 0.06f;
    // `at` is the trough's centre. With size.y = 0.5 the bottom board is centred at -0.22 and
    // spans -0.25 to -0.19, flush with the walls' lower edge.
    Box(trough, "Bottom", {0, -size.y * 0.5f + wall * 0.5f, 0}, {size.x, wall, size.z}, kWood);
    for (int side : {-1, 1}) {
        Box(trough, "Side", {0, 0, side * (size.z - wall) * 0.5f}, {size.x, size.y, wall}, kWood);
        Box(trough, "End", {side * (size.x - wall) * 0.5f, 0, 0}, {wall, size.y, size.z}, kWood);
    }
    // The hay fills the space between the walls, so size.x and size.z must exceed two wall widths,
    // 0.12. Its top is 0.35 of the height above the centre, below the rim at 0.5.
    Box(trough, "Hay", {0, size.y * 0.1f, 0}, {size.x - 2 * wall, size.y * 0.5f, size.z - 2 * wall}, kHay);
    return trough;
}

engine::GameObject& FarmMeshes::Fence(engine::GameObject& parent, glm::vec3 from, glm::vec3 to, float height) {
    engine::GameObject& fence = parent.CreateChild("Fence");
    const glm::vec3 mid = (from + to) * 0.5f;
    fence.GetTransform().SetLocalPosition(mid);
    const glm::vec3 d = to - from;
    // Length and heading use x and z only; ends at different heights give a level fence at their
    // mean height.
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // The rails lie along local x, and a yaw turns +x to (cos, 0, -sin), hence the minus on z: a
    // run along +z gives -90 degrees.
    fence.GetTransform().SetLocalEulerAngles({0, glm::degrees(std::atan2(-d.z, d.x)), 0});
    // Thin parts cast no shadow: the rails' shadow would be a line nobody sees, at a price per frame.
    for (float y : {height * 0.35f, height * 0.8f})
        Box(fence, "Rail", {0, y, 0}, {length, 0.08f, 0.05f}, kTrim).GetMaterial()->SetCastsShadows(false);
    // A minimum of two puts a post at each end and keeps the division by posts - 1 valid. A length
    // of 5 gives 3 + 1 = 4 posts, 1.67 apart.
    const int posts = std::max(2, static_cast<int>(length / 1.6f) + 1);
    for (int i = 0; i < posts; ++i)
        Box(fence, "Post", {-length * 0.5f + length * i / (posts - 1), height * 0.5f, 0}, {0.1f, height, 0.1f}, kTrim)
            .GetMaterial()
            ->SetCastsShadows(false);
    return fence;
}

void FarmMeshes::MoneyModel(engine::GameObject& parent) {
    Box(parent, "Pack", {0, 0.06f, 0}, {0.5f, 0.12f, 0.3f}, {0.36f, 0.78f, 0.36f, 1});
}

void FarmMeshes::PadIcon(engine::GameObject& pad, EBuilding type, float top, glm::vec2 size) {
    const float t = 0.12f, y = top + 0.01f;
    FlatParts rim({0.86f, 0.72f, 0.3f, 1.0f});
    for (int s : {-1, 1}) {
        rim.Box({0, y, s * (size.y - t) * 0.5f}, {size.x, 0.02f, t});
        // These strips are shortened by the width of the other two so the corners do not overlap:
        // on a 3 by 2 pad the strips along x are 3 long and those along z 1.76.
        rim.Box({s * (size.x - t) * 0.5f, y, 0}, {t, 0.02f, size.y - 2 * t});
    }
    rim.AddTo(pad, "Rim");
    // The icon stands upright on screen whatever the building's turn: the camera looks along
    // world +z, so screen right is world +x.
    engine::GameObject& icon = pad.CreateChild("Icon");
    icon.GetTransform().SetLocalPosition({0, y, 0});
    // Sets the world rotation to identity, which cancels the turn inherited from the pad; the icon
    // must already be the pad's child for that.
    icon.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    const float r = std::min(size.x, size.y) * 0.34f;
    switch (type) {
        case EBuilding::Sell: {
            // A gold coin with a dollar sign: the sell pad reads as "coins here".
            FlatParts coin({1.0f, 0.8f, 0.15f, 1}), mark({0.72f, 0.45f, 0.05f, 1});
            coin.Disc({0, 0.01f, 0}, r, 0.02f);
            const float w = r * 0.16f, h = r * 0.5f, x = r * 0.26f;
            // Three bars and two uprights draw an S. For r = 1 the bars are 0.68 wide at z = 0.5,
            // 0 and -0.5, with +z up on screen.
            for (float z : {h, 0.0f, -h}) mark.Box({0, 0.03f, z}, {x * 2 + w, 0.02f, w});
            mark.Box({-x, 0.03f, h * 0.5f}, {w, 0.02f, h});  // upper left on screen
            mark.Box({x, 0.03f, -h * 0.5f}, {w, 0.02f, h});  // lower right
            mark.Box({0, 0.03f, 0}, {w * 0.7f, 0.02f, h * 2.6f});
            coin.AddTo(icon, "Coin");
            mark.AddTo(icon, "Dollar");
            break;
        }
        case EBuilding::Hayloft: {
            // A bale with its two bands.
            FlatParts bale(kHay), bands(kRoof);
            bale.Box({0, 0.01f, 0}, {r * 1.7f, 0.02f, r * 1.1f});
            for (int s : {-1, 1}) bands.Box({s * r * 0.4f, 0.03f, 0}, {r * 0.14f, 0.02f, r * 1.1f});
            bale.AddTo(icon, "Bale");
            bands.AddTo(icon, "Bands");
            break;
        }
        case EBuilding::Upgrade: {
            FlatParts arrow({0.3f, 0.8f, 0.35f, 1});
            arrow.Arrow(0.01f, r * 1.9f, r * 0.34f, 0.0f);
            arrow.AddTo(icon, "Arrow");
            break;
        }
        default: {
            // Towards the building, which stands at the zone's parent's origin.
            const glm::vec3 p = pad.GetTransform().LocalPosition();
            FlatParts arrow({1.0f, 1.0f, 1.0f, 1});
            // `p` leads from the building to the pad, so -p is the way back, and atan2(x, z) is
            // the yaw from +z. A pad at (3, 0, 0) gives -90 degrees, towards -x.
            arrow.Arrow(y + 0.01f, r * 1.7f, r * 0.3f, glm::degrees(std::atan2(-p.x, -p.z)));
            // Hung on the pad, not on the world-aligned icon, because the heading is in the
            // building's frame. The height passed above therefore includes `y`, which the icon's
            // own position would otherwise have added.
            arrow.AddTo(pad, "Towards");
            break;
        }
    }
}

}  // namespace game
