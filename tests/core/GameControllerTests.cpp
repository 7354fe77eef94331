// The wallet's spend table, its refusals, building locks, and skins bought, lent and returned.

#include "core/config/GameplayConfig.h"
#include "core/controller/GameController.h"
#include "core/controller/GameEvents.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Log.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace game {
namespace {

class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Silences the console while a test runs; TearDown turns it back on for the suites that
        // follow.
        engine::Log::SetConsole(false);
        // This state is reset through a static call, outside the fixture, so it is cleared before
        // and after each test to keep one test from affecting the next.
        sdk::Quorlane::ResetForTests();
    }
    void TearDown() override {
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }
    // Looks the profile up through the fake at each call, so a test reads the same object the
    // wallet works on.
    GameProfile& Profile() { return *profiles->profile; }

    std::shared_ptr<testing::FakeProfileManager> profiles = std::make_shared<testing::FakeProfileManager>();
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    // Members are initialised in the order they are declared, so the wallet has to stay below the
    // two objects it receives.
    GameController wallet{profiles, gameplay};
};

// One row serves both currencies: each starts at the balance, is asked for the amount, and should
// end at left.
struct SpendCase {
    int balance;
    int amount;
    bool ok;
    int left;
    // GoogleTest finds this friend by argument lookup and prints the row in words when a case
    // fails.
    friend void PrintTo(const SpendCase& c, std::ostream* os) {
        *os << "spend " << c.amount << " of " << c.balance << " -> " << (c.ok ? "spent, " : "refused, ") << c.left
            << " left";
    }
};

class GameControllerSpend : public GameControllerTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(GameControllerSpend, SpendsNeverGoBelowZeroNorTakeANegativeAmount) {
    const auto c = GetParam();
    Profile().SoftCurrency.SetValue(c.balance);
    Profile().HardCurrency.SetValue(c.balance);
    EXPECT_EQ(wallet.TrySpendSoftCcy(c.amount), c.ok);
    EXPECT_EQ(wallet.TrySpendHardCcy(c.amount), c.ok);
    EXPECT_EQ(Profile().SoftCurrency.Value(), c.left);
    EXPECT_EQ(Profile().HardCurrency.Value(), c.left);
    // An accepted row asks for a throttled save once per currency, 2 in total. A refused row must
    // not ask for one, since nothing changed.
    EXPECT_EQ(profiles->throttled, c.ok ? 2 : 0);
}

// The edges are spending the exact balance (10 of 10 leaves 0), one too many (11 of 10 is
// refused), and spending 0 of 0, which counts as a success. The amount -5 is refused, because
// subtracting it would raise the balance to 15.
INSTANTIATE_TEST_SUITE_P(Cases, GameControllerSpend,
                         ::testing::Values(SpendCase{10, 10, true, 0}, SpendCase{10, 11, false, 10},
                                           SpendCase{10, 3, true, 7}, SpendCase{0, 0, true, 0},
                                           SpendCase{10, -5, false, 10}),
                         [](const auto& info) {
                             return engine::testing::CaseName("spend", info.param.amount, "of", info.param.balance);
                         });

TEST_F(GameControllerTest, CurrencyStopsAtItsEndsInsteadOfWrapping) {
    // Adding 13 would pass the maximum by 8. Signed overflow is undefined in C++, so the sum has
    // to be held at the limit rather than computed and corrected afterwards.
    Profile().SoftCurrency.SetValue(INT64_MAX - 5);
    wallet.AddSoftCcy(13);
    EXPECT_EQ(Profile().SoftCurrency.Value(), INT64_MAX);
    // One above the minimum with 2 taken away would land one below it, so the lower end is tested
    // in the same way.
    Profile().SoftCurrency.SetValue(INT64_MIN + 1);
    wallet.AddSoftCcy(-2);
    EXPECT_EQ(Profile().SoftCurrency.Value(), INT64_MIN);
    Profile().HardCurrency.SetValue(INT_MAX - 1);
    wallet.AddHardCcy(10);
    EXPECT_EQ(Profile().HardCurrency.Value(), INT_MAX);
    Profile().HardCurrency.SetValue(INT_MIN);
    wallet.AddHardCcy(-1);
    EXPECT_EQ(Profile().HardCurrency.Value(), INT_MIN);
    // Inside the range the sum is exact.
    Profile().SoftCurrency.SetValue(INT64_MAX - 13);
    // MAX - 13 + 13 lands exactly on the maximum, which shows that the limit does not cut off sums
    // that just fit.
    wallet.AddSoftCcy(13);
    EXPECT_EQ(Profile().SoftCurrency.Value(), INT64_MAX);
}

TEST_F(GameControllerTest, SavingCanBeSkippedOnAddsAndHardSpends) {
    wallet.AddSoftCcy(5, true);
    EXPECT_EQ(Profile().SoftCurrency.Value(), 5);
    EXPECT_EQ(profiles->throttled, 0);
    // An add takes the balance below zero, to -3 here, which a spend would refuse. Without a
    // second argument it asks for a save.
    wallet.AddHardCcy(-3);  // any sign
    EXPECT_EQ(Profile().HardCurrency.Value(), -3);
    EXPECT_EQ(profiles->throttled, 1);
    Profile().HardCurrency.SetValue(4);
    // The flag has the opposite sense to the one on adds: here false skips the save, while there
    // true skips it. The count therefore stays at 1.
    EXPECT_TRUE(wallet.TrySpendHardCcy(4, false));
    EXPECT_EQ(profiles->throttled, 1);
}

TEST_F(GameControllerTest, ABuildingIsLockedUntilItsLevelIsReached) {
    gameplay->UnlockBuildingByLevel[EBuilding::Market] = 3;
    int required = -1;
    // The Barn has no entry in the unlock table, so it counts as open, and the output is
    // overwritten with 0 instead of keeping -1.
    EXPECT_FALSE(wallet.IsBuildingLocked(EBuilding::Barn, required));
    EXPECT_EQ(required, 0);
    Profile().MaxLevelReached.SetValue(2);
    EXPECT_TRUE(wallet.IsBuildingLocked(EBuilding::Market, required));
    EXPECT_EQ(required, 3);
    // Reaching the required level is enough: 2 is below 3 and locked, 3 is open.
    Profile().MaxLevelReached.SetValue(3);
    EXPECT_FALSE(wallet.IsBuildingLocked(EBuilding::Market));
}

TEST_F(GameControllerTest, APurchaseOwnsTheSkinSavesAtOnceAndPutsItInUse) {
    std::vector<ESkin> announced;
    auto sub = Profile().Shop->SkinPurchasedEvent->Subscribe([&](ESkin s) { announced.push_back(s); });
    wallet.PurchaseSkin(ESkin::Skin01);
    EXPECT_TRUE(Profile().Shop->IsSkinPurchased(ESkin::Skin01));
    EXPECT_EQ(Profile().UsedSkin.Value(), ESkin::Skin01);
    // A purchase goes through the forced save, not the throttled one that currency changes use.
    EXPECT_EQ(profiles->forced, 1);
    EXPECT_EQ(announced, std::vector<ESkin>{ESkin::Skin01});
}

TEST_F(GameControllerTest, AReturnedLoanFallsBackToTheDefaultSkinUnlessItWasBoughtMeanwhile) {
    wallet.BorrowSkin(ESkin::Skin02);
    EXPECT_EQ(Profile().Shop->TempSkin, ESkin::Skin02);
    EXPECT_EQ(Profile().UsedSkin.Value(), ESkin::Skin02);
    wallet.ReturnSkin();
    EXPECT_EQ(Profile().Shop->TempSkin, ESkin::None);
    EXPECT_EQ(Profile().UsedSkin.Value(), ESkin::Default);

    wallet.BorrowSkin(ESkin::Skin02);
    wallet.PurchaseSkin(ESkin::Skin02);  // buying the lent skin ends the loan
    EXPECT_EQ(Profile().Shop->TempSkin, ESkin::None);
    // The borrow and purchase calls before this may have forced saves too, so only the difference
    // made by ReturnSkin is compared.
    const int forced = profiles->forced;
    wallet.ReturnSkin();
    // With the loan already ended by the purchase, ReturnSkin must not put the default skin back.
    // It still forces one save.
    EXPECT_EQ(Profile().UsedSkin.Value(), ESkin::Skin02);
    EXPECT_EQ(profiles->forced, forced + 1);
}

TEST_F(GameControllerTest, TheEventBusDeliversInSubscriptionOrder) {
    GameEvents events;
    std::vector<int> order;
    auto first = events.OnMarketGoodsSold.Subscribe([&](EGoods) { order.push_back(1); });
    auto second = events.OnMarketGoodsSold.Subscribe([&](EGoods) { order.push_back(2); });
    // Both handlers have run by the time Execute returns, so the order can be read at once.
    events.OnMarketGoodsSold.Execute(EGoods::Egg);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace game
