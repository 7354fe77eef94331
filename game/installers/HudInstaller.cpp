#include "game/installers/HudInstaller.h"

#include "core/config/TimingsConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Application.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/facade/IHeroTrunk.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/HudController.h"
#include "ui/hud/HudLevelController.h"
#include "ui/hud/HudLevelProgressController.h"
#include "ui/hud/HudLevelProgressView.h"
#include "ui/hud/HudLevelView.h"
#include "ui/hud/HudTrunkController.h"
#include "ui/hud/HudTrunkView.h"
#include "ui/hud/HudView.h"
#include "ui/hud/ITripleGemsPopupView.h"
#include "ui/screens/IUiSettings.h"

namespace game {

namespace {

// A scene without the object (a test scene, a layout that failed) reads as unbound.
template <typename T>
std::shared_ptr<T> TryFound(engine::di::Container& r) {
    try {
        return r.TryResolve<T>();
    } catch (const engine::di::DiError&) {
        return nullptr;
    }
}

std::function<float()> ScaledDelta(engine::di::Container& r) {
    engine::Application* app = r.GetApplication() ? r.GetApplication() : engine::Application::Current();
    return [app] { return app ? app->GetTime().DeltaTime() : 0.0f; };
}

void InstallMain(engine::di::Container& c) {
    c.Bind<IHudView>().FromComponentInHierarchy();
    c.Bind<IHudLevelView>().FromComponentInHierarchy();
    c.Bind<IHudLevelProgressView>().FromComponentInHierarchy();
    c.Bind<IHudTrunkView>().FromComponentInHierarchy();
}

void InstallIsland(engine::di::Container& c) {
    c.BindInterfacesTo<HudController>()
        .FromMethod([](engine::di::Container& r) {
            return std::make_shared<HudController>(TryFound<IHudView>(r), TryFound<IUiSettings>(r));
        })
        .AsSingle();
    c.BindInterfacesTo<HudTrunkController>()
        .FromMethod([](engine::di::Container& r) {
            HudTrunkController::Collaborators s;
            s.view = TryFound<IHudTrunkView>(r);
            s.hero = TryFound<IHeroTrunk>(r);
            s.upgrades = r.TryResolve<IGcUpgrade>();
            s.profile = r.TryResolve<GameProfile>();
            s.boosts = TryFound<IBoostsManager>(r);
            s.navigator = r.TryResolve<IUiNavigator>();
            return std::make_shared<HudTrunkController>(std::move(s));
        })
        .AsSingle();
    c.BindInterfacesTo<HudLevelProgressController>()
        .FromMethod([](engine::di::Container& r) {
            return std::make_shared<HudLevelProgressController>(TryFound<IHudLevelProgressView>(r),
                                                                r.TryResolve<IGcLevel>());
        })
        .AsSingle();
}

void InstallPlatform(engine::di::Container& c) {
    c.BindInterfacesTo<HudLevelController>()
        .FromMethod([](engine::di::Container& r) {
            HudLevelController::Collaborators s;
            s.view = TryFound<IHudLevelView>(r);
            s.level = r.TryResolve<IGcLevel>();
            s.navigator = r.TryResolve<IUiNavigator>();
            s.popup = TryFound<ITripleGemsPopupView>(r);
            s.timings = r.TryResolve<TimingsConfig>();
            s.deltaTime = ScaledDelta(r);
            return std::make_shared<HudLevelController>(std::move(s));
        })
        .AsSingle();
}

}  // namespace

void HudInstaller::InstallBindings(engine::di::Container& c, EInstallerScene kind) {
    switch (kind) {
        case EInstallerScene::Main:
            InstallMain(c);
            break;
        case EInstallerScene::Island:
            InstallIsland(c);
            break;
        case EInstallerScene::Platform:
            InstallPlatform(c);
            break;
        case EInstallerScene::None:
            break;
    }
}

void HudInstaller::BuildViews(engine::Scene& scene) {
    HudView::Build(scene);
    HudLevelProgressView::Build(scene);
    HudTrunkView::Build(scene);
    HudLevelView::Build(scene);
}

}  // namespace game
