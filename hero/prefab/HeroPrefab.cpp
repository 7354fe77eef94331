/*
 * Assembles the whole hero as a tree of objects in code and registers the vehicle skins as named
 * templates. Build puts physics, motion and the object context on the root, then hangs the Driver,
 * Mower and Farmer avatars under one Pivot and the shared effects beside it. Small helpers make
 * the painted parts, figures, saws, triggers and hay stacks. Components receive plain pointers to
 * transforms, renderers and effects made earlier in Build, so a part has to exist before the
 * component that uses it and must not be removed on its own afterwards.
 */
#include "hero/prefab/HeroPrefab.h"

#include "core/features/FeatureActivator.h"
#include "core/utils/Layers.h"
#include "hero/avatars/FarmerAvatarView.h"
#include "hero/avatars/HeroAnimator.h"
#include "hero/avatars/HeroAvatar.h"
#include "hero/avatars/HeroSkin.h"
#include "hero/avatars/MowerAvatarView.h"
#include "hero/control/HeroHayTrigger.h"
#include "hero/control/HeroHeat.h"
#include "hero/control/HeroMotionView.h"
#include "hero/control/HeroPivotSetter.h"
#include "hero/control/HeroPositionSetter.h"
#include "hero/facade/HeroFacade.h"
#include "hero/fx/HeroBoostFx.h"
#include "hero/fx/HeroCommonFx.h"
#include "hero/fx/HeroFarmerSwapFx.h"
#include "hero/fx/HeroSmokeFx.h"
#include "hero/fx/ParticleFX.h"
#include "hero/prefab/HeroMeshes.h"
#include "hero/tools/ChainTrack.h"
#include "hero/tools/SawDiscFx.h"
#include "hero/tools/SawDiscScaler.h"
#include "hero/tools/SawMaterialSetter.h"
#include "hero/tools/SawRotor.h"
#include "hero/tools/TrimmerSawRotor.h"
#include "hero/tools/Wheel.h"
#include "world/grass/GrassCircleEraser.h"
#include "world/hay/HayStackView.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/ObjectContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/text/EnumNames.h"

#include <map>

namespace game {

namespace {

// Makes a new material at each call, so recolouring one part leaves the others alone. Parts that
// should change together must be given the same returned pointer, as the saw blades are.
std::shared_ptr<engine::Material> Paint(const glm::vec4& color) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Lit());
    m->SetColor("uColor", color);
    return m;
}

// Returns the renderer, not the object; callers go through GetGameObject() to add components. The
// scale sits on the new child, so whatever is hung beneath that child is scaled too.
engine::MeshRenderer& Part(engine::GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                           const glm::vec3& at, const glm::vec3& scale, std::shared_ptr<engine::Material> material) {
    auto& go = parent.CreateChild(name);
    go.GetTransform().SetLocalPosition(at);
    go.GetTransform().SetLocalScale(scale);
    return go.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

// Hands out the one cached box, so a part gets its size from its transform and not from the mesh.
std::shared_ptr<engine::Mesh> Cube() {
    return HeroMeshes::Get("Box");
}

// The particle system and its ParticleFX wrapper share one child object, and the system comes
// first because the wrapper takes its address. Steady effects pass a rate with loop set (40, 0,
// true); one-shot puffs pass only a burst (0, 60, false).
ParticleFX& Effect(engine::GameObject& parent, const char* name, const glm::vec4& color, float rate, int burst,
                   bool loop) {
    auto& go = parent.CreateChild(name);
    engine::ParticleSystem::Settings s;
    s.color = color;
    s.ratePerSecond = rate;
    s.burst = burst;
    s.loop = loop;
    auto& ps = go.AddComponent<engine::ParticleSystem>(s);
    ps.SetVisual(Cube(), Paint(color));
    return go.AddComponent<ParticleFX>(&ps);
}

// A little figure: legs, body, head; returns the body for the animator.
engine::Transform& Figure(engine::GameObject& parent, const glm::vec4& shirt, const glm::vec4& trousers,
                          std::vector<engine::Transform*>& limbs) {
    auto skin = Paint({0.98f, 0.80f, 0.64f, 1});
    // Torso, head and face hang under Body while the legs hang beside it, so the body can be moved
    // without dragging the legs along.
    auto& body = parent.CreateChild("Body");
    Part(body, "Torso", Cube(), {0, 0.75f, 0}, {0.45f, 0.5f, 0.3f}, Paint(shirt));
    Part(body, "Head", Cube(), {0, 1.18f, 0}, {0.32f, 0.32f, 0.32f}, skin);
    auto cap = Paint({0.95f, 0.95f, 0.95f, 1});
    Part(body, "Cap", Cube(), {0, 1.37f, 0.0f}, {0.35f, 0.1f, 0.35f}, cap);
    // The brim sticks out past the face and the hair covers the back of the head, so even from
    // behind the figure shows where it looks.
    Part(body, "Brim", Cube(), {0, 1.33f, 0.24f}, {0.33f, 0.03f, 0.16f}, cap);
    // The head's back face is at z = -0.16 and the hair ends at -0.145 - 0.025 = -0.17, so it
    // stands 0.01 proud and the two faces don't flicker into each other.
    Part(body, "Hair", Cube(), {0, 1.22f, -0.145f}, {0.34f, 0.24f, 0.05f}, Paint({0.42f, 0.26f, 0.14f, 1}));
    // A face on the head's front (+z).
    auto eye = Paint({0.16f, 0.12f, 0.12f, 1});
    // The same trick in front: the head ends at z = 0.16, the eyes at 0.162 + 0.01 = 0.172.
    for (float side : {-1.0f, 1.0f})
        Part(body, "Eye", Cube(), {0.075f * side, 1.21f, 0.162f}, {0.05f, 0.07f, 0.02f}, eye);
    Part(body, "Nose", Cube(), {0, 1.16f, 0.175f}, {0.05f, 0.05f, 0.05f}, Paint({0.95f, 0.68f, 0.52f, 1}));
    Part(body, "Mouth", Cube(), {0, 1.1f, 0.162f}, {0.1f, 0.025f, 0.02f}, Paint({0.80f, 0.38f, 0.36f, 1}));
    for (float side : {-1.0f, 1.0f}) {
        auto& leg = parent.CreateChild("Leg");
        // The leg's origin is the hip at y = 0.5 and the shin hangs 0.25 below it with a length of
        // 0.5. Turning the leg therefore swings it from the hip, and at rest the foot ends at y =
        // 0.
        leg.GetTransform().SetLocalPosition({0.12f * side, 0.5f, 0});
        Part(leg, "Shin", Cube(), {0, -0.25f, 0}, {0.16f, 0.5f, 0.18f}, Paint(trousers));
        // The leg at negative x is added first. The list is appended to, not cleared, so callers
        // start with an empty one for each figure.
        limbs.push_back(&leg.GetTransform());
    }
    return body.GetTransform();
}

// One front saw: spinning blade, disc scaler, sparks and the grass eraser under it.
void Saw(engine::GameObject& saws, const char* name, float x, std::shared_ptr<engine::Material> sawMaterial) {
    auto& root = saws.CreateChild(name);
    root.GetTransform().SetLocalPosition({x, 0.12f, 0});
    auto& shaft = root.CreateChild("Shaft");
    Part(shaft, "Rod", Cube(), {0, 0.1f, 0}, {0.06f, 0.2f, 0.06f}, Paint({0.3f, 0.3f, 0.32f, 1}));
    Part(root, "Hub", Cube(), {0, 0.03f, 0}, {0.16f, 0.08f, 0.16f}, Paint({0.95f, 0.75f, 0.15f, 1}));
    // The blade mesh has a radius of 0.5, so a scale of 0.8 makes it 0.8 across, the same as the
    // eraser's cut below. Change both together, or the visible blade and the cut start out
    // different.
    auto& disc = Part(root, "Disc", HeroMeshes::Get("SawBlade_0"), {0, 0, 0}, {0.8f, 1.0f, 0.8f}, sawMaterial);
    disc.GetGameObject().AddComponent<SawRotor>(&disc);
    auto& eraser = root.CreateChild("Eraser");
    eraser.GetTransform().SetLocalScale({0.8f, 1, 0.8f});  // x is the cut's diameter
    eraser.AddComponent<GrassCircleEraser>().SetParent(&saws.GetTransform());
    ParticleFX& sparks = Effect(root, "Sparks", {1.0f, 0.85f, 0.2f, 1}, 40, 0, true);
    root.AddComponent<SawDiscFx>(&sparks);
    root.AddComponent<SawDiscScaler>(&disc.GetTransform(), &disc, &shaft.GetTransform(), &eraser.GetTransform());
}

HeroHayTrigger& Trigger(engine::GameObject& parent) {
    auto& go = parent.CreateChild("HayTrigger");
    go.SetLayer(Layers::Hero);
    auto& sphere = go.AddComponent<engine::SphereCollider>(HeroPrefab::DefaultTriggerRadius);
    // As a trigger the sphere reports overlaps without pushing anything away.
    sphere.SetIsTrigger(true);
    return go.AddComponent<HeroHayTrigger>(&sphere);
}

// The carried hay stack of an avatar, growing upwards from its base at `at`, its bales scaled.
void Trunk(engine::GameObject& avatar, const glm::vec3& at, float scale) {
    auto& trunk = avatar.CreateChild("HayStack");
    trunk.GetTransform().SetLocalPosition(at);
    trunk.GetTransform().SetLocalScale(glm::vec3(scale));
    HayStackView::Create(trunk, HayStackView::Settings{}, HayStackCubeSetter::Settings{});
}

}  // namespace

// The keys serve as template names in RegisterTemplates, so a new entry here adds a skin template
// as well. The map is built at the first call and lives until the program ends, which keeps the
// returned reference valid.
const std::map<std::string, std::pair<glm::vec4, glm::vec4>>& HeroPrefab::SkinColours() {
    // Body and trim: readable at a glance against green grass.
    static const std::map<std::string, std::pair<glm::vec4, glm::vec4>> colours = {
        {"Skin_Default", {{0.91f, 0.30f, 0.24f, 1}, {0.98f, 0.85f, 0.25f, 1}}},
        {"Skin_Skin01", {{0.20f, 0.47f, 0.90f, 1}, {0.95f, 0.95f, 0.98f, 1}}},
        {"Skin_Skin02", {{0.99f, 0.62f, 0.10f, 1}, {0.20f, 0.20f, 0.22f, 1}}},
        {"Skin_Skin03", {{0.60f, 0.33f, 0.85f, 1}, {0.98f, 0.80f, 0.30f, 1}}},
        {"Skin_Skin04", {{0.10f, 0.70f, 0.70f, 1}, {0.98f, 0.45f, 0.45f, 1}}},
        {"Skin_Skin05", {{0.98f, 0.50f, 0.70f, 1}, {0.98f, 0.98f, 0.98f, 1}}},
        {"Skin_Cybertrack", {{0.70f, 0.73f, 0.76f, 1}, {0.15f, 0.15f, 0.18f, 1}}},
    };
    return colours;
}

void HeroPrefab::RegisterTemplates(engine::PrefabRegistry& registry) {
    for (const auto& [name, colours] : SkinColours()) {
        glm::vec4 body = colours.first, trim = colours.second;
        // The factory runs later, when the loop's variables are gone, so it captures the name and
        // both colours by value.
        registry.Register(name, [name = name, body, trim](engine::Scene& scene) -> engine::GameObject& {
            auto& skin = scene.CreateGameObject(name);
            // This skin keeps the same parts but flatter: the body is 0.35 high instead of 0.45
            // and the seat 0.2 instead of 0.35.
            bool cyber = name == "Skin_Cybertrack";
            Part(skin, "Body", Cube(), {0, 0.45f, -0.1f}, {1.1f, cyber ? 0.35f : 0.45f, 1.5f}, Paint(body));
            Part(skin, "Hood", Cube(), {0, 0.62f, 0.45f}, {0.9f, 0.12f, 0.5f}, Paint(trim));
            Part(skin, "Seat", Cube(), {0, 0.75f, -0.45f}, {0.55f, cyber ? 0.2f : 0.35f, 0.4f}, Paint(trim));
            Part(skin, "Bumper", Cube(), {0, 0.3f, 0.8f}, {1.2f, 0.12f, 0.1f}, Paint({0.2f, 0.2f, 0.22f, 1}));
            return skin;
        });
    }
}

// Build makes one looping effect for each entry and takes its colour from a map with at(), which
// throws for a missing key. A boost added here needs a colour there too.
std::vector<EBoost> HeroPrefab::BoostEffects() {
    return {EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk};
}

engine::GameObject& HeroPrefab::Build(engine::Scene& scene, HeroInstaller::Outside outside) {
    auto& hero = scene.CreateGameObject(Name);
    hero.SetLayer(Layers::Hero);
    auto& body = hero.AddComponent<engine::Rigidbody>();
    body.SetMass(80.0f);
    body.SetFriction(0.0f);  // the motion view's limits alone decide how it grips
    // The view sets the yaw each step; contacts must not tip the hero over between steps.
    body.SetFreezeRotation(true, false, true);
    auto& box = hero.AddComponent<engine::BoxCollider>(glm::vec3(1.2f, 0.9f, 1.7f));
    // Raised by half its height of 0.9, the box rests on y = 0, which makes the hero's origin its
    // ground point. The same box serves all three avatars.
    box.SetCenter({0, 0.45f, 0});
    hero.AddComponent<HeroMotionView>();
    hero.AddComponent<HeroPositionSetter>(&body);
    // The outside reads are moved into the installer, so `outside` must not be used below this
    // line.
    hero.AddComponent<engine::di::ObjectContext>().AddInstaller<HeroInstaller>(std::move(outside));

    // Only the avatars go under the pivot. The body, the collider and the effects belong to the
    // hero itself and stay put when the pivot is moved.
    auto& pivot = hero.CreateChild("Pivot");
    // One material for both saw blades and the trimmer head, so a colour set on it shows on all
    // three.
    auto sawMaterial = Paint({0.7f, 0.74f, 0.8f, 1});

    // Driver: the vehicle.
    auto& driver = pivot.CreateChild("Driver");
    auto& saws = driver.CreateChild("Saws");
    saws.GetTransform().SetLocalPosition({0, 0, 1.05f});
    // The cuts are 0.8 wide and centred at -0.4 and 0.4, so they meet at x = 0 and together clear
    // a strip from -0.8 to 0.8, wider than the 1.2 of the collider.
    Saw(saws, "SawLeft", -0.4f, sawMaterial);
    Saw(saws, "SawRight", 0.4f, sawMaterial);
    auto& skins = driver.CreateChild("Skins");
    auto& seated = driver.CreateChild("DriverFigure");
    // Figure needs a list to fill, but the seated driver gets no animator, so these pointers are
    // dropped and his legs stay still.
    std::vector<engine::Transform*> seatedLimbs;
    Figure(seated, {0.25f, 0.55f, 0.95f, 1}, {0.2f, 0.25f, 0.4f, 1}, seatedLimbs);
    seated.GetTransform().SetLocalPosition({0, 0.35f, -0.45f});
    seated.GetTransform().SetLocalScale(glm::vec3(0.85f));
    auto& vehicleBody =
        Part(driver, "Chassis", Cube(), {0, 0.25f, 0}, {1.0f, 0.12f, 1.6f}, Paint({0.25f, 0.25f, 0.28f, 1}));
    // The cab: a roll bar over the seat's back, a steering wheel before the driver, headlamps.
    // Joined into one mesh a colour: they never move apart.
    const auto place = [](glm::vec3 at, glm::vec3 size, float pitch = 0.0f) {
        // Read from the right: the part is scaled, then tilted, then moved. Scaling after the tilt
        // would skew the box. A pitch of -30 degrees leans the top towards -z, to the driver.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        m = glm::rotate(m, glm::radians(pitch), glm::vec3(1, 0, 0));
        return glm::scale(m, size);
    };
    // Starts from a new mesh because Append grows the mesh it is called on, and one from
    // HeroMeshes::Get is shared with other parts.
    auto cab = std::make_shared<engine::Mesh>();
    for (float x : {-0.42f, 0.42f}) cab->Append(*Cube(), place({x, 0.95f, -0.78f}, {0.07f, 1.1f, 0.07f}));
    // The posts stand at x = -0.42 and 0.42 and are 0.07 thick, so a bar of 0.84 + 0.07 = 0.91
    // ends flush with their outer sides.
    cab->Append(*Cube(), place({0, 1.5f, -0.78f}, {0.91f, 0.08f, 0.08f}));
    cab->Append(*Cube(), place({0, 0.82f, 0.05f}, {0.05f, 0.36f, 0.05f}, -30.0f));
    cab->Append(*HeroMeshes::Get("Wheel"), place({0, 1.0f, -0.03f}, {0.34f, 0.04f, 0.34f}, -30.0f));
    // The positions are already baked into the vertices in the driver's space, so the part itself
    // stays at the origin with scale 1.
    Part(driver, "Cab", cab, {0, 0, 0}, glm::vec3(1.0f), Paint({0.22f, 0.22f, 0.24f, 1}));
    Part(driver, "Beacon", Cube(), {0, 1.58f, -0.78f}, {0.14f, 0.09f, 0.14f}, Paint({1.0f, 0.62f, 0.1f, 1}));
    auto lamps = std::make_shared<engine::Mesh>();
    for (float x : {-0.3f, 0.3f}) lamps->Append(*Cube(), place({x, 0.55f, 0.83f}, {0.16f, 0.1f, 0.04f}));
    Part(driver, "Headlamps", lamps, {0, 0, 0}, glm::vec3(1.0f), Paint({1.0f, 0.97f, 0.75f, 1}));
    auto heatRed = Paint({1.0f, 0.25f, 0.2f, 1});
    // Despite the name this is the dark grey the chassis is painted with above; keep the two
    // colours equal, so the chassis looks the same under either material.
    auto heatWhite = Paint({0.25f, 0.25f, 0.28f, 1});
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.55f, 0.55f}) {
            auto& wheel = Part(driver, "Wheel", HeroMeshes::Get("Wheel"), {x, 0.25f, z}, {0.5f, 0.2f, 0.5f},
                               Paint({0.12f, 0.12f, 0.13f, 1}));
            // The cylinder stands along y, so a quarter turn about z lays its axle along x. Its
            // radius is 0.5 * 0.5 = 0.25, equal to the wheel's height, so it touches the ground.
            wheel.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
            wheel.GetGameObject().AddComponent<Wheel>(x < 0, &wheel);
        }
    // This point and the smoke and money points below are empty objects; the avatar view and the
    // effects need only their transforms.
    auto& boostPoint = driver.CreateChild("BoostPoint");
    boostPoint.GetTransform().SetLocalPosition({0, 0.2f, 0});
    auto& smokePoint = driver.CreateChild("SmokePoint");
    smokePoint.GetTransform().SetLocalPosition({0, 0.9f, -0.8f});
    auto& driverMoney = driver.CreateChild("Money");
    driverMoney.GetTransform().SetLocalPosition({0, 1.6f, 0});
    HeroHayTrigger& driverTrigger = Trigger(driver);
    Trunk(driver, {0, 0.55f, -1.05f}, 0.7f);
    // The same view class serves Driver and Mower, told apart by the EAvatar value.
    driver.AddComponent<MowerAvatarView>(EAvatar::Driver, &driverMoney.GetTransform(), glm::vec3(0.4f), &driverTrigger,
                                         &boostPoint.GetTransform(), &smokePoint.GetTransform());
    vehicleBody.GetGameObject().AddComponent<HeroHeat>(0.15f, 0.15f, heatWhite, heatRed, &vehicleBody);
    driver.AddComponent<SawMaterialSetter>(sawMaterial, SawMaterialSetter::Tint{{1.0f, 0.35f, 0.15f, 1}, 1.0f, 0.2f},
                                           SawMaterialSetter::Tint{{0.3f, 0.8f, 1.0f, 1}, 2.0f, 0.3f});

    // Mower: a walking figure with a trimmer.
    auto& mower = pivot.CreateChild("Mower");
    // Scales all that hangs below, so the offsets here are before scaling: the money point at 1.8
    // ends up at 1.8 * 1.35 = 2.43 above the ground.
    mower.GetTransform().SetLocalScale(glm::vec3(1.35f));
    std::vector<engine::Transform*> mowerLimbs;
    engine::Transform& mowerBody = Figure(mower, {0.95f, 0.55f, 0.15f, 1}, {0.25f, 0.35f, 0.6f, 1}, mowerLimbs);
    auto& pole = mower.CreateChild("Trimmer");
    pole.GetTransform().SetLocalPosition({0.25f, 0.0f, 0.55f});
    Part(pole, "Pole", Cube(), {0, 0.45f, -0.2f}, {0.05f, 0.9f, 0.05f}, Paint({0.3f, 0.3f, 0.32f, 1}));
    Part(pole, "Guard", Cube(), {0, 0.12f, -0.05f}, {0.5f, 0.04f, 0.3f}, Paint({0.95f, 0.55f, 0.1f, 1}));
    auto& head =
        Part(pole, "Head", HeroMeshes::Get("TrimmerBlade_0"), {0, 0.05f, 0}, glm::vec3(1.2f, 2.0f, 1.2f), sawMaterial);
    head.GetGameObject().AddComponent<TrimmerSawRotor>(&head);
    auto& trimEraser = pole.CreateChild("Eraser");
    // Close to the head's width: its mesh radius of 0.35 times 1.2 gives 0.84 across, against a
    // cut of 0.8, both before the mower's own scale.
    trimEraser.GetTransform().SetLocalScale({0.8f, 1, 0.8f});
    trimEraser.AddComponent<GrassCircleEraser>().SetParent(&pole.GetTransform());
    mower.AddComponent<HeroAnimator>(&mowerBody, mowerLimbs);
    auto& mowerMoney = mower.CreateChild("Money");
    mowerMoney.GetTransform().SetLocalPosition({0, 1.8f, 0});
    auto& mowerBoost = mower.CreateChild("BoostPoint");
    mowerBoost.GetTransform().SetLocalPosition({0, 0.1f, 0});
    HeroHayTrigger& mowerTrigger = Trigger(mower);
    // The stack's scale multiplies with the mower's: 0.45 * 1.35 is about 0.61, against 0.7 on the
    // vehicle.
    Trunk(mower, {0, 0.85f, -0.3f}, 0.45f);
    // The mower has no smoke point of its own, so its boost point is passed for both.
    mower.AddComponent<MowerAvatarView>(EAvatar::Mower, &mowerMoney.GetTransform(), glm::vec3(0.3f), &mowerTrigger,
                                        &mowerBoost.GetTransform(), &mowerBoost.GetTransform());

    // Farmer: a figure with a backpack.
    auto& farmer = pivot.CreateChild("Farmer");
    farmer.GetTransform().SetLocalScale(glm::vec3(1.35f));
    std::vector<engine::Transform*> farmerLimbs;
    engine::Transform& farmerBody = Figure(farmer, {0.35f, 0.65f, 0.3f, 1}, {0.45f, 0.3f, 0.2f, 1}, farmerLimbs);
    // Hung on the body, not on the farmer, so that it follows the torso when the animator moves
    // it.
    Part(farmerBody.GetGameObject(), "Backpack", Cube(), {0, 0.8f, -0.3f}, {0.4f, 0.45f, 0.25f},
         Paint({0.6f, 0.42f, 0.25f, 1}));
    farmer.AddComponent<HeroAnimator>(&farmerBody, farmerLimbs);
    auto& farmerMoney = farmer.CreateChild("Money");
    farmerMoney.GetTransform().SetLocalPosition({0, 1.8f, 0});
    // Unlike the other two avatars, the farmer is given no hay trigger, hay stack or grass eraser
    // here.
    farmer.AddComponent<FarmerAvatarView>(EAvatar::Farmer, &farmerMoney.GetTransform(), glm::vec3(0.3f));

    // Effects.
    auto& boostFx = hero.CreateChild("BoostFx");
    static const std::map<EBoost, glm::vec4> colours = {{EBoost::GatherArea, {0.5f, 0.9f, 1.0f, 1}},
                                                        {EBoost::BladeSize, {1.0f, 0.6f, 0.2f, 1}},
                                                        {EBoost::EndlessTrunk, {0.95f, 0.85f, 0.3f, 1}}};
    std::vector<BoostFxData> boosts;
    for (EBoost type : BoostEffects())
        boosts.push_back({type, &Effect(boostFx, engine::EnumName(type).c_str(), colours.at(type), 25, 0, true)});
    boostFx.AddComponent<HeroBoostFx>(boosts);
    auto& common = hero.CreateChild("CommonFx");
    common.AddComponent<HeroCommonFx>(&Effect(common, "NextCycle", {1, 1, 0.6f, 1}, 0, 60, false));
    auto& smoke = hero.CreateChild("SmokeFx");
    // C++ leaves the order of these two argument calls open, so don't rely on which child of
    // SmokeFx comes first.
    smoke.AddComponent<HeroSmokeFx>(&Effect(smoke, "Smoke", {0.55f, 0.55f, 0.58f, 1}, 30, 0, true),
                                    &Effect(smoke, "Sparks", {1.0f, 0.8f, 0.2f, 1}, 30, 0, true));
    auto& swap = hero.CreateChild("FarmerSwapFx");
    // One puff serves all avatars; the list gives it the transform that belongs to each EAvatar
    // value. A new avatar needs an entry here.
    swap.AddComponent<HeroFarmerSwapFx>(&Effect(swap, "Puff", {0.95f, 0.95f, 0.95f, 1}, 0, 40, false),
                                        std::vector<AvatarFxPoint>{{EAvatar::Farmer, &farmer.GetTransform()},
                                                                   {EAvatar::Mower, &mower.GetTransform()},
                                                                   {EAvatar::Driver, &driver.GetTransform()}});
    pivot.AddComponent<HeroPivotSetter>(&pivot.GetTransform(), 0.4f, glm::vec3(0.06f, 0.0f, 0.06f), 12);

    hero.AddComponent<HeroAvatar>();
    skins.AddComponent<HeroSkin>(&seated.GetTransform(), nullptr);
    hero.AddComponent<HeroFacade>();
    // The developer's Hero switch takes the whole hero out of the scene.
    hero.AddComponent<FeatureActivator>().feature = EFeature::Hero;
    return hero;
}

}  // namespace game
