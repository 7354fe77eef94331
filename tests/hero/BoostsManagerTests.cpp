/*
 * Tests the manager that applies, times and ends boosts. ApplyBoost sets the values on the hero,
 * trunk and upgrade fakes and restarts the shared countdown; Tick lowers the timers by the
 * supplied frame time, and a boost that runs out is cancelled and its values are restored. The
 * fakes log what reached them, and the fixture logs the apply, cancel and recharge events. The
 * endless magnet stands outside this cycle: it comes with level loading and outlasts ticks,
 * cancels and travel. Tests change the config first and then call Make, because Initialize reads
 * it.
 */
#include "hero/boosts/BoostsManager.h"

#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeHeroBoosts.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"

#include "engine/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace game;
using namespace game::testing;

namespace {

// Wraps the plain trunk fake and adds a record of the infinite state and of the refreshes, which
// the manager drives when the endless trunk starts and ends.
class CountingTrunk final : public IHeroTrunk {
public:
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override { return trunk.Resource(); }
    glm::vec3 HayUnloadPos() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override { return trunk.OnUnloadHay(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override { return trunk.IsStruggle(); }
    void AddHays(int, bool) override {}
    Hay* UnloadHay(EGrass& type) override { return trunk.UnloadHay(type); }
    void SetInfiniteTrunkState(bool state) override { infinite = state; }
    void RefreshResource() override {
        ++refreshes;
        // Sends the current value again although it has not changed, so that listeners redraw
        // while the amount of hay stays the same.
        trunk.resource.SetValueAndForceNotify(trunk.resource.Value());
    }
    glm::vec3 MoneyBillboardsSpawnPos() const override { return {}; }
    glm::vec3 MoneyBillboardsSpawnOffset() const override { return {}; }
    FakeHeroTrunk trunk;
    bool infinite = false;
    int refreshes = 0;
};

class BoostsManagerTest : public ::testing::Test {
protected:
    BoostsManagerTest() {
        config.BoostDuration = 10;
        config.DefaultRadius = 1;
        config.BoostRadius = 4;
        // The horizontal factor applies to x and z and the vertical one to y, so BladeSize gives
        // (2, 1.5, 2). MaxDamage stretches only y, giving (1, 3, 1).
        config.SawScaleHorizontalMultiplier = 2;
        config.SawScaleVerticalMultiplier = 1.5f;
        config.SawScaleMaxDamageMultiplier = 3;
        for (EBoost t : {EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk, EBoost::MaxDamage})
            config.Boosters.push_back(BoostData{t});
        flags.WithBoosterSystem = true;
        remote->config->IsMagnetEnabled = false;
    }

    // Builds the manager from the fixture's current settings. The clock lambda reads `dt` at each
    // call, so a Tick advances the boosts by 0.5 s. The logs are connected after Initialize, and
    // so they hold only what the test itself causes.
    BoostsManager& Make() {
        BoostsManager::Deps d{upgrade, flags, level, remote->config,       remote,
                              config,  hero,  trunk, [this] { return dt; }};
        manager = std::make_unique<BoostsManager>(std::move(d));
        manager->Initialize();
        manager->OnBoostApply().Subscribe([this](EBoost t) { applied.push_back(t); }).AddTo(subs);
        manager->OnBoostCansel().Subscribe([this](EBoost t) { cancelled.push_back(t); }).AddTo(subs);
        manager->OnBoostRecharge().Subscribe([this] { ++recharges; }).AddTo(subs);
        return *manager;
    }
    // Runs ticks of dt until `seconds` went by.
    void Run(float seconds) {
        // The small margin keeps rounding in the sum from adding a tick: Run(7) makes 14 ticks of
        // 0.5 s and Run(9.5f) makes 19.
        for (float t = 0; t < seconds - 1e-4f; t += dt) manager->Tick();
    }
    float Timer(EBoost t) { return manager->Timers().at(t).Value(); }
    bool Active(EBoost t) { return manager->States().at(t).Value(); }

    BoostsConfig config;
    FeatureFlagsConfig flags;
    std::shared_ptr<FakeGcUpgrade> upgrade = std::make_shared<FakeGcUpgrade>();
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::shared_ptr<FakeHeroBoosts> hero = std::make_shared<FakeHeroBoosts>();
    std::shared_ptr<CountingTrunk> trunk = std::make_shared<CountingTrunk>();
    float dt = 0.5f;
    std::unique_ptr<BoostsManager> manager;
    engine::rx::CompositeDisposable subs;
    std::vector<EBoost> applied, cancelled;
    int recharges = 0;
};

TEST_F(BoostsManagerTest, ASecondBoostRestartsBothAndTheyEndInTheSameTick) {
    auto& m = Make();
    m.ApplyBoost(EBoost::GatherArea, false);
    EXPECT_EQ(recharges, 0);  // none was running
    Run(7);
    EXPECT_FLOAT_EQ(Timer(EBoost::GatherArea), 3);
    // A new boost lifts the running one back to the full 10 s as well, and this shared restart is
    // what the recharge event reports. From then on both timers run level.
    m.ApplyBoost(EBoost::BladeSize, false);
    EXPECT_EQ(recharges, 1);
    EXPECT_FLOAT_EQ(Timer(EBoost::GatherArea), 10);
    EXPECT_FLOAT_EQ(Timer(EBoost::BladeSize), 10);
    Run(9.5f);
    EXPECT_TRUE(Active(EBoost::GatherArea));
    EXPECT_TRUE(Active(EBoost::BladeSize));
    // 19 ticks have used 9.5 s, so this one takes both timers to zero, and both boosts must end in
    // it.
    m.Tick();
    EXPECT_FALSE(Active(EBoost::GatherArea));
    EXPECT_FALSE(Active(EBoost::BladeSize));
    EXPECT_EQ(cancelled, (std::vector<EBoost>{EBoost::GatherArea, EBoost::BladeSize}));
    EXPECT_FLOAT_EQ(Timer(EBoost::GatherArea), 10);  // reset for the next run
    EXPECT_FLOAT_EQ(hero->radius, 1);
    EXPECT_FALSE(hero->forceCollect);
}

TEST_F(BoostsManagerTest, TheSameBoostTwiceRestartsButScalesOnce) {
    auto& m = Make();
    m.ApplyBoost(EBoost::BladeSize, false);
    Run(4);
    // The second apply refills the timer and is reported again, but it must not scale the blades
    // once more: applying the factors twice would give (4, 2.25, 4).
    m.ApplyBoost(EBoost::BladeSize, false);
    EXPECT_EQ(recharges, 1);
    EXPECT_EQ(applied.size(), 2u);
    EXPECT_EQ(hero->scaleCalls, 1);
    EXPECT_EQ(hero->scale, glm::vec3(2, 1.5f, 2));
    EXPECT_FLOAT_EQ(Timer(EBoost::BladeSize), 10);
}

TEST_F(BoostsManagerTest, WithoutFxAppliesTheValuesButPlaysNoParticles) {
    auto& m = Make();
    // With the flag set, the radius and forced collecting are still switched on, but the only
    // effect call is a stop. The radius reads 4.000000 because the fake logs it as text with six
    // decimals.
    m.ApplyBoost(EBoost::GatherArea, true);
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"radius 4.000000", "force on", "stop GatherArea"}));
}

TEST_F(BoostsManagerTest, TheMagnetIsAppliedQuietlyAtEveryLoadAndNeverEnds) {
    remote->config->IsMagnetEnabled = true;
    remote->config->BoosteSystemMode = EBoostMode::None;
    auto& m = Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    // The magnet arrives here without any pickup, and with the same quiet calls as an apply
    // without effects.
    level->loadingComplete.Execute();
    EXPECT_TRUE(Active(EBoost::GatherArea));
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"radius 4.000000", "force on", "stop GatherArea"}));
    EXPECT_TRUE(m.IsEndless(EBoost::GatherArea));
    EXPECT_FALSE(m.IsEndless(EBoost::BladeSize));

    // From a pick-up: nothing restarts, no recharge, no second effect, but the apply is reported.
    m.ApplyBoost(EBoost::BladeSize, false);
    Run(4);
    hero->calls.clear();
    const int rechargesBefore = recharges;
    m.ApplyBoost(EBoost::GatherArea, false);
    EXPECT_EQ(recharges, rechargesBefore);
    // 10 - 4 = 6: taking the magnet again did not refill the other boost's timer, as an ordinary
    // second boost would have done.
    EXPECT_FLOAT_EQ(Timer(EBoost::BladeSize), 6);
    EXPECT_TRUE(hero->calls.empty());
    EXPECT_EQ(applied.back(), EBoost::GatherArea);

    // Tries each way a boost can end: a direct cancel, travel in a mode that cancels boosts, and
    // twice the normal duration. The magnet must survive them all without a cancel event.
    m.CanselBoost(EBoost::GatherArea);
    level->travel.Execute(2);
    Run(20);
    EXPECT_TRUE(Active(EBoost::GatherArea));
    EXPECT_EQ(std::count(cancelled.begin(), cancelled.end(), EBoost::GatherArea), 0);
    EXPECT_FLOAT_EQ(hero->radius, 4);
}

TEST_F(BoostsManagerTest, WithTheMagnetTheFirstTimedBoostFiresARecharge) {
    remote->config->IsMagnetEnabled = true;
    auto& m = Make();
    // Loading alone brings the magnet in; no remote readiness is reported in this test.
    level->loadingComplete.Execute();
    m.ApplyBoost(EBoost::MaxDamage, false);
    EXPECT_EQ(recharges, 1);  // the endless magnet counts as running
}

// Pairs a remote mode with whether travel should cancel the boosts in that mode.
struct TravelCase {
    EBoostMode mode;
    bool cancels;
};

class BoostsTravelTest : public BoostsManagerTest, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(BoostsTravelTest, TravelCancelsEveryBoostOnlyOnceTheModeAllowsPickups) {
    remote->config->BoosteSystemMode = GetParam().mode;
    auto& m = Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    m.ApplyBoost(EBoost::BladeSize, false);
    level->travel.Execute(2);
    // Travel cancels by type and not by state, so all four are reported in config order although
    // only BladeSize was running. With pickups disabled nothing is cancelled, and the boost runs
    // its normal 10 s to the end.
    if (GetParam().cancels) {
        EXPECT_EQ(cancelled, (std::vector<EBoost>{EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk,
                                                  EBoost::MaxDamage}));
        EXPECT_FALSE(Active(EBoost::BladeSize));
    } else {
        EXPECT_TRUE(cancelled.empty());
        EXPECT_TRUE(Active(EBoost::BladeSize));
        Run(10);
        EXPECT_FALSE(Active(EBoost::BladeSize));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BoostsTravelTest,
                         ::testing::Values(TravelCase{EBoostMode::None, true},
                                           TravelCase{EBoostMode::FromSecondLevel, true},
                                           TravelCase{EBoostMode::Disabled, false}),
                         [](const auto& info) { return engine::EnumName(info.param.mode); });

TEST_F(BoostsManagerTest, RepeatedReadinessReportsSetTheBoostersUpOnce) {
    remote->config->BoosteSystemMode = EBoostMode::None;
    Make();
    remote->ready.SetValue(ERemoteConfigState::TimeOut);
    remote->ready.SetValue(ERemoteConfigState::Received);
    level->travel.Execute(2);
    // A second travel subscription would cancel each of the four types again and make this 8.
    EXPECT_EQ(cancelled.size(), 4u);  // once per type, not twice
}

TEST_F(BoostsManagerTest, WithoutTheBoosterSystemTravelCancelsNothing) {
    // The mode would allow the cancel, so the switched-off system flag alone must prevent it.
    flags.WithBoosterSystem = false;
    remote->config->BoosteSystemMode = EBoostMode::None;
    auto& m = Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    m.ApplyBoost(EBoost::EndlessTrunk, false);
    level->travel.Execute(2);
    EXPECT_TRUE(cancelled.empty());
}

TEST_F(BoostsManagerTest, EndingMaxDamageRestoresTheDiscsAndPower) {
    auto& m = Make();
    m.ApplyBoost(EBoost::MaxDamage, false);
    EXPECT_TRUE(upgrade->InfinitePower().Value());
    // Only the height of the discs grows; the ending must bring back both the scale of 1 and the
    // normal power.
    EXPECT_EQ(hero->scale, glm::vec3(1, 3, 1));
    Run(10);
    EXPECT_FALSE(upgrade->InfinitePower().Value());
    EXPECT_EQ(hero->scale, glm::vec3(1));
    EXPECT_EQ(hero->calls.back(), "stop MaxDamage");
}

TEST_F(BoostsManagerTest, EndingTheEndlessTrunkRepublishesTheResource) {
    remote->config->BoosteSystemMode = EBoostMode::None;
    auto& m = Make();
    remote->ready.SetValue(ERemoteConfigState::Received);
    trunk->trunk.Fill(30, EGrass::Green);
    std::vector<int> seen;
    trunk->Resource().Subscribe([&](int v) { seen.push_back(v); }).AddTo(subs);
    // Drops whatever arrived on subscribing, so that only the notifications caused by the boost
    // are counted.
    seen.clear();
    m.ApplyBoost(EBoost::EndlessTrunk, false);
    EXPECT_TRUE(upgrade->infiniteTrunk);
    EXPECT_TRUE(trunk->infinite);
    Run(10);
    EXPECT_FALSE(upgrade->infiniteTrunk);
    EXPECT_FALSE(trunk->infinite);
    // Once at the start and once at the end, the hay left where it was.
    EXPECT_EQ(seen, (std::vector<int>{30, 30}));
}

TEST_F(BoostsManagerTest, CancellingAnInactiveBoostStillReportsIt) {
    auto& m = Make();
    m.CanselBoost(EBoost::BladeSize);
    // The event is sent even for a boost that was not running. Listeners must accept a cancel with
    // no apply before it, and travel produces such events too.
    EXPECT_EQ(cancelled, (std::vector<EBoost>{EBoost::BladeSize}));
}

TEST_F(BoostsManagerTest, ATypeListedTwiceStopsTheInitialize) {
    // The fixture has already listed BladeSize, so this second entry makes the type ambiguous, and
    // Make must throw instead of silently keeping one of the two.
    config.Boosters.push_back(BoostData{EBoost::BladeSize});
    EXPECT_THROW(Make(), std::invalid_argument);
}

TEST_F(BoostsManagerTest, WithoutAHeroTheTimersStillRun) {
    // Cleared before Make, since the dependencies are copied there. The manager has to skip the
    // effects on hero and trunk at both the start and the end, while the timer still ends the
    // boost after 20 ticks.
    hero = nullptr;
    trunk = nullptr;
    auto& m = Make();
    m.ApplyBoost(EBoost::GatherArea, false);
    Run(10);
    EXPECT_FALSE(Active(EBoost::GatherArea));
}

}  // namespace
