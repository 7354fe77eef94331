/*
 * Assembles a farmer that walks by joystick relative to the camera, and binds the services its
 * components need. Build creates the object, its physics body, figure, goods piles and backpack,
 * and puts this installer on the root's context; InstallBindings then finds those components in
 * the hierarchy when they are resolved. Each pile has a nested context of its own, so its view and
 * controller stay apart from the other piles'.
 */
#include "game/installers/FarmerInstaller.h"

#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/Layers.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/ObjectContext.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "farm/backpack/FarmerBackpack.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "game/installers/BuyerInstaller.h"
#include "game/installers/FarmStackInstaller.h"
#include "hero/walkers/ActorAnimator.h"
#include "hero/walkers/ActorAnimatorHandler.h"
#include "hero/walkers/ActorMover.h"
#include "hero/walkers/FarmerController.h"
#include "hero/walkers/FarmerFacade.h"

#include <cmath>

namespace game {

namespace {

// Heading of the camera in degrees about the vertical axis, measured from +Z towards +X: a forward
// of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. Without an application or renderer it is 0.
float MainCameraYaw(engine::Application* app) {
    engine::Renderer* renderer = app ? engine::Renderer::Of(*app) : nullptr;
    if (!renderer) return 0.0f;
    const glm::vec3 f = renderer->MainCamera().Forward();
    // A camera looking straight up or down has no horizontal heading, so a near-zero length falls
    // back to 0 instead of an angle made from rounding noise.
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0.0f;
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

void FarmerInstaller::InstallBindings(engine::di::Container& c) {
    c.Bind<IFarmerBackpack>()
        .FromMethod([](engine::di::Container& r) {
            auto found = r.FindAllInHierarchy<FarmerBackpack>();
            if (found.empty()) throw engine::di::DiError("The farmer has no stacked backpack");
            // The backpack component gets its dependencies here, before anyone receives it. The
            // config is required; upgrades and game events may be null.
            found.front()->Construct(r.Resolve<FarmConfig>(), r.TryResolve<IGcUpgrade>(), r.TryResolve<GameEvents>());
            // An aliasing pointer with no control block: the component stays owned by its game
            // object, and dropping this pointer deletes nothing.
            return std::shared_ptr<IFarmerBackpack>(std::shared_ptr<void>(), found.front());
        })
        .AsSingle();
    c.BindInterfacesTo<ActorAnimatorHandler>().FromComponentInHierarchy();
    c.BindInterfacesTo<FarmerController>()
        .FromMethod([](engine::di::Container& r) {
            // A joystick lookup that throws counts as no joystick: the stick stays null and the
            // controller receives an empty function.
            std::shared_ptr<engine::Joystick> stick;
            try {
                stick = r.TryResolve<engine::Joystick>();
            } catch (const engine::di::DiError&) {
            }
            engine::Application* app = r.GetApplication();
            std::function<glm::vec2()> joystick;
            if (stick) joystick = [stick] { return stick->Direction(); };
            // The yaw is computed at each call, so steering follows a camera that turns after the
            // controller is made.
            return std::make_shared<FarmerController>(std::move(joystick), [app] { return MainCameraYaw(app); });
        })
        .AsSingle();
    c.BindInterfacesTo<ActorAnimator>().AsSingle();
}

engine::GameObject& FarmerInstaller::Build(engine::GameObject& parent, glm::vec3 position) {
    engine::GameObject& root = parent.CreateChild("StandaloneFarmer");
    root.GetTransform().SetLocalPosition(position);
    root.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmerInstaller>();
    // The centre is raised by half of 1.6 so that the capsule stands on the root's origin.
    root.AddComponent<engine::CapsuleCollider>(0.3f, 1.6f).SetCenter({0, 0.8f, 0});
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(60.0f);
    body.SetUseGravity(false);
    // All three rotation axes are frozen so that contacts cannot tip or spin the body.
    body.SetFreezeRotation(true, true, true);
    body.SetFriction(0.0f);
    // Its walk moves it at FarmConfig.BuyerMoveAnimationSpeed (read when injected).
    auto& handler = root.AddComponent<ActorAnimatorHandler>();
    handler.Animator().AddState("Walk");
    handler.Animator().AddState("Push");
    handler.Animator().SetStateSpeedParameter("Walk", "SpeedRate");
    BuyerInstaller::BuildFigure(root, handler, {0.3f, 0.62f, 0.3f, 1}, {0.45f, 0.3f, 0.18f, 1});
    engine::GameObject& pivot = root.CreateChild("BackpackContent");
    pivot.GetTransform().SetLocalPosition({0, 1.0f, -0.3f});
    std::vector<BackpackStack> stacks;
    // One pile per goods type, all under the same pivot. The backpack receives each type together
    // with a pointer to its pile's facade, so the piles must live as long as the backpack.
    for (EGoods type : {EGoods::Hay, EGoods::Egg, EGoods::Milk}) {
        engine::GameObject& pile = pivot.CreateChild("Pile");
        pile.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmStackInstaller>();
        pile.AddComponent<FarmStackView>().Configure({1, 1}, type, glm::vec3(0), glm::vec3(0), true);
        stacks.push_back({type, &pile.AddComponent<FarmStackFacade>()});
    }
    root.AddComponent<FarmerBackpack>(&pivot.GetTransform(), nullptr, nullptr, std::move(stacks));
    root.AddComponent<ActorMover>();
    root.AddComponent<FarmerFacade>();
    root.SetActive(false);
    return root;
}

void FarmerSceneInstaller::InstallBindings(engine::di::Container& c) {
    c.Bind<engine::Joystick>().FromComponentInHierarchy();
}

}  // namespace game
