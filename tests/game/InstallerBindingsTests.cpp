// What the project, configuration and scene installers bind, and in which form.

#include "core/config/RootConfig.h"
#include "core/features/Features.h"
#include "core/level/IVeil.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/startup/Bootstrap.h"
#include "core/startup/Environment.h"
#include "core/startup/IScenesManager.h"
#include "core/utils/ITimer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/input/Joystick.h"
#include "game/analytics/GameplayAnalytics.h"
#include "game/analytics/MetaplayAnalytics.h"
#include "game/bindings/FarmBindings.h"
#include "game/bindings/UiBindings.h"
#include "game/camera/CameraRigPrefab.h"
#include "game/installers/ConfigsInstaller.h"
#include "game/installers/GrassInstaller.h"
#include "game/installers/IslandSceneInstaller.h"
#include "game/installers/MainSceneInstaller.h"
#include "game/installers/PlatformSceneInstaller.h"
#include "game/installers/ProjectInstaller.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/IslandGrassRecord.h"
#include "hero/prefab/HeroPrefab.h"
#include "tests/support/FramePump.h"
#include "ui/Veil.h"
#include "world/grass/GrassBendTextures.h"
#include "world/grass/GrassBender.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMap.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Builds a project context from the project and configuration installers alone, without GameMain.
// Tests then resolve from it directly or hang scene contexts under it.
class InstallerBindings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        config->Scenes->Islands = {"Island1", "Island2", "Island3"};
        config->Hay->JumpTime = 0.5f;
        config->Hay->JumpHeight = 1.0f;
        config->Hay->Prefab = "Hay";
        // Templates are registered before the contexts are built, so objects made during a build
        // can find theirs. The farm and UI ones are made from the configuration's records, which
        // are filled in by then.
        GameScenes::RegisterTemplates(pump.App().Prefabs());
        RegisterFarmTemplates(pump.App().Prefabs(), *config->Farm);
        RegisterUiTemplates(pump.App().Prefabs(), *config->Prefab);
        projectScene = &pump.App().Scenes().CreateScene("Project");
        // The context gets a scene of its own, where the components it creates are put.
        project = std::make_unique<engine::di::ProjectContext>(&pump.App(), projectScene);
        project->AddInstaller<ProjectInstaller>();
        project->AddInstaller<ConfigsInstaller>(config);
        project->Build();
    }
    void TearDown() override {
        // Disposed explicitly, while the application its services use is still alive.
        project->Dispose();
        engine::Log::SetConsole(true);
    }

    engine::di::Container& Project() { return project->GetContainer(); }

    // Declared first, so it outlives the project context and the scenes' users.
    engine::testing::FramePump pump;
    std::shared_ptr<RootConfig> config = std::make_shared<RootConfig>();
    engine::Scene* projectScene = nullptr;
    std::unique_ptr<engine::di::ProjectContext> project;
};

// A level configuration that differs from the defaults only in its seed, so a test can recognise
// it by that number.
LevelGenConfig SeededLevel(int32_t seed) {
    LevelGenConfig level;
    level.Seed = seed;
    return level;
}

TEST_F(InstallerBindings, ConfigurationRecordsAreTheRootsOwnInstances) {
    // The expectations compare shared pointers, so a copy with equal values would fail. A value
    // changed in the root configuration is then seen by every service that resolved the record.
    EXPECT_EQ(Project().Resolve<HayConfig>(), config->Hay);
    EXPECT_EQ(Project().Resolve<ScenesConfig>(), config->Scenes);
    EXPECT_EQ(Project().Resolve<FeatureFlagsConfig>(), config->FeatureFlags);
    EXPECT_EQ(Project().Resolve<LinksConfig>(), config->Links);
    // The cast gives the address of the interface part, which is what the container returns, so
    // both sides compare the same kind of pointer.
    EXPECT_EQ(Project().Resolve<IIapConfig>().get(), static_cast<IIapConfig*>(config->Iap.get()));
    EXPECT_EQ(Project().TryResolve<IapConfig>(), nullptr);  // only under the catalogue's interface
}

TEST_F(InstallerBindings, ServicesAreReachableThroughTheFormsTheirRowsGive) {
    // Bootstrap: by interfaces only.
    EXPECT_EQ(Project().TryResolve<Bootstrap>(), nullptr);
    // Features: by interfaces and class, one instance, initialized with the context.
    auto features = Project().Resolve<Features>();
    // Resolved twice to show one shared instance, unlike the timer below.
    EXPECT_EQ(features, Project().Resolve<Features>());
    EXPECT_FALSE(features->IsFeatureDisabled(EFeature::GrassRender));
    // The profile manager by its interface; the scene manager made while the context was built,
    // on its own object in the project's scene.
    EXPECT_NE(Project().Resolve<IGameProfileManager>(), nullptr);
    // Looked up in the scene before the test asks for IScenesManager, so an object made only on
    // first request would not pass.
    EXPECT_NE(projectScene->Find("ScenesManager"), nullptr);
    EXPECT_NE(Project().Resolve<IScenesManager>(), nullptr);
    // A new timer for every request.
    EXPECT_NE(Project().Resolve<ITimer>(), Project().Resolve<ITimer>());
    // Bootstrap ran in the initialize step.
    EXPECT_EQ(pump.GetTime().TargetFrameRate(), 60);
}

TEST_F(InstallerBindings, EverySceneContextGetsTheProfileLiveWhenItIsBuilt) {
    auto manager = Project().Resolve<IGameProfileManager>();
    // Holding this pointer keeps the old profile alive, so after the reset the new one cannot
    // happen to get the same address and look equal.
    auto first = manager->GetGameProfile();
    // The profile is not bound in the project context itself.
    EXPECT_EQ(Project().TryResolve<GameProfile>(), nullptr);

    // The return type is written out because a plain lambda would return the container by value.
    // The container belongs to a component in the scene, so the reference stays valid after the
    // call. Each call needs its own scene name.
    auto build = [&](const std::string& name) -> engine::di::Container& {
        auto& scene = pump.App().Scenes().CreateScene(name);
        // The main installer is given no objects of its own; it works from what is in the scene,
        // so these have to exist before Build.
        scene.CreateGameObject("Veil").AddComponent<Veil>(nullptr);
        scene.CreateGameObject("Joystick").AddComponent<engine::Joystick>();
        scene.CreateGameObject("GameplayAnalytics").AddComponent<GameplayAnalytics>();
        scene.CreateGameObject("MetaplayAnalytics").AddComponent<MetaplayAnalytics>();
        BuildUiMain(scene, nullptr);
        auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>(&Project());
        context.AddInstaller<MainSceneInstaller>();
        context.Build();
        return context.GetContainer();
    };
    EXPECT_EQ(build("Main").Resolve<GameProfile>(), first);
    // Replaces the manager's live profile. A context built afterwards gets the new one, which
    // shows that the profile is looked up at build time and not once for the project.
    manager->ResetProfile();
    EXPECT_EQ(build("Main2").Resolve<GameProfile>(), manager->GetGameProfile());
    EXPECT_NE(manager->GetGameProfile(), first);
}

TEST_F(InstallerBindings, TheMainSceneBindsItsVeilByInterfaceAndInjectsIt) {
    auto& scene = pump.App().Scenes().CreateScene("Main");
    auto& veil = scene.CreateGameObject("Veil").AddComponent<Veil>(nullptr);
    scene.CreateGameObject("Joystick").AddComponent<engine::Joystick>();
    scene.CreateGameObject("GameplayAnalytics").AddComponent<GameplayAnalytics>();
    scene.CreateGameObject("MetaplayAnalytics").AddComponent<MetaplayAnalytics>();
    BuildUiMain(scene, nullptr);
    // The project's container is the parent, so the main scene's services can resolve the
    // configuration and the project's services.
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>(&Project());
    context.AddInstaller<MainSceneInstaller>();
    context.Build();
    // The bound veil must be the component placed in the scene, not a second one made by the
    // container.
    EXPECT_EQ(context.GetContainer().Resolve<IVeil>().get(), static_cast<IVeil*>(&veil));
    // A service that asks for the class gets nothing and has to go through the interface.
    EXPECT_EQ(context.GetContainer().TryResolve<Veil>(), nullptr);
    EXPECT_TRUE(veil.IsShown());
}

TEST_F(InstallerBindings, PlatformAndIslandBindTheirEnvironmentUnderTheirOwnIdentifier) {
    // The platform's island hub follows the main scene's level flow; the island needs its grass.
    auto& mainScene = pump.App().Scenes().CreateScene("Main");
    mainScene.CreateGameObject("Veil").AddComponent<Veil>(nullptr);
    mainScene.CreateGameObject("Joystick").AddComponent<engine::Joystick>();
    mainScene.CreateGameObject("GameplayAnalytics").AddComponent<GameplayAnalytics>();
    mainScene.CreateGameObject("MetaplayAnalytics").AddComponent<MetaplayAnalytics>();
    BuildUiMain(mainScene, nullptr);
    auto& mainContext = mainScene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>(&Project());
    mainContext.AddInstaller<MainSceneInstaller>();
    // Main is built first because its container becomes the platform's parent.
    mainContext.Build();
    // Builds either scene. The installer argument is used only for its type: the context makes its
    // own from decltype, so the value passed in is ignored. The flag picks the island's grass
    // objects or the platform's hero, farm and camera rig.
    auto makeScene = [&](const std::string& name, engine::di::Container* parent, auto installer, bool grass) {
        auto& scene = pump.App().Scenes().CreateScene(name);
        auto& env = scene.CreateGameObject("Environment").AddComponent<Environment>();
        // The record carries seed 42, the number looked for at the end through
        // IHaveLevelGenConfig.
        scene.CreateGameObject("IslandGrassRecord").AddComponent<IslandGrassRecord>(SeededLevel(42));
        if (!grass) {  // the platform's hero and camera rig are bound from its hierarchy
            HeroPrefab::Build(scene);
            BuildFarmPlatform(scene, *config->FeatureFlags);
            CameraRigPrefab::Build(scene);
        }
        auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>(parent);
        context.AddInstaller<decltype(installer)>();
        if (grass) {
            // The four grass components sit on one object and are in place before Build, when the
            // grass installer binds.
            engine::GameObject& object = scene.CreateGameObject("Grass");
            object.AddComponent<GrassManager>();
            object.AddComponent<GrassMap>();
            object.AddComponent<GrassBender>();
            object.AddComponent<GrassBendTextures>();
            context.AddInstaller<GrassInstaller>();
        }
        context.Build();
        // Pointers, because make_pair would copy the objects themselves. Both are owned by the
        // scene and outlive the lambda.
        return std::make_pair(&context.GetContainer(), &env);
    };
    // The platform comes first, since the island takes its container as parent.
    auto [platform, platformEnv] = makeScene("Platform", &mainContext.GetContainer(), PlatformSceneInstaller{}, false);
    auto [island, islandEnv] = makeScene("Island1", platform, IslandSceneInstaller{}, true);
    EXPECT_EQ(island->ResolveId<Environment>("Island").get(), islandEnv);
    // Found through the parent: the island has no binding of its own under this identifier.
    EXPECT_EQ(island->ResolveId<Environment>("Platform").get(), platformEnv);
    // Lookup goes upwards only, so the platform cannot see what the island binds, even though the
    // island is already built.
    EXPECT_EQ(platform->TryResolveId<Environment>("Island"), nullptr);
    EXPECT_EQ(island->Resolve<IHaveLevelGenConfig>()->LevelGenConfig()->Seed, 42);
}

TEST_F(InstallerBindings, ASceneWithoutItsEnvironmentFailsToBuildNamingIt) {
    auto& scene = pump.App().Scenes().CreateScene("Platform");
    // The scene holds nothing but its context object.
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>(&Project());
    context.AddInstaller<PlatformSceneInstaller>();
    try {
        context.Build();
        FAIL() << "built without an Environment";
    } catch (const engine::di::DiError& e) {
        // The hero and camera rig are absent from this scene too, so the type of the error is not
        // enough; the message has to name Environment.
        EXPECT_NE(std::string(e.what()).find("Environment"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
