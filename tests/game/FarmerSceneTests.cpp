// The standalone farmer's test scene, built and driven headless: the joystick alone is bound by
// the scene, the farmer's own context binds its steering, and the stick walks it by root motion.

#include "core/config/FarmConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/SceneContext.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/installers/FarmerInstaller.h"
#include "hero/walkers/FarmerFacade.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// What the game's project context would give: the farm's data and goods for the backpack piles.
struct FarmConfigInstaller final : engine::di::Installer {
    std::shared_ptr<FarmConfig> config;
    std::shared_ptr<IGoodsSpawner> goods;
    void InstallBindings(engine::di::Container& c) override {
        c.BindInstance(config);
        c.Bind<IGoodsSpawner>().FromInstance(goods);
    }
};

TEST(FarmerSceneTest, TheStandaloneFarmerWalksByJoystickAndStandsWhenInactive) {
    engine::Physics::SetGravity({0, 0, 0});
    engine::testing::FramePump pump;
    engine::PhysicsWorld world{pump.App()};
    engine::Input input;
    engine::Scene& scene = pump.TestScene("FarmerScene");
    auto config = std::make_shared<FarmConfig>();
    config->BuyerMoveAnimationSpeed = 2.0f;
    config->BuyerTimeToMaxSpeed = 0.25f;
    scene.CreateGameObject("Joystick").AddComponent<engine::Joystick>(&input);
    engine::GameObject& root = scene.CreateGameObject("Root");
    engine::GameObject& farmer = FarmerInstaller::Build(root, {0, 0, 0});
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<engine::di::SceneContext>();
    auto configs = std::make_shared<FarmConfigInstaller>();
    configs->config = config;
    configs->goods = std::make_shared<testing::FakeGoodsSpawner>(scene, glm::vec3(0.2f));
    context.AddInstaller(configs);
    context.AddInstaller<FarmerSceneInstaller>();
    context.Build();
    auto* facade = farmer.GetComponent<FarmerFacade>();
    ASSERT_NE(facade, nullptr);
    EXPECT_FALSE(farmer.ActiveSelf());  // it stands inactive until asked

    facade->SetActive(true, {1, 5, 2}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(farmer.GetTransform().Position(), glm::vec3(1, 0, 2));  // keeps its height
    engine::InputScriptEvent up;
    up.kind = engine::InputScriptEvent::EKind::Key;
    up.key = SDL_SCANCODE_W;
    up.down = true;
    input.Apply(up);
    pump.PumpSeconds(1.5);
    const glm::vec3 walked = farmer.GetTransform().Position() - glm::vec3(1, 0, 2);
    EXPECT_GT(glm::length(walked), 1.5f);  // about 2 units per second after the ramp
    EXPECT_NEAR(walked.y, 0.0f, 1e-3f);

    facade->SetActive(false);
    EXPECT_FALSE(farmer.ActiveSelf());
    engine::Physics::SetGravity({0, -9.81f, 0});
}

}  // namespace
}  // namespace game
