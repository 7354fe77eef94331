// Upgrades: prices in single precision, view indexes, cycle caps, power and trunk size, and
// buying or granting a level through the wallet.

#include "core/config/GameplayConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/GameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/GcUpgrade.h"
#include "engine/core/Log.h"
#include "engine/rx/ReactiveProperty.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace game {
namespace {

// A profile with every upgrade at level 0.
std::shared_ptr<GameProfile> UpgradesAtZero() {
    // Each upgrade gets its own property, so levels change independently. None gets no entry, and
    // looking it up with `at` throws.
    auto profile = std::make_shared<GameProfile>();
    for (const auto& e : engine::EnumNames<EUpgrade>::Entries)
        if (e.value != EUpgrade::None)
            profile->Upgrades[e.value] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    return profile;
}

// Hands out one shared config object, so a multiplier written to `config` by a test is seen
// through the pointer the upgrade code obtains. The ready state stays at None throughout these
// tests.
class FakeRemote final : public IRemoteConfigManager {
public:
    std::shared_ptr<RemoteConfig> GetRemoteConfig() override { return config; }
    const engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState>& OnConfigReady() const override { return ready; }
    std::shared_ptr<RemoteConfig> config = std::make_shared<RemoteConfig>();
    engine::rx::ReactiveProperty<ERemoteConfigState> ready{ERemoteConfigState::None};
};

// Levels with prices 10, 20, ... and values 1, 2, ...
UpgradeConfig Table(int levels, int levelsInCycle = 0, int offset = 0, bool hard = false) {
    UpgradeConfig config;
    config.LevelsInCycle = levelsInCycle;
    config.NextStageVisualOffset = offset;
    config.IsHardCcyPrice = hard;
    // Level i costs 10 * (i + 1) and is worth i + 1, so Table(4) runs from price 10 and value 1 at
    // level 0 to price 40 and value 4 at level 3.
    for (int i = 0; i < levels; ++i) config.Levels.push_back({10 * (i + 1), i + 1});
    return config;
}

// Wires the real upgrade logic and the real wallet to a fake profile store and fake remote config.
// All of them share one profile, so a test sets levels and balances there and reads the results
// back from it.
class Upgrades : public ::testing::Test {
protected:
    void SetUp() override {
        // The console switch is global to the process, so TearDown has to turn it on again for the
        // tests that follow.
        engine::Log::SetConsole(false);
        // Twenty levels in cycles of five, with a view offset of 2 that the two tables below do
        // not have.
        upgradesConfig->Upgrades[EUpgrade::SawCount] = Table(20, 5, 2);
        upgradesConfig->Upgrades[EUpgrade::ProngsCount] = Table(20, 5);
        upgradesConfig->Upgrades[EUpgrade::RotationSpeed] = Table(20, 5);
        // Zero levels per cycle means that cycles do not cap this upgrade, only the end of its
        // table does.
        upgradesConfig->Upgrades[EUpgrade::TrunkSize] = Table(4);
        // The only table priced in hard currency; the buying test uses it to tell the two balances
        // apart.
        upgradesConfig->Upgrades[EUpgrade::WheelCount] = Table(3, 0, 0, true);
        upgradesConfig->Upgrades[EUpgrade::FarmerSawSpeed] = Table(3);
        upgradesConfig->Upgrades[EUpgrade::FarmerProngsCount] = Table(3);
        hero->MowerBackpackCapacity = 25;
        // Built last, when the tables and the backpack size are in place, because Initialize comes
        // straight after.
        upgrade = std::make_unique<GcUpgrade>(GcUpgrade::Collaborators{profiles, wallet, upgradesConfig, hero, remote});
        upgrade->Initialize();
    }
    void TearDown() override {
        // Disposed while the profile and wallet it works on are still alive.
        upgrade->Dispose();
        engine::Log::SetConsole(true);
    }

    GameProfile& Profile() { return *profiles->profile; }
    // Returns the live property, so a test can set a level past any cap. Throws if the profile has
    // no entry for `t`.
    engine::rx::ReactiveProperty<int>& Level(EUpgrade t) { return *Profile().Upgrades.at(t); }

    std::shared_ptr<testing::FakeProfileManager> profiles =
        std::make_shared<testing::FakeProfileManager>(UpgradesAtZero());
    // Built from `profiles`, which therefore must stay declared above it: members are initialized
    // in declaration order.
    std::shared_ptr<GameController> wallet =
        std::make_shared<GameController>(profiles, std::make_shared<GameplayConfig>());
    std::shared_ptr<UpgradesConfig> upgradesConfig = std::make_shared<UpgradesConfig>();
    std::shared_ptr<HeroConfig> hero = std::make_shared<HeroConfig>();
    std::shared_ptr<FakeRemote> remote = std::make_shared<FakeRemote>();
    std::unique_ptr<GcUpgrade> upgrade;
};

// One row of the price table. GoogleTest finds PrintTo by the argument's type and prints a failing
// row with it instead of raw bytes.
struct PriceCase {
    float multiplier;
    int price;
    int expected;
    friend void PrintTo(const PriceCase& c, std::ostream* os) {
        *os << c.price << " x " << c.multiplier << " -> " << c.expected;
    }
};

class UpgradesPrice : public Upgrades, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(UpgradesPrice, TheRemoteMultiplierIsAppliedInSinglePrecisionAndRoundedUp) {
    remote->config->UpgradePriceMultiplier = GetParam().multiplier;
    EXPECT_EQ(upgrade->ApplyUpgradePriceMultiplier(GetParam().price), GetParam().expected);
}

// The first row guards the single precision: 1.1f is slightly above 1.1, so a product in double is
// just over 11 and would round up to 12, while the float product is exactly 11. The others show
// rounding up, as 101 x 1.15 = 116.15 gives 117 and 3 x 0.5 = 1.5 gives 2.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradesPrice,
                         ::testing::Values(PriceCase{1.1f, 10, 11}, PriceCase{1.15f, 100, 115},
                                           PriceCase{1.15f, 101, 117}, PriceCase{1.0f, 0, 0}, PriceCase{0.5f, 3, 2}),
                         [](const auto& info) {
                             // Names must be unique within the suite. The multiplier 1.15 occurs
                             // twice, so the price has to be part of the name.
                             return engine::testing::CaseName("price", info.param.price, "x", info.param.multiplier);
                         });

TEST_F(Upgrades, PricesAndValuesFollowTheLevelAndTheLastLevelHasNoNextPrice) {
    EXPECT_EQ(upgrade->GetUpgradeValue(EUpgrade::TrunkSize), 1);
    EXPECT_EQ(upgrade->GetUpgradePrice(EUpgrade::TrunkSize), 10);
    // The next price belongs to the level above: at level 0 it is the 20 of level 1, not the 10 of
    // the current one.
    EXPECT_EQ(upgrade->GetNextUpgradePrice(EUpgrade::TrunkSize), 20);
    Level(EUpgrade::TrunkSize).SetValue(3);
    // Level 3 is the last of four. Zero here stands for no further level, so it must not be taken
    // for a free one.
    EXPECT_EQ(upgrade->GetNextUpgradePrice(EUpgrade::TrunkSize), 0);
    EXPECT_TRUE(upgrade->IsMaxUpgrade(EUpgrade::TrunkSize));
    EXPECT_FLOAT_EQ(upgrade->GetUpgradeProgressRate(EUpgrade::TrunkSize), 1.0f);
    // Beyond the table. The query below not only answers true but writes the level back to 3, so
    // asking can change the profile.
    Level(EUpgrade::TrunkSize).SetValue(9);
    EXPECT_TRUE(upgrade->IsMaxUpgrade(EUpgrade::TrunkSize));
    EXPECT_EQ(Level(EUpgrade::TrunkSize).Value(), 3);  // pulled back
}

TEST_F(Upgrades, AFlatTableIsCompleteFromTheStart) {
    UpgradeConfig flat;
    // Both levels are worth 5, so there is no span of values to measure progress over. The rate is
    // 1 even at level 0.
    flat.Levels = {{10, 5}, {20, 5}};
    upgradesConfig->Upgrades[EUpgrade::EmployeeCount] = flat;
    EXPECT_FLOAT_EQ(upgrade->GetUpgradeProgressRate(EUpgrade::EmployeeCount), 1.0f);
}

struct ViewCase {
    int cycle;
    int level;
    int expected;
    friend void PrintTo(const ViewCase& c, std::ostream* os) {
        *os << "cycle " << c.cycle << ", level " << c.level << " -> view " << c.expected;
    }
};

class UpgradesView : public Upgrades, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(UpgradesView, ViewIndexesWrapPerCycleAndShowTheFullBar) {
    // The level passed in is absolute, counted over all cycles; the cycle set here decides how
    // much of it is taken off.
    Profile().UpgradeCycle.SetValue(GetParam().cycle);
    EXPECT_EQ(upgrade->GetUpgradeViewIndex(EUpgrade::SawCount, GetParam().level), GetParam().expected);
}

// SawCount has five levels per cycle and an offset of 2. In cycle 1, level 10 is five steps in and
// shows the full 5 instead of wrapping to 0, and level 8 shows 3. Level 6 is one step in but shows
// 2, not 1.
INSTANTIATE_TEST_SUITE_P(Cases, UpgradesView,
                         ::testing::Values(ViewCase{0, 0, 0}, ViewCase{0, 4, 4}, ViewCase{0, 5, 5}, ViewCase{1, 6, 2},
                                           ViewCase{1, 10, 5}, ViewCase{1, 8, 3}),
                         [](const auto& info) {
                             return engine::testing::CaseName("cycle", info.param.cycle, "level", info.param.level);
                         });

TEST_F(Upgrades, CycleCapsPullALevelBackAndAnUpgradeWithoutCyclesIsCappedOnlyByItsTable) {
    Profile().UpgradeCycle.SetValue(1);
    Level(EUpgrade::SawCount).SetValue(12);
    EXPECT_TRUE(upgrade->IsMaxUpgradeInCycle(EUpgrade::SawCount));
    // Cycle 1 allows (1 + 1) * 5 = 10 levels, so 12 is cut to 10 although the table goes on to 20.
    EXPECT_EQ(Level(EUpgrade::SawCount).Value(), 10);

    Level(EUpgrade::TrunkSize).SetValue(2);
    EXPECT_FALSE(upgrade->IsMaxUpgradeInCycle(EUpgrade::TrunkSize));
    EXPECT_EQ(Level(EUpgrade::TrunkSize).Value(), 2);
    EXPECT_EQ(upgrade->GetUpgradeViewIndex(EUpgrade::TrunkSize, 2), 2);

    Level(EUpgrade::ProngsCount).SetValue(10);
    Level(EUpgrade::RotationSpeed).SetValue(9);
    // SawCount is still at 10 from the cut above and ProngsCount is at 10, so RotationSpeed at 9
    // alone keeps the answer false. All three must reach the cap.
    EXPECT_FALSE(upgrade->IsDriverMaxUpgradesInCycle());
    Level(EUpgrade::RotationSpeed).SetValue(10);
    EXPECT_TRUE(upgrade->IsDriverMaxUpgradesInCycle());
}

TEST_F(Upgrades, CycleIncrementTurnsTheMowerIntoTheDriverThenCountsCycles) {
    Profile().AcitveAvatar.SetValue(EAvatar::Mower);
    // The first call is used up by the change of avatar, so the cycle stays at 0. Only the call
    // made as Driver raises it.
    upgrade->CycleIncrement();
    EXPECT_EQ(Profile().AcitveAvatar.Value(), EAvatar::Driver);
    EXPECT_EQ(Profile().StartAvatar, EAvatar::Driver);
    EXPECT_EQ(Profile().UpgradeCycle.Value(), 0);
    upgrade->CycleIncrement();
    EXPECT_EQ(Profile().UpgradeCycle.Value(), 1);
    // One save for each of the two calls.
    EXPECT_EQ(profiles->saves.size(), 2u);
}

TEST_F(Upgrades, PowerFollowsTheAvatarTheLevelsAndInfinitePower) {
    EXPECT_EQ(upgrade->Power(), 3);  // values 1 + 1 + 1
    // Level 2 is worth 3, yet Power keeps its stored result until something makes it recompute.
    Profile().Upgrades.at(EUpgrade::SawCount)->SetValue(2);
    EXPECT_EQ(upgrade->Power(), 3);  // a level change alone does not recompute
    // Granting a level recomputes and so also picks up the earlier change: saws 3, prongs 2,
    // rotation 1.
    upgrade->GetUpgradeFree(EUpgrade::ProngsCount);
    EXPECT_EQ(upgrade->Power(), 1 + 3 + 2);
    upgrade->InfinitePower().SetValue(true);
    EXPECT_EQ(upgrade->Power(), INT_MAX);
    upgrade->InfinitePower().SetValue(false);
    Profile().AcitveAvatar.SetValue(EAvatar::Mower);
    // Running the reset recomputes for the avatar now active. The Mower counts the two farmer
    // upgrades, 1 + 1 = 2, and none of the Driver's levels.
    Profile().ProgressReset.Execute();
    EXPECT_EQ(upgrade->Power(), 2);
}

TEST_F(Upgrades, TheTrunkIsTheDriversUpgradeOrTheMowersBackpackOrUnlimited) {
    Level(EUpgrade::TrunkSize).SetValue(2);
    // Level 2 of the table is worth 3; the size is the value, not the level.
    EXPECT_EQ(upgrade->GetTrunkSize(), 3);
    Profile().AcitveAvatar.SetValue(EAvatar::Mower);
    EXPECT_EQ(upgrade->GetTrunkSize(), 25);
    // Overrides the avatar's own size, here the Mower's 25.
    upgrade->SetInfiniteTrunkSize(true);
    EXPECT_TRUE(upgrade->IsInfiniteTrunkSize());
    EXPECT_EQ(upgrade->GetTrunkSize(), INT_MAX);
}

TEST_F(Upgrades, BuyingPaysTheShownPriceInTheUpgradesCurrencyThroughTheWallet) {
    // Declared before the subscription, whose callback writes to it by reference, so it outlives
    // the callback.
    std::vector<std::pair<int, EUpgrade>> bought;
    auto subscription =
        upgrade->OnBuyUpgrade().Subscribe([&](const std::pair<int, EUpgrade>& b) { bought.push_back(b); });
    Profile().SoftCurrency.SetValue(25);
    // Read before buying, since the purchase moves the level and with it the next price. It is 20,
    // which leaves 5 of the 25.
    const int shown = upgrade->GetNextUpgradePrice(EUpgrade::TrunkSize);
    upgrade->BuyUpgrade(EUpgrade::TrunkSize);
    EXPECT_EQ(Profile().SoftCurrency.Value(), 25 - shown);
    EXPECT_EQ(Level(EUpgrade::TrunkSize).Value(), 1);
    EXPECT_EQ(upgrade->LastBuyType(), EUpgradeBuyType::Currency);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0], std::make_pair(1, EUpgrade::TrunkSize));

    // Short of the next price: nothing changes.
    upgrade->BuyUpgrade(EUpgrade::TrunkSize);
    // Level 2 costs 30 and only 5 are left, so balance, level and notifications all stay as they
    // were.
    EXPECT_EQ(Profile().SoftCurrency.Value(), 5);
    EXPECT_EQ(Level(EUpgrade::TrunkSize).Value(), 1);
    EXPECT_EQ(bought.size(), 1u);

    Profile().HardCurrency.SetValue(100);
    Profile().SoftCurrency.SetValue(100);
    upgrade->BuyUpgrade(EUpgrade::WheelCount);
    // WheelCount's next price is 20 as well, but it comes off the hard balance; the equal soft
    // balance shows that it was not touched.
    EXPECT_EQ(Profile().HardCurrency.Value(), 80);
    EXPECT_EQ(Profile().SoftCurrency.Value(), 100);
}

TEST_F(Upgrades, AFreeLevelChangesNoBalanceAndNeitherWayPassesTheLastLevel) {
    Profile().SoftCurrency.SetValue(1000);
    upgrade->GetUpgradeFree(EUpgrade::TrunkSize);
    EXPECT_EQ(upgrade->LastBuyType(), EUpgradeBuyType::Reward);
    EXPECT_EQ(Profile().SoftCurrency.Value(), 1000);
    // The last level. Neither the grant nor the purchase may go further, though 1000 would cover
    // any price in the table.
    Level(EUpgrade::TrunkSize).SetValue(3);
    upgrade->GetUpgradeFree(EUpgrade::TrunkSize);
    upgrade->BuyUpgrade(EUpgrade::TrunkSize);
    EXPECT_EQ(Level(EUpgrade::TrunkSize).Value(), 3);
    EXPECT_EQ(Profile().SoftCurrency.Value(), 1000);
}

}  // namespace
}  // namespace game
