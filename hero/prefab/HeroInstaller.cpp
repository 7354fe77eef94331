/*
 * Binds the hero's services in its object context and hands them to the components of the hero
 * object. InstallBindings registers factories that fill a Collaborators struct when their service
 * is resolved; Wire then resolves the results and calls Construct on the components it finds. Both
 * sides pass the outside functions through Complete, which fills the gaps from the services that
 * are bound. Required services go through Resolve and optional ones through TryResolveSafe, which
 * may give null. Wire needs the bindings in place first, as it resolves the Outside bound there.
 */
#include "hero/prefab/HeroInstaller.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/SkinsConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/Timer.h"
#include "hero/avatars/HeroAnimator.h"
#include "hero/avatars/HeroAvatar.h"
#include "hero/avatars/HeroAvatarView.h"
#include "hero/avatars/HeroSkin.h"
#include "hero/avatars/HeroUpgradeViewActivator.h"
#include "hero/control/HeroController.h"
#include "hero/control/HeroHeat.h"
#include "hero/control/HeroMotionController.h"
#include "hero/control/HeroMotionView.h"
#include "hero/control/HeroPivotSetter.h"
#include "hero/control/HeroPositionSetter.h"
#include "hero/facade/HeroFacade.h"
#include "hero/facade/IFarmerBackpackController.h"
#include "hero/fx/HeroBoostFx.h"
#include "hero/fx/HeroCommonFx.h"
#include "hero/fx/HeroFarmerSwapFx.h"
#include "hero/fx/HeroSmokeFx.h"
#include "hero/fx/HeroTrailActivator.h"
#include "hero/prefab/HeroMeshes.h"
#include "hero/tools/ISawDiscFx.h"
#include "hero/tools/ISawDiscScaler.h"
#include "hero/tools/SawMaterialSetter.h"
#include "hero/tools/SawRotor.h"
#include "services/RemoteConfig.h"
#include "world/camera/ICameraController.h"
#include "world/hay/HayBindings.h"
#include "world/hay/HayStackFacade.h"
#include "world/hay/IHayStackFacade.h"
#include "world/hay/IHayStackView.h"
#include "world/hub/IIslandProxy.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Disposable.h"

#include <climits>
#include <cmath>

namespace game {

namespace {

// One action in the next update stage, as the controller expects it; the returned handle cancels it.
std::function<engine::rx::Disposable(std::function<void()>)> NextFrame(engine::Application& app) {
    return [&app](std::function<void()> action) {
        // The handle is made before the hook is registered, so the callback can find it and remove
        // its own hook. The callback holds it weakly, and the returned Disposable holds it
        // strongly.
        auto hook = std::make_shared<engine::HookHandle>();
        *hook = app.AddStageHook(engine::FrameStage::Update,
                                 [weak = std::weak_ptr<engine::HookHandle>(hook), action = std::move(action)] {
                                     // Removing comes before the action, so the hook is already
                                     // gone if the action throws or schedules another one.
                                     if (auto h = weak.lock()) h->Remove();
                                     action();
                                 });
        return engine::rx::Disposable([hook] { hook->Remove(); });
    };
}

// Heading of the main camera around the vertical axis in degrees, 0 along +z: a forward of (1, 0,
// 0) gives atan2(1, 0), which is 90. Without a renderer the heading is 0.
float MainCameraYaw(engine::Application& app) {
    engine::Renderer* renderer = engine::Renderer::Of(app);
    if (!renderer) return 0.0f;
    glm::vec3 f = renderer->MainCamera().Forward();
    // A camera looking straight up or down has almost no direction on the ground, so it gets
    // heading 0 instead of one made of rounding noise. The limit is on the squared length, so it
    // stands for a length of 1e-6.
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0.0f;
    return glm::degrees(std::atan2(f.x, f.z));
}

// Turns an exception during resolving into a warning and a null pointer, so an optional service
// that cannot be built does not abort the hero's setup. Callers have to test the result.
template <typename T>
std::shared_ptr<T> TryResolveSafe(engine::di::Resolver& r) {
    try {
        return r.TryResolve<T>();
    } catch (const std::exception& e) {
        engine::Log::Warning("Hero: {}", e.what());
        return nullptr;
    }
}

// Unset reads come from the bound services when they are there.
HeroInstaller::Outside Complete(const HeroInstaller::Outside& given, engine::di::Resolver& r) {
    // Works on a copy, so the Outside that was given keeps its gaps and can be completed again by
    // the next caller.
    HeroInstaller::Outside o = given;
    if (auto upgrade = TryResolveSafe<IGcUpgrade>(r)) {
        // A function that is already set wins over the service. The lambda shares ownership of the
        // service and asks it on each call, so later upgrades are seen.
        if (!o.power) o.power = [upgrade] { return upgrade->Power(); };
        if (!o.trunkSize) o.trunkSize = [upgrade] { return upgrade->GetTrunkSize(); };
        if (!o.upgradeValue) o.upgradeValue = [upgrade](EUpgrade t) { return upgrade->GetUpgradeValue(t); };
        if (!o.upgradeViewIndex)
            o.upgradeViewIndex = [upgrade](EUpgrade t, int level) { return upgrade->GetUpgradeViewIndex(t, level); };
    }
    if (auto controller = TryResolveSafe<IGameController>(r))
        if (!o.purchaseSkin) o.purchaseSkin = [controller](ESkin skin) { controller->PurchaseSkin(skin); };
    if (auto remote = TryResolveSafe<RemoteConfig>(r)) {
        // Reads the field at call time instead of copying the number now, so a later change to it
        // takes effect.
        if (!o.grassHardnessMultiplier)
            o.grassHardnessMultiplier = [remote] { return remote->GrassHardnessMultiplier; };
        if (!o.firstLevelYellowGrassHardnessMultiplier)
            o.firstLevelYellowGrassHardnessMultiplier = [remote] {
                return remote->FirstLevelYellowGrassHardnessMultiplier;
            };
    }
    return o;
}

}  // namespace

void HeroInstaller::InstallBindings(engine::di::Container& c) {
    // Captured with its gaps; the factories below complete it only when they run, so the services
    // it draws on need not be bound yet.
    auto outside = _outside;
    c.Bind<Outside>().FromInstance(outside);
    // Scalers, disc effects and avatar views may occur several times and are bound as sets; the
    // bindings from IHeroAvatar down to Rigidbody expect one component each.
    c.Bind<ISawDiscScaler>().FromComponentsInHierarchy();
    c.Bind<ISawDiscFx>().FromComponentsInHierarchy();
    c.Bind<HeroAvatarView>().FromComponentsInHierarchy();
    c.Bind<IHeroAvatar>().FromComponentInHierarchy();
    c.Bind<IHeroSkin>().FromComponentInHierarchy();
    c.Bind<IHeroBoostFx>().FromComponentInHierarchy();
    c.Bind<IHeroCommonFx>().FromComponentInHierarchy();
    c.Bind<IHeroMotionView>().FromComponentInHierarchy();
    c.Bind<engine::Rigidbody>().FromComponentInHierarchy();
    c.BindInterfacesTo<HeroMotionController>()
        .FromMethod([given = outside](engine::di::Container& r) {
            // Prefers the container's own application and falls back to the global one.
            engine::Application& app = r.GetApplication() ? *r.GetApplication() : engine::Application::Require();
            auto outside = std::make_shared<Outside>(Complete(*given, r));
            HeroMotionController::Collaborators m;
            // An explicit joystick function wins over a bound engine::Joystick; with neither,
            // m.joystick stays unset.
            if (outside->joystick) {
                m.joystick = outside->joystick;
            } else if (auto stick = TryResolveSafe<engine::Joystick>(r)) {
                m.joystick = [stick] { return stick->Direction(); };
            }
            m.cameraYaw = outside->cameraYaw ? outside->cameraYaw : [&app] { return MainCameraYaw(app); };
            auto value = outside->upgradeValue;
            // The copied function may be empty, so the wrapper tests it and reports 0 wheels in
            // that case.
            m.wheelCountValue = [value] { return value ? value(EUpgrade::WheelCount) : 0; };
            m.power = outside->power ? outside->power : [] { return 0; };
            m.gameProfile = r.Resolve<GameProfile>();
            // Resolving this runs the hero controller's factory below if needed, so that factory
            // must not ask for the motion controller in turn.
            m.heroController = r.Resolve<IHeroController>();
            // Only a raw pointer is kept, so the view component in the hierarchy has to outlive
            // the motion controller.
            m.heroMotionView = r.Resolve<IHeroMotionView>().get();
            m.heroConfig = r.Resolve<HeroConfig>();
            return std::make_shared<HeroMotionController>(m);
        })
        .AsSingle();
    c.BindInterfacesTo<HeroController>()
        .FromMethod([given = outside](engine::di::Container& r) {
            engine::Application& app = r.GetApplication() ? *r.GetApplication() : engine::Application::Require();
            auto outside = std::make_shared<Outside>(Complete(*given, r));
            HeroController::Collaborators h;
            h.power = outside->power ? outside->power : [] { return 0; };
            // Without a source for the size the fallback is INT_MAX, which leaves the trunk
            // practically without a limit, whereas power falls back to 0.
            h.trunkSize = outside->trunkSize ? outside->trunkSize : [] { return INT_MAX; };
            // This function and the two multipliers are passed on without a fallback, so they may
            // be empty.
            h.purchaseSkin = outside->purchaseSkin;
            h.grassHardnessMultiplier = outside->grassHardnessMultiplier;
            h.firstLevelYellowGrassHardnessMultiplier = outside->firstLevelYellowGrassHardnessMultiplier;
            // Gives a new timer on each call, so no two users share one.
            h.newTimer = [] { return std::make_shared<Timer>(); };
            // This function and deltaTime keep a reference to the application, which therefore has
            // to outlive the controller.
            h.nextFrame = NextFrame(app);
            h.deltaTime = [&app] { return app.GetTime().DeltaTime(); };
            h.gameProfile = r.Resolve<GameProfile>();
            h.islandProxy = TryResolveSafe<IIslandProxy>(r);
            h.heroCommonFx = r.Resolve<IHeroCommonFx>();
            h.heroAvatar = r.Resolve<IHeroAvatar>();
            h.heroBoostFx = r.Resolve<IHeroBoostFx>();
            h.skinsConfig = r.Resolve<SkinsConfig>();
            h.grassTypesConfig = r.Resolve<GrassTypesConfig>();
            h.versionConfig = r.Resolve<FeatureFlagsConfig>();
            // The facade is bound further down, which works because this factory runs only on a
            // later resolve. The lambdas share ownership of the stack; if it cannot be resolved,
            // the hayStack functions stay unset.
            if (auto stack = TryResolveSafe<IHayStackFacade>(r)) {
                h.hayStack.push = [stack](Hay& hay, engine::tween::Callback<void()> done) {
                    stack->Push(hay, std::move(done));
                };
                h.hayStack.pop = [stack](EGrass& type) { return stack->Pop(type); };
                h.hayStack.resetHayStack = [stack] { stack->ResetHayStack(); };
                h.hayStack.addSkipedHay = [stack](EGrass type) { stack->AddSkipedHay(type); };
                h.hayStack.setFullState = [stack](bool full) { stack->SetFullState(full); };
            }
            return std::make_shared<HeroController>(h);
        })
        .AsSingle();
    // The trunk: the stack's views (one per avatar that carries hay), its stacks, controller and
    // face live in this context, so the hero controller reaches the face it pushes hay to.
    c.Bind<IHayStackView>().FromComponentsInHierarchy();
    BindHayStack(c);
    // Bound as a single instance, so the hero controller's hayStack functions and the HeroFacade
    // work on the same trunk.
    c.Bind<IHayStackFacade>()
        .To<HayStackFacade>()
        .FromMethod([](engine::di::Container& r) { return std::make_shared<HayStackFacade>(r); })
        .AsSingle();
}

// Looks each component up on the hero or its children and skips those that are absent, so a hero
// with fewer parts can still be wired. The services fetched by Resolve at the top are needed
// whichever components are there.
void HeroInstaller::Wire(engine::di::Resolver& r, engine::GameObject& hero) {
    auto outside = std::make_shared<Outside>(Complete(*r.Resolve<Outside>(), r));
    auto profile = r.Resolve<GameProfile>();
    auto controller = r.Resolve<IHeroController>();
    auto avatar = r.Resolve<IHeroAvatar>();
    auto heroConfig = r.Resolve<HeroConfig>();
    auto upgrades = r.Resolve<UpgradesConfig>();
    // Without a source for view indexes, each upgrade level maps to view 0.
    auto viewIndex = outside->upgradeViewIndex ? outside->upgradeViewIndex : [](EUpgrade, int) { return 0; };
    auto* rigidbody = hero.GetComponent<engine::Rigidbody>();

    if (auto* facade = hero.GetComponent<HeroFacade>()) {
        HeroFacade::Collaborators f;
        f.heroController = controller;
        // The facade stores a raw pointer, null when there is no stack, and the shared pointer
        // made here ends with this line. The container's instance therefore has to outlive the
        // facade.
        f.hayStack = TryResolveSafe<IHayStackFacade>(r).get();
        for (auto& s : r.ResolveAll<ISawDiscScaler>()) f.sawDiscScalers.push_back(s.get());
        for (auto& s : r.ResolveAll<ISawDiscFx>()) f.sawDiscFxs.push_back(s.get());
        f.heroBoostFx = r.Resolve<IHeroBoostFx>().get();
        f.heroSkin = r.Resolve<IHeroSkin>().get();
        f.heroCommonFx = r.Resolve<IHeroCommonFx>().get();
        f.heroAvatar = avatar.get();
        // Bound by the composition root, which builds the farm's backpack.
        f.farmerBackpack = TryResolveSafe<IFarmerBackpackController>(r).get();
        facade->Construct(f);
    }
    if (auto* a = hero.GetComponentInChildren<HeroAvatar>(true)) a->Construct(profile);
    for (auto* s : hero.GetComponentsInChildren<SawRotor>(true))
        s->Construct({profile, upgrades, viewIndex, [](const MeshName& n) { return HeroMeshes::Get(n); }});
    for (auto* s : hero.GetComponentsInChildren<SawMaterialSetter>(true)) s->Construct({controller, profile, upgrades});
    // Each HeroHeat gets its own timer, so several of them do not disturb each other's timing.
    for (auto* s : hero.GetComponentsInChildren<HeroHeat>(true)) s->Construct(controller, std::make_shared<Timer>());
    if (auto* setter = hero.GetComponent<HeroPositionSetter>()) {
        // The rig lives in the hero's own scene; the level flow in the main scene, which outlives it.
        auto level = TryResolveSafe<IGcLevel>(r);
        // Both services are optional: the camera pointer may be null, and without a level the
        // setter gets a default-constructed observable.
        setter->Construct(TryResolveSafe<ICameraController>(r).get(),
                          level ? level->OnTravel() : engine::rx::Observable<int>{});
    }
    for (auto* s : hero.GetComponentsInChildren<HeroSmokeFx>(true)) s->Construct(controller, profile, avatar);
    // The cast only drops const and copies nothing, so a change made through the setter's pointer
    // reaches the other holders of this configuration.
    for (auto* s : hero.GetComponentsInChildren<HeroPivotSetter>(true))
        s->Construct(controller, std::const_pointer_cast<HeroConfig>(heroConfig));
    for (auto* s : hero.GetComponentsInChildren<HeroFarmerSwapFx>(true)) s->Construct(profile);
    for (auto* s : hero.GetComponentsInChildren<HeroTrailActivator>(true)) s->Construct(profile);
    for (auto* s : hero.GetComponentsInChildren<HeroUpgradeViewActivator>(true)) s->Construct(profile, viewIndex);
    for (auto* s : hero.GetComponentsInChildren<HeroAnimator>(true)) s->Construct(rigidbody, heroConfig, avatar);
    if (auto* skin = hero.GetComponentInChildren<HeroSkin>(true)) {
        // May be null here, unlike in the factories above, which require an application; the
        // callback tests the captured pointer on each call.
        engine::Application* app = engine::Application::Current();
        skin->Construct(r.Resolve<SkinsConfig>(), profile,
                        [app](const TemplateName& name, engine::Transform& parent) -> engine::GameObject* {
                            // A missing application or an unknown template gives a warning and
                            // null, so the skin code has to cope with getting no object.
                            if (!app || !app->Prefabs().Has(name)) {
                                engine::Log::Warning("Hero skin: no template '{}'", name);
                                return nullptr;
                            }
                            return &app->Prefabs().Instantiate(name, parent);
                        });
    }
}

}  // namespace game
