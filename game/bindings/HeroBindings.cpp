#include "game/bindings/HeroBindings.h"

#include "core/config/TapticConfig.h"
#include "core/upgrade/IGcUpgrade.h"
#include "core/utils/Layers.h"
#include "game/camera/CameraController.h"
#include "hero/control/JoystickController.h"
#include "hero/facade/IHeroBoosts.h"
#include "hero/facade/IHeroFarmer.h"
#include "hero/facade/IHeroPlacement.h"
#include "hero/facade/IHeroSkins.h"
#include "hero/facade/IHeroTrunk.h"
#include "hero/taptic/TapticAndroid.h"
#include "hero/taptic/TapticController.h"
#include "services/IAdsManager.h"
#include "ui/IUiNavigator.h"
#include "world/hay/IHayCollector.h"
#include "world/hub/IIslandProxy.h"

#include "engine/core/Application.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/platform/IPrefs.h"

namespace game {

namespace {

// A scene without the object (a test scene, a context built before its hero) reads as unbound.
template <typename T>
std::shared_ptr<T> TryResolveFound(engine::di::Container& r) {
    try {
        return r.TryResolve<T>();
    } catch (const engine::di::DiError&) {
        return nullptr;
    }
}

}  // namespace

void HeroBindings::BindPlatform(engine::di::Container& c, engine::rx::Observable<engine::rx::Unit> onBuyUpgrade) {
    // The hero's facade, once per role its users depend on.
    c.Bind<IHayCollector>().FromComponentInHierarchy();
    c.Bind<IHeroPlacement>().FromComponentInHierarchy();
    c.Bind<IHeroTrunk>().FromComponentInHierarchy();
    c.Bind<IHeroFarmer>().FromComponentInHierarchy();
    c.Bind<IHeroBoosts>().FromComponentInHierarchy();
    c.Bind<IHeroSkins>().FromComponentInHierarchy();
    c.Bind<ICameraController>().FromComponentInHierarchy();
    c.Bind<ITaptic>()
        .To<TapticAndroid>()
        .FromMethod([](engine::di::Container&) { return std::make_shared<TapticAndroid>(true); })
        .AsSingle();
    c.BindInterfacesTo<TapticController>()
        .FromMethod([onBuyUpgrade](engine::di::Container& r) {
            TapticController::Sources sources;
            if (auto island = r.TryResolve<IIslandProxy>()) sources.erasedOne = island->ErasedOne().AsUnitObservable();
            if (auto hero = TryResolveFound<IHeroTrunk>(r)) sources.unloadHay = hero->OnUnloadHay();
            auto upgrade = r.TryResolve<IGcUpgrade>();
            sources.buyUpgrade = upgrade ? upgrade->OnBuyUpgrade().AsUnitObservable() : onBuyUpgrade;
            engine::Application* app = r.GetApplication() ? r.GetApplication() : engine::Application::Current();
            auto config = r.Resolve<TapticConfig>();
            // The config record lives in the project context for the whole run.
            return std::make_shared<TapticController>(r.Resolve<ITaptic>(), *config, sources,
                                                      r.TryResolve<engine::IPrefs>(),
                                                      [app] { return app ? app->GetTime().DeltaTime() : 0.0f; });
        })
        .AsSingle();
}

void HeroBindings::BindMain(engine::di::Container& c, engine::rx::Observable<EScreen> screen,
                            engine::rx::Observable<bool> adsPlaying) {
    c.Bind<engine::Joystick>().FromComponentInHierarchy();
    c.BindInterfacesTo<JoystickController>()
        .FromMethod([screen, adsPlaying](engine::di::Container& r) {
            auto s = screen;
            auto a = adsPlaying;
            if (auto navigator = r.TryResolve<IUiNavigator>()) s = navigator->Screen().AsObservable();
            if (auto ads = r.TryResolve<IAdsManager>()) a = ads->IsPlaying().AsObservable();
            // Without a stick (a scene built by a test or tool) the gate has nothing to hide.
            auto stick = TryResolveFound<engine::Joystick>(r);
            return std::make_shared<JoystickController>(stick.get(), s, a);
        })
        .AsSingle();
}

void HeroBindings::ApplyCollisionMatrix(engine::CollisionMatrix& matrix) {
    matrix.SetCollision(Layers::Hero, Layers::HayJump, false);
    matrix.SetCollision(Layers::Hero, Layers::DestructiblesNoPlayer, false);
    // A standing prop reacts to the hero alone (not to the ground it stands on); its flying
    // parts fall on the ground but never shove the hay.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != Layers::Hero) matrix.SetCollision(Layers::Destructibles, layer, false);
    matrix.SetCollision(Layers::DestructiblesNoPlayer, Layers::Hay, false);
    matrix.SetCollision(Layers::DestructiblesNoPlayer, Layers::HayJump, false);
    // Only the hero walks into a boost pick-up or over the farm's switch line.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer == Layers::Hero) continue;
        matrix.SetCollision(Layers::Booster, layer, false);
        matrix.SetCollision(Layers::AvatarSwitch, layer, false);
    }
}

}  // namespace game
