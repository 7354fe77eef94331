/*
 * Builds the complete hero from its prefab code in a small physics scene and checks what a player
 * would notice: steering, struggling in hard grass, avatar switches and the burst effect. The
 * fixture owns the profile, configs and island that the hero works from, so a test changes one of
 * these or the stick and then reads the hero, pumping frames where the effect needs time. Set-up
 * has a fixed order: templates are registered, the hero is built, and then the scene context binds
 * the services and is built. A last test compares a list of boosts with the hero's effect table
 * and needs no scene.
 */
#include "hero/prefab/HeroPrefab.h"

#include "core/config/BoostsConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/SkinsConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "hero/control/IHeroController.h"
#include "hero/facade/HeroFacade.h"
#include "hero/fx/HeroBoostFx.h"
#include "tests/support/fakes/FakeIslandProxy.h"

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/ObjectContext.h"
#include "engine/di/SceneContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Adapts a plain lambda to the installer interface, so the fixture can bind its own objects
// inline.
struct SceneBindings : engine::di::Installer {
    std::function<void(engine::di::Container&)> fn;
    explicit SceneBindings(std::function<void(engine::di::Container&)> f) : fn(std::move(f)) {}
    void InstallBindings(engine::di::Container& c) override { fn(c); }
};

// The whole hero in a scene with ground, driven by a scripted stick.
class HeroPrefabTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    // Takes the pump's application, so pump has to stay declared above it: members initialise in
    // declaration order and are destroyed in reverse.
    engine::PhysicsWorld world{pump.App()};
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<HeroConfig> heroConfig = std::make_shared<HeroConfig>();
    std::shared_ptr<game::testing::FakeIslandProxy> island = std::make_shared<game::testing::FakeIslandProxy>();
    std::shared_ptr<GrassTypesConfig> grassTypes = std::make_shared<GrassTypesConfig>();
    // Read through a lambda that captures the fixture, so assigning a new value in a test steers
    // the hero without rebuilding it.
    glm::vec2 stick{0, 0};
    int power = 10;
    engine::GameObject* hero = nullptr;

    void SetUp() override {
        heroConfig->Acceleration = 20;
        heroConfig->Deceleration = 30;
        heroConfig->Friction = 40;
        heroConfig->StickmanSpeed = 450;
        heroConfig->RotationSmoothTimeSlow = 0.12f;
        heroConfig->RotationSmoothTimeFast = 0.08f;
        grassTypes->StruggleRatio = 0.5f;
        // Green needs little power and red a lot: 1 and 200 against the power of 10 above.
        island->level.Grass = {{EGrass::Green, 1, 1, 0}, {EGrass::Red, 200, 1, 0}};
        profile->AcitveAvatar.SetValue(EAvatar::Mower);
        profile->UsedSkin.SetValue(ESkin::Default);
        HeroPrefab::RegisterTemplates(pump.App().Prefabs());
        auto& ground = scene.CreateGameObject("Ground");
        // With a box 1 unit high, a centre at -0.5 puts the top face at y = 0, the level the hero
        // walks on.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>(glm::vec3(200, 1, 200));
        HeroInstaller::Outside outside;
        outside.joystick = [this] { return stick; };
        outside.cameraYaw = [] { return 0.0f; };
        outside.power = [this] { return power; };
        outside.trunkSize = [] { return 30; };
        hero = &HeroPrefab::Build(scene, outside);
        auto skins = std::make_shared<SkinsConfig>();
        skins->SkinConfigs[ESkin::Default].Prefab = "Skin_Default";
        auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>();
        // skins is a local of SetUp and is copied into the lambda by value; profile, island and
        // the other members are reached through this.
        context.AddInstaller<SceneBindings>([=, this](engine::di::Container& c) {
            c.Bind<GameProfile>().FromInstance(profile);
            c.Bind<HeroConfig>().FromInstance(heroConfig);
            c.Bind<UpgradesConfig>().FromInstance(std::make_shared<UpgradesConfig>());
            c.Bind<SkinsConfig>().FromInstance(skins);
            c.Bind<GrassTypesConfig>().FromInstance(grassTypes);
            c.Bind<FeatureFlagsConfig>().FromInstance(std::make_shared<FeatureFlagsConfig>());
            // The fixture keeps the concrete fake because tests call Erase on it; the cast gives
            // the container the interface type it binds.
            c.Bind<IIslandProxy>().FromInstance(std::static_pointer_cast<IIslandProxy>(island));
        });
        context.Build();
        // Two frames run before a test body takes its first measurement.
        pump.Pump(2);
    }
    // Resolves from the container of the hero's own ObjectContext, which works once SetUp has
    // built the scene context.
    std::shared_ptr<IHeroController> Controller() {
        return hero->GetComponent<engine::di::ObjectContext>()->GetContainer().Resolve<IHeroController>();
    }
};

// Covers steering, turning and braking in one run. A facing.x above 0.9 means the hero has turned
// to within about 26 degrees of the stick's direction.
TEST_F(HeroPrefabTest, TheStickSteersTheHeroAndItTurnsToFaceTheWay) {
    glm::vec3 start = hero->GetTransform().Position();
    stick = {1, 0};  // right
    pump.PumpSeconds(1.5);
    glm::vec3 now = hero->GetTransform().Position();
    EXPECT_GT(now.x - start.x, 2.0f);
    EXPECT_NEAR(now.y, start.y, 0.2f);  // stays on the ground
    glm::vec3 facing = hero->GetTransform().Forward();
    EXPECT_GT(facing.x, 0.9f);
    stick = {0, 0};
    // One second is allowed for braking, then the position is sampled twice. Comparing the two
    // samples tells a real stop from a slow drift, which a single position could not.
    pump.PumpSeconds(1.0);
    float x = hero->GetTransform().Position().x;
    pump.PumpSeconds(0.5);
    EXPECT_NEAR(hero->GetTransform().Position().x, x, 0.05f);  // braked to a stop
}

// Compares the distance of a free run with the distance covered while cutting. The first second
// lets the hero reach its speed, so the acceleration is not part of freeRun.
TEST_F(HeroPrefabTest, HardGrassSlowsTheHeroAndItStruggles) {
    stick = {0, 1};
    pump.PumpSeconds(1.0);
    float z0 = hero->GetTransform().Position().z;
    pump.PumpSeconds(0.5);
    float freeRun = hero->GetTransform().Position().z - z0;
    // Cutting red grass of hardness 200 against power 10: the floor of 13 % speed.
    for (int i = 0; i < 60; ++i) {
        // One erase in each frame keeps the cutting continuous. The first 60 frames let the speed
        // settle; the next 30 are measured, which at 60 frames a second is the same 0.5 s as the
        // free run.
        island->Erase(EGrass::Red);
        pump.Pump(1);
    }
    float z1 = hero->GetTransform().Position().z;
    for (int i = 0; i < 30; ++i) {
        island->Erase(EGrass::Red);
        pump.Pump(1);
    }
    float hardRun = hero->GetTransform().Position().z - z1;
    EXPECT_TRUE(Controller()->IsStruggle().Value());
    // The limit leaves room above the 13 % floor: a free run of 4 units would give about 0.52,
    // while the check allows up to 1.2. The hero must still creep forward, hence the check against
    // zero.
    EXPECT_LT(hardRun, freeRun * 0.3f);
    EXPECT_GT(hardRun, 0.0f);
}

// Setting the avatar only schedules the burst: the particle list is still empty straight after the
// switch and fills during the next pumped frame.
TEST_F(HeroPrefabTest, MowerToDriverPlaysTheNextCycleBurstOnTheNextFrame) {
    // The path is relative to the hero, so renaming either object in the prefab ends the test
    // here, before the pointer is used.
    engine::Transform* fx = hero->GetTransform().Find("CommonFx/NextCycle");
    ASSERT_NE(fx, nullptr);
    auto* burst = fx->GetGameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    EXPECT_TRUE(burst->Particles().empty());
    pump.Pump(1);
    EXPECT_FALSE(burst->Particles().empty());
}

// Uses the number of Update hooks to see the pending burst, which has no other visible trace
// before it plays. With 5 hooks at first, the switch makes 6, and the end of the frame leaves 4.
TEST_F(HeroPrefabTest, AHeroDestroyedBeforeTheNextFrameNeverPlaysTheBurst) {
    auto updateHooks = [&] { return pump.App().StageHookCount(engine::FrameStage::Update); };
    std::size_t withHero = 0;
    bool switched = false;
    // Switched and destroyed in one frame: the hero is gone at its end, before the burst is due.
    engine::HookHandle once = pump.App().AddStageHook(engine::FrameStage::LateUpdate, [&] {
        // The hook stays registered during the later pumps, when the hero no longer exists, so its
        // body may run only once.
        if (switched) return;
        switched = true;
        // Taken before the switch, so the one extra hook counted afterwards is the scheduled
        // burst.
        withHero = updateHooks();
        profile->AcitveAvatar.SetValue(EAvatar::Driver);
        EXPECT_EQ(updateHooks(), withHero + 1);
        hero->Destroy();
    });
    pump.Pump(1);
    ASSERT_TRUE(switched);
    // The hero's own update hook goes with it, and so does the pending burst.
    EXPECT_EQ(updateHooks(), withHero - 1);
    // Gives a leftover burst three frames in which it would run against the destroyed hero.
    pump.Pump(3);
}

// The radius follows the avatar as soon as the value is set, so no frame is pumped between a
// switch and its check.
TEST_F(HeroPrefabTest, SwitchingAvatarsChangesSpeedAndRadius) {
    auto* facade = hero->GetComponent<HeroFacade>();
    EXPECT_FLOAT_EQ(facade->HayTriggerRadius(), HeroPrefab::DefaultTriggerRadius);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    EXPECT_FLOAT_EQ(facade->HayTriggerRadius(), 0.0f);
    EXPECT_EQ(facade->FarmerBackpack(), nullptr);
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    EXPECT_FLOAT_EQ(facade->HayTriggerRadius(), HeroPrefab::DefaultTriggerRadius);
    // The driver's speed is the wheel-count value (0 here): it stays put.
    stick = {0, 1};
    glm::vec3 start = hero->GetTransform().Position();
    pump.PumpSeconds(0.5);
    EXPECT_NEAR(hero->GetTransform().Position().z, start.z, 0.05f);
}

}  // namespace

namespace {

// The boosts are written out here and not loaded from game data, so a new boost type is covered
// once it is added to this list.
TEST(HeroPrefabConfig, TheShippedBoostsAllHaveAHeroEffect) {
    game::BoostsConfig config;
    for (auto b : {EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk, EBoost::MaxDamage}) {
        BoostData d;
        d.Type = b;
        config.Boosters.push_back(d);
    }
    EXPECT_EQ(HeroBoostFx::CheckBoosts(config, HeroPrefab::BoostEffects()), "");
}

}  // namespace
