/*
 * Drives the pickup spawner with erased texels and simulated time. Once the remote config is
 * ready, an erase arms a start delay, and a later erase shows a pickup at its own position if the
 * level, the trolley zone and the pool of available boosts allow it. Taking the pickup or letting
 * it time out leads to a respawn delay, and travel resets the cycle. The spawner follows a real
 * BoostsManager, whose boost states decide what is in the pool, so the manager has to be
 * initialized first. The tests set up config and flags, call Make, and then report readiness.
 */
#include "hero/boosts/BoosterSpawner.h"

#include "hero/boosts/BoostsManager.h"
#include "hero/boosts/IBoosterFacade.h"
#include "world/hub/ITrolleyBuilding.h"

#include "engine/core/Random.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/RxFrameDriver.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>
#include <vector>

using namespace game;
using namespace game::testing;

namespace {

// Stands in for the one pickup object and lets a test fire its events by hand. The `shown` log
// grows only when a show request gets through, so it gives the exact order of offers.
class FakeBooster final : public IBoosterFacade {
public:
    EBoost Type() const override { return type; }
    bool IsActive() const override { return active; }
    engine::rx::Observable<IBoosterFacade*> OnInteract() const override { return interact; }
    engine::rx::Observable<engine::rx::Unit> OnBlur() const override { return blur; }
    engine::rx::Observable<EBoost> OnTake() const override { return take; }
    void ShowBooster(const glm::vec3& p, EBoost t) override {
        // A request made while a pickup is on show is dropped and not logged.
        if (active) return;
        position = p;
        type = t;
        active = true;
        shown.push_back(t);
    }
    void Hide() override { active = false; }
    // Only announces the take and leaves `active` as it is. The next pickup can therefore show
    // only if the spawner has called Hide in between.
    void Take() override { take.Execute(type); }

    EBoost type = EBoost::None;
    bool active = false;
    glm::vec3 position{0};
    std::vector<EBoost> shown;
    engine::rx::ReactiveCommand<IBoosterFacade*> interact;
    engine::rx::ReactiveCommand<engine::rx::Unit> blur;
    engine::rx::ReactiveCommand<EBoost> take;
};

// A station whose box is the square [0, 4] x [0, 4].
class FakeStation final : public ITrolleyBuilding {
public:
    engine::rx::Observable<bool> OnHeroInteract() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyLoaded() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyReset() const override { return {}; }
    engine::rx::Observable<bool> OnBought() const override { return {}; }
    void SetActive(bool) override {}
    void SetRewardMultiplier(float) override {}
    void ResetRewardMultiplier() override {}
    void BoughtHandler(bool) override {}
    bool IsPointInsideZone(glm::vec2 p) const override { return IsPointInsideZone(p, 0); }
    // Clamps the point to the box to find its nearest point, then compares squared distances and
    // so needs no root. With d = 2, point (5.9, 2) has nearest point (4, 2) and 3.61 < 4, so it
    // counts as inside; (6, 2) gives 4 < 4, which is false. With d = 0 only points in the box or
    // on its edge count.
    bool IsPointInsideZone(glm::vec2 p, float d) const override {
        const glm::vec2 closest = glm::clamp(p, glm::vec2(0), glm::vec2(4));
        const float sq = glm::dot(p - closest, p - closest);
        return d != 0 ? sq < d * d : sq == 0;
    }
    bool IsInitialized() const override { return initialized; }
    bool initialized = true;
};

// The order matters: the config list is filled from it, and the first pass of pickups is expected
// to follow it.
const std::vector<EBoost> kAll{EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk, EBoost::MaxDamage};

class BoosterSpawnerTest : public ::testing::Test {
protected:
    BoosterSpawnerTest() {
        config.BoostDuration = 100;
        // Equal minimum and maximum take the chance out of the delays: 2 s before the first
        // pickup, 3 s between pickups, and 5 s on show.
        config.StartSpawnMinMaxDelay = {2, 2};
        config.SpawnMinMaxDelay = {3, 3};
        config.SceneLifeDuration = 5;
        config.SpawnDitanceFromForbiddenCollider = 2;
        for (EBoost t : kAll) config.Boosters.push_back(BoostData{t});
        flags.WithBoosterSystem = true;
        flags.WithBoosterTrolleyForbiddenZone = true;
        remote->config->IsMagnetEnabled = false;
        remote->config->BoosteSystemMode = EBoostMode::None;
        profile->profile->LevelNumber.SetValue(1);
    }

    // Kept apart from the constructor so that a test can change config, flags, level or station
    // before the two objects are built.
    void Make() {
        boosts = std::make_shared<BoostsManager>(BoostsManager::Deps{upgrade, flags, level, remote->config, remote,
                                                                     config, nullptr, nullptr, [] { return 0.0f; }});
        // The spawner reads the manager's states: the manager initializes first.
        boosts->Initialize();
        // The factory returns the same fake for every position, and the scheduler pointer has an
        // empty deleter because `rx` owns the scheduler. The fixed seed makes the random picks
        // repeatable.
        spawner = std::make_unique<BoosterSpawner>(
            BoosterSpawner::Deps{island, [this](const glm::vec3&) { return &booster; }, config, profile, boosts, flags,
                                 level, remote->config, remote,
                                 std::shared_ptr<engine::rx::FrameScheduler>(&rx.Scheduler(), [](auto*) {}), &random});
        spawner->Initialize();
        spawner->OnDespawn().Subscribe([this](EBoost t) { despawned.push_back(t); }).AddTo(subs);
    }
    // The default point lies far outside the station's box, even with the 2 unit margin added.
    void Erase(glm::vec2 p = {10, 10}) { island->erasedOne.OnNext(ErasedTexel{p, EGrass::Green}); }
    // Erase once to arm the start delay, wait it out, erase again.
    void ArmAndSpawn(glm::vec2 p = {10, 10}) {
        Erase(p);
        // The extra 0.1 s puts the end of the 2 s delay clearly in the past; the waits of 3.1 s do
        // the same for the respawn delay.
        pump.PumpSeconds(2.1);
        Erase(p);
    }
    void Wait(double seconds) { pump.PumpSeconds(seconds, 0.1); }

    BoostsConfig config;
    FeatureFlagsConfig flags;
    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    engine::Random random{7};
    std::shared_ptr<FakeGcUpgrade> upgrade = std::make_shared<FakeGcUpgrade>();
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::shared_ptr<FakeIslandProxy> island = std::make_shared<FakeIslandProxy>();
    std::shared_ptr<FakeProfileManager> profile = std::make_shared<FakeProfileManager>();
    std::shared_ptr<BoostsManager> boosts;
    std::unique_ptr<BoosterSpawner> spawner;
    FakeBooster booster;
    std::vector<EBoost> despawned;
    // Declared last and so destroyed first, while the vector its handler writes to still exists.
    engine::rx::CompositeDisposable subs;
};

struct ModeCase {
    EBoostMode mode;
    int level;
    bool spawns;
};

class BoosterModeTest : public BoosterSpawnerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BoosterModeTest, TheRemoteModeDecidesFromWhichLevelPickupsShow) {
    // The mode and level are in place before the spawner exists, and readiness comes after Make,
    // which is the order in which the spawner expects them.
    remote->config->BoosteSystemMode = GetParam().mode;
    profile->profile->LevelNumber.SetValue(GetParam().level);
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    ArmAndSpawn();
    EXPECT_EQ(booster.active, GetParam().spawns);
}

// Disabled is tried at level 5 too, to show that no progress unlocks it, while FromSecondLevel
// changes between 1 and 2. The level is part of the name because a mode can occur twice and test
// names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Modes, BoosterModeTest,
    ::testing::Values(ModeCase{EBoostMode::None, 1, true}, ModeCase{EBoostMode::Disabled, 1, false},
                      ModeCase{EBoostMode::Disabled, 5, false}, ModeCase{EBoostMode::FromSecondLevel, 1, false},
                      ModeCase{EBoostMode::FromSecondLevel, 2, true}),
    [](const auto& info) { return engine::EnumName(info.param.mode) + "_Level" + std::to_string(info.param.level); });

TEST_F(BoosterSpawnerTest, NothingShowsUntilTheRemoteConfigDelivers) {
    remote->config->BoosteSystemMode = EBoostMode::Disabled;  // the record's default
    Make();
    ArmAndSpawn();
    EXPECT_FALSE(booster.active);
    // The largest int works as "no level is high enough", so an ordinary level comparison keeps
    // pickups away.
    EXPECT_EQ(spawner->SpawnFromLevel(), std::numeric_limits<int>::max());
}

TEST_F(BoosterSpawnerTest, TheFirstEraseOnlyArmsTheStartDelay) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    Erase();
    EXPECT_FALSE(booster.active);
    Wait(1.5);
    // An erase during the delay must neither spawn nor start the delay again. The delay armed at 0
    // s ends at 2 s, and the erase at 2.1 s succeeds; a restart at 1.5 s would have pushed the end
    // to 3.5 s.
    Erase();
    EXPECT_FALSE(booster.active);
    Wait(0.6);
    Erase({7, 8});
    ASSERT_TRUE(booster.active);
    // The erased point is two-dimensional: its second coordinate becomes world z, and y is 0.
    EXPECT_EQ(booster.position, glm::vec3(7, 0, 8));
}

TEST_F(BoosterSpawnerTest, TheFirstPassFollowsTheListThenSavesAndGoesRandomWithoutRepeats) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    Erase();
    Wait(2.1);
    // Each round shows one pickup, takes it and waits out the 3 s respawn delay, so the next erase
    // may spawn at once.
    for (size_t i = 0; i < kAll.size(); ++i) {
        Erase();
        ASSERT_TRUE(booster.active) << i;
        booster.Take();
        Wait(3.1);
    }
    EXPECT_EQ(booster.shown, kAll);
    EXPECT_TRUE(profile->profile->Tutorial->IsFirstBoostersSpawned);
    // The profile save is requested once for the whole pass and not once per pickup.
    EXPECT_EQ(profile->throttled, 1);
    for (int i = 0; i < 30; ++i) {
        Erase();
        ASSERT_TRUE(booster.active);
        booster.Take();
        Wait(3.1);
    }
    std::set<EBoost> seen;
    // Starts at index 5, which compares the second random pick with the first. The step from the
    // last listed pickup (index 3) to the first random one (index 4) is not checked.
    for (size_t i = kAll.size() + 1; i < booster.shown.size(); ++i) {
        EXPECT_NE(booster.shown[i], booster.shown[i - 1]) << i;
        seen.insert(booster.shown[i]);
    }
    // Two types taking turns would pass the no-repeat check, so the picks must also cover at least
    // three of the four types.
    EXPECT_GE(seen.size(), 3u);
}

TEST_F(BoosterSpawnerTest, NoPickupInsideOrNearTheTrolleyZone) {
    FakeStation station;
    island->trolley = &station;
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    // The start delay is over by the second erase, so only the zone can be holding the pickup
    // back. A refused erase does not arm a new delay, which is why the later one at (6, 2) spawns
    // straight away.
    ArmAndSpawn({2, 2});
    EXPECT_FALSE(booster.active);
    Erase({5.9f, 2});  // 1.9 outside the box
    EXPECT_FALSE(booster.active);
    Erase({6.0f, 2});  // exactly 2 outside: allowed
    EXPECT_TRUE(booster.active);
}

TEST_F(BoosterSpawnerTest, WithoutTheForbiddenZoneSwitchTheStationForbidsNothing) {
    flags.WithBoosterTrolleyForbiddenZone = false;
    FakeStation station;
    island->trolley = &station;
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    // The same point inside the box that is refused when the switch is on.
    ArmAndSpawn({2, 2});
    EXPECT_TRUE(booster.active);
}

TEST_F(BoosterSpawnerTest, TravelDropsARespawnDelayStillRunning) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    ArmAndSpawn();
    booster.Take();  // a 3 s respawn delay starts
    Wait(1);
    // The respawn delay is due at 3 s and travel comes at 1 s. The erase at 3.5 s then acts as the
    // first one on a new island, and a pickup needs another 2 s and one more erase.
    level->travel.Execute(2);
    Wait(2.5);  // past the dropped delay
    Erase();    // only arms the new island's start delay
    EXPECT_FALSE(booster.active);
    Wait(2.1);
    Erase();
    EXPECT_TRUE(booster.active);
}

TEST_F(BoosterSpawnerTest, AStationNotYetStartedForbidsNothing) {
    FakeStation station;
    // The point lies inside the box, but a station that is not initialized yet is left out of the
    // zone check.
    station.initialized = false;
    island->trolley = &station;
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    ArmAndSpawn({2, 2});
    EXPECT_TRUE(booster.active);
}

TEST_F(BoosterSpawnerTest, StandingInThePickupKeepsItAndLeavingRestartsTheFullCountdown) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    ArmAndSpawn();
    Wait(4);
    // Contact at 4 s stops the 5 s countdown, so the pickup survives the 10 s that follow.
    booster.interact.Execute(&booster);
    Wait(10);
    EXPECT_TRUE(booster.active);
    // Leaving starts a full 5 s again: still there after 4.5 s, gone after 5.2 s. Had the
    // countdown gone on with its last second, the check at 4.5 s would fail.
    booster.blur.Execute();
    Wait(4.5);
    EXPECT_TRUE(booster.active);
    Wait(0.7);
    EXPECT_FALSE(booster.active);
    EXPECT_EQ(despawned, (std::vector<EBoost>{EBoost::GatherArea}));
}

TEST_F(BoosterSpawnerTest, LeavingATakenPickupStartsNoCountdown) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    ArmAndSpawn();
    booster.interact.Execute(&booster);
    booster.Take();
    booster.blur.Execute();
    Wait(10);
    // The single entry comes from the take. A countdown started by leaving would add a second one
    // within the 10 s wait.
    EXPECT_EQ(despawned.size(), 1u);
}

TEST_F(BoosterSpawnerTest, AnActiveBoostIsNotOfferedUntilEveryBoostIsActive) {
    // Marks the ordered first pass as done, so the spawner draws from the pool from the start.
    profile->profile->Tutorial->IsFirstBoostersSpawned = true;
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    boosts->ApplyBoost(EBoost::BladeSize, false);
    EXPECT_EQ(spawner->Available(), (std::vector<EBoost>{EBoost::GatherArea, EBoost::EndlessTrunk, EBoost::MaxDamage}));
    // A boost that ends goes to the back of the pool, which is why BladeSize is now last and not
    // in its place in the config list.
    boosts->CanselBoost(EBoost::BladeSize);
    EXPECT_EQ(spawner->Available(),
              (std::vector<EBoost>{EBoost::GatherArea, EBoost::EndlessTrunk, EBoost::MaxDamage, EBoost::BladeSize}));
    // An inactive type already in the pool stays there when its state is reported again.
    boosts->CanselBoost(EBoost::BladeSize);
    EXPECT_EQ(spawner->Available().size(), 4u);

    // Each applied boost leaves the pool, so with all four active it is empty. The spawner must
    // then refill it or pickups would stop until some boost ended.
    for (EBoost t : kAll) boosts->ApplyBoost(t, false);
    EXPECT_TRUE(spawner->Available().empty());
    ArmAndSpawn();  // every boost runs: the refill offers them all again
    EXPECT_TRUE(booster.active);
}

TEST_F(BoosterSpawnerTest, TheEndlessMagnetIsNeverOfferedAfterARefill) {
    remote->config->IsMagnetEnabled = true;
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    // The end of level loading is the moment when the manager applies the endless magnet.
    level->loadingComplete.Execute();
    Erase();
    Wait(2.1);
    // Eight pickups are more than the three types left beside the magnet, so the run reaches the
    // refilled pool.
    for (int i = 0; i < 8; ++i) {
        Erase();
        ASSERT_TRUE(booster.active);
        booster.Take();
        Wait(3.1);
    }
    for (EBoost t : booster.shown) EXPECT_NE(t, EBoost::GatherArea);
}

TEST_F(BoosterSpawnerTest, ARefillWithNothingToOfferSpawnsNothingAndTheNextEraseTriesAgain) {
    remote->config->IsMagnetEnabled = true;
    config.Boosters = {BoostData{EBoost::GatherArea}};
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    level->loadingComplete.Execute();
    ArmAndSpawn();
    EXPECT_FALSE(booster.active);
    // The magnet has to be switched off first, as the manager ignores a cancel of an endless
    // boost. After the cancel the type is free again, and the next erase spawns it with no new
    // delay.
    remote->config->IsMagnetEnabled = false;
    boosts->CanselBoost(EBoost::GatherArea);
    Erase();
    EXPECT_TRUE(booster.active);
    EXPECT_EQ(booster.type, EBoost::GatherArea);
}

TEST_F(BoosterSpawnerTest, TravelHidesAShownPickupWithoutDespawn) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    ArmAndSpawn();
    ASSERT_TRUE(booster.active);
    // Travel removes the pickup without reporting a despawn, so listeners do not take it for one
    // that was used or timed out.
    level->travel.Execute(2);
    EXPECT_FALSE(booster.active);
    EXPECT_TRUE(despawned.empty());
    Wait(10);  // the life countdown was dropped
    EXPECT_TRUE(despawned.empty());
}

TEST_F(BoosterSpawnerTest, AStartDelayStillRunningAtTravelEndsTheDelayOnTheNewIsland) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    Erase();
    Wait(1);
    // Unlike a respawn delay, a start delay is not dropped by travel. Armed at 0 s, it still ends
    // at 2 s, which is before the erase at 2.1 s.
    level->travel.Execute(2);
    Wait(1.1);  // the first island's start delay fires here
    Erase();    // arms a new delay, yet spawns at once
    EXPECT_TRUE(booster.active);
}

TEST_F(BoosterSpawnerTest, RepeatedReadinessReportsSubscribeOnce) {
    Make();
    // A timeout counts as readiness just as a delivered config does, so the spawner is told twice.
    // With a second set of subscriptions, the cancel below would put BladeSize into the pool
    // twice.
    remote->ready.SetValue(ERemoteConfigState::TimeOut);
    remote->ready.SetValue(ERemoteConfigState::Received);
    boosts->ApplyBoost(EBoost::BladeSize, false);
    boosts->CanselBoost(EBoost::BladeSize);
    EXPECT_EQ(std::count(spawner->Available().begin(), spawner->Available().end(), EBoost::BladeSize), 1);
    EXPECT_EQ(spawner->Available().size(), 4u);
}

TEST_F(BoosterSpawnerTest, AnEmptyBoosterListLeavesTheSpawnerInert) {
    config.Boosters.clear();
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    ArmAndSpawn();
    // With nothing to offer, no pickup object is even requested, and the erases pass without
    // effect.
    EXPECT_EQ(spawner->Booster(), nullptr);
}

}  // namespace
