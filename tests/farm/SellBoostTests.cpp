/*
 * Runs a sell boost against a real unload building controller, with fakes for the trunk, wallet,
 * island, level and view around it. The boost sets a reward multiplier through a facade, the
 * controller combines it with the remote multiplier, and the tests read the result directly or as
 * the coins that SellAll returns. Boost and building have separate ticks, which are called by
 * hand. Both get the frame time from the fixture's dt through a callback.
 */
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/ProjectContext.h"
#include "engine/tween/TweenManager.h"
#include "farm/buildings/Buildings.h"
#include "farm/unload/UnloadBuildingController.h"
#include "farm/unload/UnloadBuildingFacade.h"
#include "hero/boosts/SellBoostController.h"
#include "services/RemoteConfig.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBuildingBase.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakePropBlocks.h"
#include "tests/support/fakes/FakeRewardEffect.h"
#include "tests/support/fakes/FakeUnloadView.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace testing;

// The controller needs a Hay pool from the container, so one has to be bound before the context is
// built. The factory makes plain objects with a Hay component and nothing else.
struct HayPool : engine::di::Installer {
    void InstallBindings(engine::di::Container& c) override {
        c.BindMemoryPool<Hay::Pool>(engine::di::PoolSettings{"",
                                                             [](engine::Scene& s) -> engine::GameObject& {
                                                                 auto& o = s.CreateGameObject("Hay");
                                                                 o.AddComponent<Hay>();
                                                                 return o;
                                                             },
                                                             0, engine::di::EPoolGrowth::OneAtATime, "Hays"});
    }
};

// The sell boost driving the real unload building through its facade.
class SellBoost : public ::testing::Test {
protected:
    // Order matters: the container must be built before the pool is resolved from it, the settings
    // are filled in before the controllers are made, and the facade is handed a controller that is
    // already initialised.
    void SetUp() override {
        context.AddInstaller<HayPool>();
        context.Build();
        config->HayConsumptionRate = {2, 20};
        config->HayConsumptionRateHeight = {10, 100};
        config->CoinsAmounts = {1000};
        config->MaxHayAnimationInSecond = 0;
        config->ShowBillboardDelay = 0;
        // With a green hay worth 1, the payout is simply the amount of hay times the multiplier.
        island->SetValue(EGrass::Green, 1.0f);
        // A remote value other than 1 shows that both factors count: 1.5 x (1 + 1) = 3 with the
        // boost on, and 1.5 x 1 = 1.5 with it off.
        remote->UnloadRewardMultiplier = 1.5f;
        boosts.SellBoostRate = 1;
        boosts.SellBoostTime = 2;
        profile->Buildings[EBuilding::Sell] = std::make_shared<BuildingProfile>(false);
        controller = std::make_shared<UnloadBuildingController>(UnloadBuildingController::Collaborators{
            building, config, trunk, buildings, profileManager, island, context.GetContainer().Resolve<Hay::Pool>(),
            std::make_shared<FakePropBlocks>(), view, wallet, labels, profile, features, remote, level,
            [this] { return dt; }});
        buildings->Initialize();
        controller->Initialize();
        auto& facade = scene.CreateGameObject("Unload").AddComponent<UnloadBuildingFacade>();
        facade.Construct(controller, nullptr);
        // The scene owns the facade component, so this shared pointer gets a deleter that does
        // nothing; the default one would delete the component a second time.
        sell = std::make_unique<SellBoostController>(boosts, std::shared_ptr<ISellBoostTarget>(&facade, [](auto*) {}),
                                                     [this] { return dt; });
    }
    void TearDown() override {
        controller->Dispose();
        // The tween manager is shared between tests, so a tween left running could carry over into
        // the next one and touch objects that are gone.
        engine::TweenManager::Shared().KillAll();
    }
    // Sells the whole trunk at once (no flying pieces) and returns the coins paid.
    int SellAll(int hay) {
        // The wallet keeps its coins between calls, so the payout is measured as a difference.
        const int before = wallet->soft;
        trunk->Fill(hay, EGrass::Green);
        // The trunk is filled before the building becomes active, and the building is left again
        // at the end, so a second call starts with a new arrival.
        buildings->Active.SetValue(EBuilding::Sell);
        // The limit turns a building that stops selling into a failed check instead of an endless
        // loop. The boost is not ticked here, so a sale uses up none of its time.
        for (int i = 0; i < 10000 && trunk->resource.Value() > 0; ++i) controller->Tick();
        // Extra ticks after the trunk is empty leave time for a late payout before the wallet is
        // read.
        for (int i = 0; i < 5; ++i) controller->Tick();
        buildings->Active.SetValue(EBuilding::None);
        return wallet->soft - before;
    }

    // Members are initialised from top to bottom: the scene comes from the pump, the context needs
    // both, and buildings and view take the level and scene declared above them.
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    engine::di::ProjectContext context{&pump.App(), &scene};
    BoostsConfig boosts;
    std::shared_ptr<UnloadBuildingConfig> config = std::make_shared<UnloadBuildingConfig>();
    std::shared_ptr<FeatureFlagsConfig> features = std::make_shared<FeatureFlagsConfig>();
    std::shared_ptr<RemoteConfig> remote = std::make_shared<RemoteConfig>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(level);
    std::shared_ptr<FakeBuildingBase> building = std::make_shared<FakeBuildingBase>(EBuilding::Sell);
    std::shared_ptr<FakeHeroTrunk> trunk = std::make_shared<FakeHeroTrunk>();
    std::shared_ptr<FakeProfileManager> profileManager = std::make_shared<FakeProfileManager>();
    std::shared_ptr<FakeIslandProxy> island = std::make_shared<FakeIslandProxy>();
    std::shared_ptr<FakeUnloadView> view = std::make_shared<FakeUnloadView>(scene);
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<FakeRewardEffect> labels = std::make_shared<FakeRewardEffect>();
    std::shared_ptr<UnloadBuildingController> controller;
    std::unique_ptr<SellBoostController> sell;
    // Read through callbacks, so a test can still change the frame length after SetUp.
    float dt = 0.5f;
};

TEST_F(SellBoost, TheMultiplierIsTheRemoteValueTimesRatePlusOneWhileItRuns) {
    sell->Enable();
    EXPECT_TRUE(sell->IsActive());
    EXPECT_FLOAT_EQ(sell->Remain().Value(), 2.0f);
    EXPECT_FLOAT_EQ(controller->RewardMultiplier(), 3.0f);
    EXPECT_EQ(SellAll(10), 30);
    // Four ticks of 0.5 s bring the remaining time from 2 to 0. Reaching 0 does not end the boost;
    // the tick that finds no time left does.
    for (int i = 0; i < 4; ++i) sell->Tick();  // 2 s gone
    EXPECT_TRUE(sell->IsActive());             // off only on the next tick
    sell->Tick();
    EXPECT_FALSE(sell->IsActive());
    EXPECT_FLOAT_EQ(controller->RewardMultiplier(), 1.5f);
    EXPECT_EQ(SellAll(10), 15);
}

TEST_F(SellBoost, TheLastFrameMayLeaveRemainBelowZeroAndTheBoostEndsOnTheNextTick) {
    dt = 0.75f;
    sell->Enable();
    // 2 - 3 x 0.75 = -0.25: the remaining time is not clamped at 0, so a display of it has to cope
    // with a negative value.
    for (int i = 0; i < 3; ++i) sell->Tick();
    EXPECT_LT(sell->Remain().Value(), 0.0f);
    EXPECT_TRUE(sell->IsActive());
    sell->Tick();
    EXPECT_FALSE(sell->IsActive());
}

TEST_F(SellBoost, WhileOffAnyOtherMultiplierLastsOneFrame) {
    sell->Tick();
    // 1.5 x 4 = 6 lasts until the next boost tick, which sets the factor back to 1 even though the
    // boost is off. Another source of a multiplier would have to set it again after that tick.
    controller->SetRewardMultiplier(4.0f);
    EXPECT_FLOAT_EQ(controller->RewardMultiplier(), 6.0f);
    sell->Tick();
    EXPECT_FLOAT_EQ(controller->RewardMultiplier(), 1.5f);
}

TEST_F(SellBoost, EnablingWhileOnRestartsTheFullTime) {
    sell->Enable();
    sell->Tick();
    sell->Tick();
    // One second is left at this point. Enabling sets the time to 2, not 3, so repeated boosts do
    // not add up.
    sell->Enable();
    EXPECT_FLOAT_EQ(sell->Remain().Value(), 2.0f);
}

}  // namespace
}  // namespace game
