// The platform's boost rows: the manager initializes before the spawner even when the remote
// configuration has already delivered when the scene builds, and the pick-up is made from its
// template.

#include "core/config/BoostsConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/IGameProfileManager.h"
#include "game/bindings/BoostBindings.h"
#include "hero/boosts/BoosterFacade.h"
#include "hero/boosts/BoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "hero/boosts/ISellBoostController.h"
#include "services/IRemoteConfigManager.h"
#include "world/hub/IIslandProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/ProjectContext.h"
#include "engine/rx/RxFrameDriver.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace testing;

// One set of doubles, held by shared pointer, so copying the struct into the installer still
// leaves the test and the container looking at the same objects. What the test writes through its
// own copy is what the bound services read.
struct Fakes {
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<FakeProfileManager> profile = std::make_shared<FakeProfileManager>();
    std::shared_ptr<FakeIslandProxy> island = std::make_shared<FakeIslandProxy>();
    std::shared_ptr<BoostsConfig> boosts = std::make_shared<BoostsConfig>();
    std::shared_ptr<FeatureFlagsConfig> flags = std::make_shared<FeatureFlagsConfig>();
    // Borrowed from the test's RxFrameDriver. It has to be set before the struct is handed to the
    // installer, because the copy takes the pointer as it is then.
    engine::rx::FrameScheduler* scheduler = nullptr;
};

struct FakesInstaller : engine::di::Installer {
    explicit FakesInstaller(Fakes f) : fakes(std::move(f)) {}
    void InstallBindings(engine::di::Container& c) override {
        c.Bind<IRemoteConfigManager>().FromInstance(fakes.remote);
        c.Bind<IGcLevel>().FromInstance(fakes.level);
        c.Bind<IGameProfileManager>().FromInstance(fakes.profile);
        c.Bind<IIslandProxy>().FromInstance(fakes.island);
        c.BindInstance(fakes.boosts);
        c.BindInstance(fakes.flags);
        // The container wants a shared pointer, but the frame driver owns the scheduler, so the
        // deleter does nothing. With the default one the scheduler would be deleted a second time.
        c.Bind<engine::rx::FrameScheduler>().FromInstance(
            std::shared_ptr<engine::rx::FrameScheduler>(fakes.scheduler, [](auto*) {}));
        // The rows under test; the bindings above only give them what they depend on.
        BindBoostsPlatform(c);
    }
    Fakes fakes;
};

TEST(BoostBindings, TheManagerInitializesBeforeTheSpawnerWhenTheRemoteConfigIsAlreadyReceived) {
    engine::Log::SetConsole(false);
    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    Fakes fakes;
    fakes.scheduler = &rx.Scheduler();
    fakes.flags->WithBoosterSystem = true;
    fakes.boosts->BoosterPrefab = "Booster";
    fakes.boosts->BoostDuration = 30;
    // Four boosts in the data, hence the four entries expected in the spawner's Available().
    for (EBoost t : {EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk, EBoost::MaxDamage})
        fakes.boosts->Boosters.push_back(BoostData{t});
    fakes.remote->config->IsMagnetEnabled = false;
    fakes.remote->config->BoosteSystemMode = EBoostMode::None;
    // Set before Build, so the manager finds the configuration already received instead of being
    // told later. That is the order this test is about.
    fakes.remote->ready.SetValue(ERemoteConfigState::Received);
    RegisterBoostTemplates(pump.App().Prefabs(), *fakes.boosts);

    engine::di::ProjectContext context{&pump.App(), &pump.TestScene()};
    context.AddInstaller<FakesInstaller>(fakes);
    context.Build();
    auto& c = context.GetContainer();

    // Bound by interface; the cast reaches Available() and Booster(), which the test reads from
    // the class.
    auto spawner = std::dynamic_pointer_cast<BoosterSpawner>(c.Resolve<IBoosterSpawner>());
    ASSERT_NE(spawner, nullptr);
    // The spawner followed every boost state the manager had already made.
    EXPECT_EQ(spawner->Available().size(), 4u);
    EXPECT_EQ(spawner->SpawnFromLevel(), 1);
    auto* facade = dynamic_cast<BoosterFacade*>(spawner->Booster());
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->GetGameObject().Name(), "Booster");
    pump.Pump(2);
    EXPECT_FALSE(facade->IsActive());  // hidden until a spawn
    // TryResolve gives null for an unbound type, so a lost row shows up as a failed expectation.
    EXPECT_NE(c.TryResolve<ISellBoostController>(), nullptr);
    // Disposed while the pump and the frame driver still live; the facade pointer is not used
    // afterwards.
    context.Dispose();
    engine::Log::SetConsole(true);
}

}  // namespace
}  // namespace game
