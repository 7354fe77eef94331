/*
 * Covers both halves of a market buyer: the template, a plain object tree with its components, and
 * the bindings that each buyer's own context makes over that tree. BuildTemplate puts the
 * ObjectContext with this installer on the root, and InstallBindings then looks up the components
 * that the template added. A component bound here must therefore exist in the template, or its
 * lookup has nothing to find. The controller and the actor animator are not components; the
 * container creates them.
 */
#include "game/installers/BuyerInstaller.h"

#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/ObjectContext.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "farm/backpack/FarmerBackpack.h"
#include "farm/buyers/BuyerController.h"
#include "farm/buyers/BuyerEmojies.h"
#include "farm/buyers/BuyerFacade.h"
#include "farm/buyers/BuyerRig.h"
#include "farm/layout/FarmMeshes.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "game/installers/FarmStackInstaller.h"
#include "hero/fx/ParticleFX.h"
#include "hero/walkers/ActorAnimator.h"
#include "hero/walkers/ActorAnimatorHandler.h"
#include "hero/walkers/ActorMover.h"

namespace game {

namespace {

const glm::vec4 kSkin{0.96f, 0.8f, 0.66f, 1};
const glm::vec4 kTrousers{0.24f, 0.27f, 0.36f, 1};

// A limb hanging from a pivot at its top, so the rig swings it about the hip or shoulder.
engine::Ref<engine::Transform> Limb(engine::GameObject& parent, const char* name, glm::vec3 pivot, glm::vec3 size,
                                    const glm::vec4& colour) {
    engine::GameObject& joint = parent.CreateChild(name);
    joint.GetTransform().SetLocalPosition(pivot);
    // The box is centred half its length below the pivot, so its top edge lies on the joint. A leg
    // 0.75 long on a pivot at 0.75 is centred at 0.375 and its foot ends at height 0.
    FarmMeshes::Box(joint, "Limb", {0, -size.y * 0.5f, 0}, size, colour);
    return engine::Ref<engine::Transform>(&joint.GetTransform());
}

// Builds one emoji burst above the head, whose box is centred at 1.55 and ends at 1.72. It does
// not loop, so each play gives one burst of 8 particles.
engine::Ref<ParticleFX> Emoji(engine::GameObject& root, const char* name, const glm::vec4& colour) {
    engine::GameObject& object = root.CreateChild(name);
    object.GetTransform().SetLocalPosition({0, 1.9f, 0});
    engine::ParticleSystem::Settings settings;
    settings.loop = false;
    settings.burst = 8;
    settings.lifetime = 1.0f;
    settings.speed = 1.6f;
    settings.spread = 0.35f;
    settings.gravity = -0.5f;  // they float up
    settings.size = 0.16f;
    settings.color = colour;
    auto& system = object.AddComponent<engine::ParticleSystem>(settings);
    // The last argument equals the burst size, so the visual is sized for all the particles of one
    // burst.
    system.SetVisual(std::make_shared<engine::Mesh>(engine::Mesh::Box({1, 1, 1})), FarmMeshes::Lit(colour),
                     settings.burst);
    return engine::Ref<ParticleFX>(&object.AddComponent<ParticleFX>(&system));
}

// Makes one pile for a single kind of goods, with a context of its own, so its stack bindings stay
// apart from those of the other pile and of the buyer. The returned facade is a component owned by
// the pile object; the caller only borrows it.
IFarmStackFacade* Compartment(engine::GameObject& pivot, EGoods type) {
    engine::GameObject& pile = pivot.CreateChild("Pile");
    pile.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmStackInstaller>();
    pile.AddComponent<FarmStackView>().Configure({2, 2}, type, {0.02f, 0, 0.02f}, glm::vec3(0), true);
    return &pile.AddComponent<FarmStackFacade>();
}

}  // namespace

// The torso's renderer is returned because BuildTemplate hands it on to BuyerFacade; the other
// boxes keep the colours given here.
engine::MeshRenderer& BuyerInstaller::BuildFigure(engine::GameObject& root, ActorAnimatorHandler& handler,
                                                  const glm::vec4& body, const glm::vec4& legs) {
    engine::GameObject& model = root.CreateChild("Model");
    engine::MeshRenderer& torso = FarmMeshes::Box(model, "Body", {0, 1.05f, 0}, {0.5f, 0.6f, 0.32f}, body);
    FarmMeshes::Box(model, "Head", {0, 1.55f, 0}, {0.34f, 0.34f, 0.34f}, kSkin);
    FarmMeshes::Box(model, "Nose", {0, 1.53f, 0.19f}, {0.08f, 0.08f, 0.06f}, {0.9f, 0.65f, 0.5f, 1});
    BuyerRig::Parts parts;
    parts.leftLeg = Limb(model, "LegL", {-0.13f, 0.75f, 0}, {0.18f, 0.75f, 0.2f}, legs);
    parts.rightLeg = Limb(model, "LegR", {0.13f, 0.75f, 0}, {0.18f, 0.75f, 0.2f}, legs);
    // The arms hang from shoulders at 1.32 and end at 0.77, just above the hips at 0.75.
    parts.leftArm = Limb(model, "ArmL", {-0.33f, 1.32f, 0}, {0.14f, 0.55f, 0.16f}, kSkin);
    parts.rightArm = Limb(model, "ArmR", {0.33f, 1.32f, 0}, {0.14f, 0.55f, 0.16f}, kSkin);
    // The rig keeps a pointer to the handler's animator, so the handler has to be on the figure
    // before this call and live as long as the rig.
    root.AddComponent<BuyerRig>(&handler.Animator(), parts);
    return torso;
}

void BuyerInstaller::InstallBindings(engine::di::Container& c) {
    c.BindInterfacesTo<ActorAnimatorHandler>().FromComponentInHierarchy();
    c.Bind<engine::Transform>().FromComponentInHierarchy();
    c.Bind<IFarmerBackpack>()
        .FromMethod([](engine::di::Container& r) {
            // The backpack is a scene component and cannot take its dependencies in its
            // constructor, so they are passed in here, when it is first resolved. AsSingle keeps
            // that to once per buyer context. GameEvents is the one dependency that may be absent.
            auto found = r.FindAllInHierarchy<FarmerBackpack>();
            if (found.empty()) throw engine::di::DiError("The buyer has no stacked backpack");
            found.front()->Construct(r.Resolve<FarmConfig>(), r.Resolve<IGcUpgrade>(), r.TryResolve<GameEvents>());
            // An aliasing pointer with an empty owner: it points at the component but never
            // deletes it, since the game object owns it. It must not be used after the buyer's
            // object is destroyed.
            return std::shared_ptr<IFarmerBackpack>(std::shared_ptr<void>(), found.front());
        })
        .AsSingle();
    c.BindInterfacesTo<BuyerEmojies>().FromComponentInHierarchy();
    c.BindInterfacesTo<BuyerController>().AsSingle();
    c.BindInterfacesTo<ActorAnimator>().AsSingle();
}

void BuyerInstaller::RegisterTemplate(engine::PrefabRegistry& prefabs, const FarmConfig& farm) {
    const std::string name = farm.BuyerFacade.empty() ? std::string("Buyer") : std::string(farm.BuyerFacade);
    if (prefabs.Has(name)) return;
    // The builder may run long after this call, when the `farm` reference could be gone, so the
    // one value that BuildTemplate reads is copied out and put into a fresh FarmConfig each time.
    // If BuildTemplate starts to read another field, that field has to be carried over here too.
    const float rootSpeed = farm.BuyerMoveAnimationSpeed;
    prefabs.Register(name, [rootSpeed](engine::Scene& scene) -> engine::GameObject& {
        FarmConfig walk;
        walk.BuyerMoveAnimationSpeed = rootSpeed;
        return BuildTemplate(scene, walk);
    });
}

engine::GameObject& BuyerInstaller::BuildTemplate(engine::Scene& scene, const FarmConfig& farm) {
    engine::GameObject& root = scene.CreateGameObject("Buyer");
    root.SetLayer(Layers::Buyer);
    root.AddComponent<engine::di::ObjectContext>().AddInstaller<BuyerInstaller>();
    auto& capsule = root.AddComponent<engine::CapsuleCollider>(0.3f, 1.6f);
    // The centre is raised by half of 1.6, so the capsule stands on the root's origin, level with
    // the soles of the legs.
    capsule.SetCenter({0, 0.8f, 0});
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(60.0f);
    // Root motion is flat and the mover turns the body itself.
    body.SetUseGravity(false);
    body.SetFreezeRotation(true, true, true);
    body.SetFriction(0.0f);

    // The walk and the push walk move the root at BuyerMoveAnimationSpeed at rate 1, "Speed" 1.
    auto& handler = root.AddComponent<ActorAnimatorHandler>(farm.BuyerMoveAnimationSpeed);
    handler.Animator().AddState(BuyerFacade::WalkState);
    handler.Animator().AddState("Push");
    // Both states take their rate from the same parameter, so one value keeps the walk and the
    // push walk in step.
    handler.Animator().SetStateSpeedParameter(BuyerFacade::WalkState, "SpeedRate");
    handler.Animator().SetStateSpeedParameter("Push", "SpeedRate");

    engine::MeshRenderer& torso = BuildFigure(root, handler, {1, 1, 1, 1}, kTrousers);

    // What it bought rides in its arms, in front.
    engine::GameObject& pivot = root.CreateChild("BackpackContent");
    pivot.GetTransform().SetLocalPosition({-0.15f, 0.95f, 0.3f});
    // Eggs and milk are the two kinds that get a pile. The backpack receives plain facade
    // pointers, which stay valid because the piles are children of the same root.
    std::vector<BackpackStack> stacks{{EGoods::Egg, Compartment(pivot, EGoods::Egg)},
                                      {EGoods::Milk, Compartment(pivot, EGoods::Milk)}};
    root.AddComponent<FarmerBackpack>(&pivot.GetTransform(), nullptr, nullptr, std::move(stacks));

    std::vector<engine::Ref<ParticleFX>> emojis{Emoji(root, "Hearts", {0.95f, 0.25f, 0.35f, 1}),
                                                Emoji(root, "Stars", {1.0f, 0.85f, 0.2f, 1}),
                                                Emoji(root, "Smiles", {0.35f, 0.85f, 0.95f, 1})};
    root.AddComponent<BuyerEmojies>(std::move(emojis));
    root.AddComponent<ActorMover>();
    root.AddComponent<BuyerFacade>(&torso);
    return root;
}

}  // namespace game
