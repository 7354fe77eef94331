/*
 * Drives UnloadBuildingController through sales of trunk hay, with fakes for the view, wallet,
 * trunk and saves. A visit starts when the active building becomes Sell; ticks then take hay from
 * the trunk, and a piece either jumps through the view and pays on landing or pays without a
 * flight. Tests set up config and flags, call Make, enter, tick, and compare the wallet with what
 * left the trunk. Since the fake view holds jumps until LandAll, a test can stop with hay in the
 * air, then leave, quit or destroy the controller.
 */
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/ProjectContext.h"
#include "engine/serial/Assets.h"
#include "engine/tween/TweenManager.h"
#include "farm/buildings/Buildings.h"
#include "farm/unload/UnloadBuildingController.h"
#include "services/RemoteConfig.h"
#include "tests/support/FramePump.h"
#include "tests/support/SourceTree.h"
#include "tests/support/fakes/FakeBuildingBase.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakePropBlocks.h"
#include "tests/support/fakes/FakeRewardEffect.h"
#include "tests/support/fakes/FakeUnloadView.h"
#include "world/gen/IslandData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using testing::FakeBuildingBase;
using testing::FakeGameController;
using testing::FakeGcLevel;
using testing::FakeHeroTrunk;
using testing::FakeIslandProxy;
using testing::FakeProfileManager;
using testing::FakePropBlocks;
using testing::FakeRewardEffect;
using testing::FakeUnloadView;

// Binds the pool with a factory that makes a bare scene object carrying Hay, so a sale can spawn
// pieces without a prefab.
struct HayPoolInstaller : engine::di::Installer {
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

class UnloadBuilding : public ::testing::Test {
protected:
    void SetUp() override {
        // The installer has to be added before Build, since Make resolves Hay::Pool from the built
        // container.
        context.AddInstaller<HayPoolInstaller>();
        context.Build();
        // The rate runs from 2 to 20 hay per second as the trunk goes from 10 to 100 hay. With
        // Green worth 1, the wallet total in most tests equals the number of hay paid for.
        config->HayConsumptionRate = {2, 20};
        config->HayConsumptionRateHeight = {10, 100};
        config->CoinsAmounts = {1000};
        config->MaxHayAnimationInSecond = 25;
        config->HayCountInFarmHay = 10;
        config->ShowBillboardDelay = 0;
        features->WithFarmerSystem = true;
        island->SetValue(EGrass::Green, 1.0f);
        profile->Buildings[EBuilding::Sell] = std::make_shared<BuildingProfile>(false);
    }
    void TearDown() override {
        // Tests that reset the controller leave it null here, and the quitting test has already
        // disposed of it, so Dispose must stand a second call.
        if (controller) controller->Dispose();
        // The tween manager is shared by the whole process, so tweens left running would carry
        // over into the next test.
        engine::TweenManager::Shared().KillAll();
    }

    // Call this after setting config, flags, locks and the remote multiplier. The trunk may be
    // filled before or after, but before Enter, because the visit's rate is taken from the trunk
    // at that moment.
    UnloadBuildingController& Make() {
        controller = std::make_shared<UnloadBuildingController>(UnloadBuildingController::Collaborators{
            building, config, trunk, buildings, profileManager, island, context.GetContainer().Resolve<Hay::Pool>(),
            std::make_shared<FakePropBlocks>(), view, wallet, labels, profile, features, remote, level,
            [this] { return dt; }});
        buildings->Initialize();
        controller->Initialize();
        return *controller;
    }
    void Enter() { buildings->Active.SetValue(EBuilding::Sell); }
    void Leave() { buildings->Active.SetValue(EBuilding::None); }
    // Frames until the trunk is empty (or the limit); returns the frames run.
    int RunUntilEmpty(int maxFrames = 10000) {
        // The limit keeps a controller that stops selling from hanging the test; callers then fail
        // on their own expectations.
        int frames = 0;
        while (trunk->resource.Value() > 0 && frames < maxFrames) {
            controller->Tick();
            ++frames;
        }
        return frames;
    }

    // Declaration order matters: the scene comes from the pump, the context and view use the
    // scene, and Buildings takes the level. Members are destroyed in reverse, so the controller
    // goes before what it was given.
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    engine::di::ProjectContext context{&pump.App(), &scene};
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
    float dt = 1.0f / 60.0f;
};

TEST_F(UnloadBuilding, RateIsSetByTheTrunkAtTheStartOfTheVisit) {
    struct Case {
        int trunk;
        float perSecond;
    };
    Make();
    // Below 10 and above 100 hay the rate is clamped. Between them it is linear: 55 is halfway, so
    // 2 + (55 - 10) / 90 * 18 = 11 per second, a delay of 1/11 second.
    for (Case c : {Case{5, 2}, Case{10, 2}, Case{55, 11}, Case{100, 20}, Case{150, 20}}) {
        // Hay left from the previous case would add to the fill and shift the rate.
        trunk->trunk.clear();
        trunk->Fill(c.trunk, EGrass::Green);
        Enter();
        EXPECT_NEAR(controller->HayUnloadDelay(), 1.0f / c.perSecond, 1e-5) << c.trunk << " hay";
        // Selling a little does not change the visit's rate.
        for (int i = 0; i < 20; ++i) controller->Tick();
        EXPECT_NEAR(controller->HayUnloadDelay(), 1.0f / c.perSecond, 1e-5) << c.trunk << " hay";
        Leave();
    }
}

TEST_F(UnloadBuilding, AtTwentyPerSecondEveryHayFlies) {
    trunk->Fill(100, EGrass::Green);
    Make();
    Enter();
    // Sixty frames of 1/60 second make one second. The tolerance of one hay allows for rounding in
    // the summed frame times.
    for (int i = 0; i < 60; ++i) controller->Tick();
    int sold = 100 - trunk->resource.Value();
    EXPECT_NEAR(sold, 20, 1);
    EXPECT_EQ(static_cast<int>(view->jumps.size()), sold);
}

TEST_F(UnloadBuilding, AtOneEightyPerSecondOneOfTheThreeHayOfAFrameFlies) {
    config->HayConsumptionRate = {180, 180};
    trunk->Fill(90, EGrass::Green);
    Make();
    Enter();
    // Ten frames at 180 per second sell 180 * 10 / 60 = 30 hay, three a frame. About ten of them
    // jump; the others leave the trunk without a flight.
    for (int i = 0; i < 10; ++i) controller->Tick();
    EXPECT_NEAR(90 - trunk->resource.Value(), 30, 1);
    EXPECT_NEAR(static_cast<int>(view->jumps.size()), 10, 1);
}

TEST_F(UnloadBuilding, WithOneAnimationASecondAtMostOneHayFliesPerSecond) {
    config->MaxHayAnimationInSecond = 1;
    trunk->Fill(100, EGrass::Green);
    Make();
    Enter();
    for (int i = 0; i < 120; ++i) controller->Tick();  // two seconds
    EXPECT_LE(view->jumps.size(), 2u);
    EXPECT_GE(view->jumps.size(), 1u);
}

TEST_F(UnloadBuilding, AZeroAnimationLimitFliesNothingAndStillPays) {
    config->MaxHayAnimationInSecond = 0;
    trunk->Fill(10, EGrass::Green);
    Make();
    Enter();
    RunUntilEmpty();
    EXPECT_TRUE(view->jumps.empty());
    EXPECT_EQ(wallet->soft, 10);
}

TEST_F(UnloadBuilding, MultiplierScalesWhatLandedHayAdds) {
    remote->UnloadRewardMultiplier = 1.5f;
    trunk->Fill(40, EGrass::Green);
    Make();
    Enter();
    while (view->jumps.size() < 2) controller->Tick();
    // Both hay taken so far are in the air, so nothing has been paid yet and the sum below comes
    // from the landings alone.
    ASSERT_EQ(40 - trunk->resource.Value(), 2);
    view->LandAll();
    // Two Green at 1 coin times the remote 1.5 give 3. A multiplier set at run time stacks on the
    // remote one, 2 * 1.5 = 3, and a reset falls back to the remote 1.5 rather than to 1.
    EXPECT_FLOAT_EQ(controller->Accumulated(), 3.0f);
    controller->SetRewardMultiplier(2.0f);
    EXPECT_FLOAT_EQ(controller->RewardMultiplier(), 3.0f);
    controller->ResetRewardMultiplier();
    EXPECT_FLOAT_EQ(controller->RewardMultiplier(), 1.5f);
}

TEST_F(UnloadBuilding, EmptyingTheTrunkEndsOnceAndCreditsEveryWholeCoin) {
    config->ShowBillboardDelay = 100;  // the label delay must not hold the final credit
    config->MaxHayAnimationInSecond = 0;
    trunk->Fill(12, EGrass::Green);
    Make();
    int ends = 0;
    // Held in a local so that the subscription lasts for the whole test.
    auto subscription = controller->OnUploadEnd().Subscribe([&] { ++ends; });
    Enter();
    RunUntilEmpty();
    // Further ticks with an empty trunk would expose an end event or a credit that repeats.
    for (int i = 0; i < 30; ++i) controller->Tick();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(wallet->soft, 12);
    EXPECT_EQ(labels->labels.size(), 1u);
    EXPECT_FALSE(controller->IsUnloading());
}

TEST_F(UnloadBuilding, FlyingHayStillPaysAfterTheTrunkEmpties) {
    trunk->Fill(6, EGrass::Green);
    Make();
    Enter();
    RunUntilEmpty();
    ASSERT_FALSE(view->jumps.empty());
    int flying = static_cast<int>(view->jumps.size());
    // Hay that did not fly is already paid when the trunk empties; the flying remainder is owed
    // until it lands.
    EXPECT_EQ(wallet->soft, 6 - flying);
    view->LandAll();
    EXPECT_EQ(wallet->soft, 6);
    EXPECT_GE(profileManager->throttled, 1);
}

// A sold piece is a pooled hay: once it lands it is back in the pool, ready for the next one.
TEST_F(UnloadBuilding, LandedHayGoesBackToThePool) {
    trunk->Fill(6, EGrass::Green);
    Make();
    Enter();
    RunUntilEmpty();
    // Resolving again yields the same pool the controller was given, so its active count covers
    // the pieces in flight.
    auto pool = context.GetContainer().Resolve<Hay::Pool>();
    ASSERT_FALSE(view->jumps.empty());
    EXPECT_EQ(pool->NumActive(), view->jumps.size());
    view->LandAll();
    EXPECT_EQ(pool->NumActive(), 0u);
}

TEST_F(UnloadBuilding, LeavingMidVisitStopsSavesKeepsTheRestAndPaysWhatWasTaken) {
    config->MaxHayAnimationInSecond = 0;
    trunk->Fill(100, EGrass::Green);
    Make();
    Enter();
    for (int i = 0; i < 30; ++i) controller->Tick();  // half a second at 20 per second
    int sold = 100 - trunk->resource.Value();
    ASSERT_GT(sold, 0);
    // Selling may already have asked for saves, so the count is compared with its value just
    // before leaving.
    int savesBefore = profileManager->throttled;
    Leave();
    EXPECT_FALSE(controller->IsUnloading());
    EXPECT_EQ(profileManager->throttled, savesBefore + 1);
    // With flights turned off nothing is in the air, so leaving has to credit every hay taken,
    // including coins not yet paid out.
    EXPECT_EQ(wallet->soft, sold);
    for (int i = 0; i < 30; ++i) controller->Tick();
    EXPECT_EQ(100 - trunk->resource.Value(), sold);
}

TEST_F(UnloadBuilding, EachHayPaysItsOwnTypeOnTheCurrentIsland) {
    config->MaxHayAnimationInSecond = 0;  // none fly: the type must still be its own
    island->SetValue(EGrass::Green, 1.0f);
    island->SetValue(EGrass::Yellow, 10.0f);
    trunk->Fill(2, EGrass::Green);
    trunk->Fill(1, EGrass::Yellow);
    Make();
    Enter();
    RunUntilEmpty();
    // Two Green at 1 plus one Yellow at 10.
    EXPECT_EQ(wallet->soft, 12);

    // A later island's values replace the earlier ones.
    Leave();
    island->SetValue(EGrass::Green, 5.0f);
    // Loading completion is the signal to take up the new island's values. Two Green at 5 then add
    // 10, for 22.
    level->loadingComplete.Execute();
    trunk->Fill(2, EGrass::Green);
    Enter();
    RunUntilEmpty();
    EXPECT_EQ(wallet->soft, 22);
}

TEST_F(UnloadBuilding, HayCarriedToAnIslandWithoutItsGrassIsPaidAtTheValueWhereItWasCut) {
    engine::Assets assets;
    assets.SetRoot(mowland::testing::SourceTree() / "assets");
    engine::RecordErrors errors;
    IslandData island2, island3;
    ASSERT_TRUE(LoadIslandData(2, island2, errors, assets)) << errors.Joined();
    ASSERT_TRUE(LoadIslandData(3, island3, errors, assets)) << errors.Joined();
    auto value = [](const LevelGenConfig& level, EGrass type) {
        for (const auto& g : level.Grass)
            if (g.Color == type) return g.HayValue;
        // Marks a type the level does not list; the assertions below rely on it to show that Green
        // is missing from the third island.
        return -1.0f;
    };
    // These assertions pin the asset values the totals below depend on, so a change to the island
    // files fails here first.
    ASSERT_FLOAT_EQ(value(island2.Level, EGrass::Green), 1.0f);
    ASSERT_EQ(value(island3.Level, EGrass::Green), -1.0f) << "the third island has no Green";
    ASSERT_FLOAT_EQ(value(island3.Level, EGrass::Yellow), 1.5f);

    config->MaxHayAnimationInSecond = 0;
    island->level = island2.Level;
    Make();
    trunk->Fill(10, EGrass::Green);
    // The order is the point of the test: travel is announced while the second island's level is
    // still in place, so its values can be kept, and only then does the level change and loading
    // complete.
    level->travel.Execute(3);
    island->level = island3.Level;
    level->loadingComplete.Execute();
    Enter();
    RunUntilEmpty();
    EXPECT_EQ(wallet->soft, 10);  // ten Green at the second island's 1 coin

    // The island being played still sets the value of its own types.
    Leave();
    trunk->Fill(2, EGrass::Yellow);
    Enter();
    RunUntilEmpty();
    // Two Yellow at the third island's 1.5 add 3 to the 10.
    EXPECT_EQ(wallet->soft, 13);
}

TEST_F(UnloadBuilding, WithoutTheFarmerSystemASaleStillPaysButCountsNoCrude) {
    features->WithFarmerSystem = false;
    config->MaxHayAnimationInSecond = 0;
    trunk->Fill(5, EGrass::Green);
    Make();
    Enter();
    RunUntilEmpty();
    EXPECT_EQ(wallet->soft, 5);
    EXPECT_EQ(profile->Buildings[EBuilding::Sell]->CrudeAmount.Value(), 0);
    EXPECT_FALSE(controller->IsHayloftUnlocked());
}

TEST_F(UnloadBuilding, UnlockedHayloftCountsCrudeAndTheCounterShowsWholeItems) {
    config->MaxHayAnimationInSecond = 0;
    trunk->Fill(31, EGrass::Green);
    Make();
    // The counter is shown by initialisation alone, before any visit.
    EXPECT_TRUE(view->counterActive);
    Enter();
    RunUntilEmpty();
    EXPECT_EQ(profile->Buildings[EBuilding::Sell]->CrudeAmount.Value(), 31);
    // Ten hay make one item, so 31 crude show as 3 and the odd one is not rounded up.
    EXPECT_EQ(view->counter, 3);
}

TEST_F(UnloadBuilding, ALockedHayloftHidesTheCounterAndCountsNoCrude) {
    wallet->locked[EBuilding::Hayloft] = true;
    config->MaxHayAnimationInSecond = 0;
    trunk->Fill(5, EGrass::Green);
    Make();
    EXPECT_FALSE(view->counterActive);
    Enter();
    RunUntilEmpty();
    EXPECT_EQ(profile->Buildings[EBuilding::Sell]->CrudeAmount.Value(), 0);
}

TEST_F(UnloadBuilding, SpawnedHaysNeverGoBelowZero) {
    config->MaxHayAnimationInSecond = 0;
    // Fewer spawned than sold: five sales against a count of 2 must stop at 0, not reach -3.
    profile->SpawnedHays[EGrass::Green] = 2;
    trunk->Fill(5, EGrass::Green);
    Make();
    Enter();
    RunUntilEmpty();
    EXPECT_EQ(profile->SpawnedHays[EGrass::Green], 0);
}

TEST_F(UnloadBuilding, QuittingCreditsHayInTheAirAndCoinsOwed) {
    trunk->Fill(4, EGrass::Green);
    Make();
    Enter();
    RunUntilEmpty();
    int flying = static_cast<int>(view->jumps.size());
    ASSERT_GT(flying, 0);
    long long before = wallet->soft;
    // Disposing pays for the jumps still in the air at once and forces a save, so their later
    // landings must not pay again: the total stays at 4.
    controller->Dispose();
    EXPECT_EQ(wallet->soft, before + flying);
    EXPECT_EQ(profileManager->forced, 1);
    // A landing after the building is gone changes nothing.
    view->LandAll();
    EXPECT_EQ(wallet->soft, 4);
}

TEST_F(UnloadBuilding, HayLandingAfterTheControllerIsDestroyedIsIgnored) {
    trunk->Fill(4, EGrass::Green);
    Make();
    Enter();
    RunUntilEmpty();
    ASSERT_GT(view->jumps.size(), 0u);
    const long long before = wallet->soft;
    // Dropped without Dispose, so the flying hay is not credited. The landing callbacks outlive
    // the controller and must do nothing when they run.
    controller.reset();
    view->LandAll();
    EXPECT_EQ(wallet->soft, before);
}

TEST_F(UnloadBuilding, AZeroRateSellsNothing) {
    config->HayConsumptionRate = {0, 0};
    trunk->Fill(5, EGrass::Green);
    Make();
    Enter();
    // Two seconds of frames are ticked directly, since RunUntilEmpty would go on to its frame
    // limit with a trunk that never empties.
    for (int i = 0; i < 120; ++i) controller->Tick();
    EXPECT_EQ(trunk->resource.Value(), 5);
}

}  // namespace
}  // namespace game
