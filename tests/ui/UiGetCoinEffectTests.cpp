/*
 * Checks how a coin effect splits a total among coins and how it flies them. The static split is
 * compared with fixed tables and with a second calculation made here, so it needs no scene. The
 * flight cases start coins through Play or SpawnCoinsForTotal, advance time with the frame pump
 * and watch the callbacks, the busy state and the coin slots. The fixture's first pumped frame
 * makes the coin pool, so it has to come before a flight. Tweens live in a shared manager, which
 * is emptied after each flight case.
 */
#include "engine/core/GameObject.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "ui/effects/UiGetCoinEffect.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

// --- The share split

struct ShareCase {
    int count;
    int total;
    std::vector<int> shares;
    // GoogleTest finds this friend by argument lookup and prints the case in words when a check
    // fails.
    friend void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.count << " coins for " << c.total; }
};

class CoinShares : public ::testing::TestWithParam<ShareCase> {};

// A share is the difference between two neighbouring rounded running totals, not a rounded
// quotient. For 4 coins and 10 the running totals 2.5, 5, 7.5 and 10 round to 2, 5, 8 and 10,
// which gives 2, 3, 3, 2. The last running total is the whole amount, so the sum cannot drift.
TEST_P(CoinShares, SplitTheTotalByNearestEvenInSinglePrecision) {
    const ShareCase& c = GetParam();
    const std::vector<int> shares = UiGetCoinEffect::Shares(c.count, c.total);
    EXPECT_EQ(shares, c.shares);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), c.total);
}

INSTANTIATE_TEST_SUITE_P(Table, CoinShares,
                         ::testing::Values(ShareCase{4, 10, {2, 3, 3, 2}},
                                           ShareCase{13, 100, {8, 7, 8, 8, 7, 8, 8, 8, 7, 8, 8, 7, 8}},
                                           ShareCase{13, 5, {0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0}},
                                           ShareCase{1, 7, {7}}, ShareCase{3, 0, {0, 0, 0}}),
                         [](const auto& info) {
                             return engine::testing::CaseName("coins", info.param.count, "total", info.param.total);
                         });

// With fewer units than coins some coins carry zero, yet they still count as shares: 8 zeros and 5
// ones make 13 coins.
TEST(CoinSharesOutside, ThirteenForFiveAreEightZerosAndFiveOnes) {
    const std::vector<int> shares = UiGetCoinEffect::Shares(13, 5);
    EXPECT_EQ(std::count(shares.begin(), shares.end(), 0), 8);
    EXPECT_EQ(std::count(shares.begin(), shares.end(), 1), 5);
}

// The same rule worked out here with plain single-precision steps and a rounding of our own
// (halves to even by hand), for many counts and totals.
int NearestEven(float x) {
    const float floor = std::floor(x);
    const float diff = x - floor;
    int n = static_cast<int>(floor);
    // An exact half moves up only from an odd floor: 2.5 stays at 2, while 7.5 goes to 8.
    // Comparing the remainder with 0 rather than 1 also holds for negative odd numbers, whose
    // remainder is -1.
    if (diff > 0.5f || (diff == 0.5f && n % 2 != 0)) ++n;
    return n;
}

TEST(CoinSharesOutside, MatchAHandMadeSinglePrecisionSplit) {
    for (int count = 1; count <= 40; ++count) {
        for (int total : {0, 1, 5, 10, 13, 99, 100, 250, 1001, 12345}) {
            std::vector<int> expected;
            int previous = 0;
            for (int i = 0; i < count; ++i) {
                // Volatile forces the quotient and the product to be stored as floats. Without it
                // a compiler may carry extra precision or fuse the steps, and a value near a half
                // could then round the other way.
                volatile float t = static_cast<float>(i + 1) / static_cast<float>(count);
                volatile float product = t * static_cast<float>(total);
                const int reached = NearestEven(product);
                // Subtracting the previous rounded total passes its rounding error on to the next
                // coin instead of losing it.
                expected.push_back(reached - previous);
                previous = reached;
            }
            ASSERT_EQ(UiGetCoinEffect::Shares(count, total), expected) << count << " coins, total " << total;
        }
    }
}

// --- Flights on the frame pump

class CoinFlight : public ::testing::Test {
protected:
    void SetUp() override {
        // Short times keep the timeline easy to follow: a rise of 0.3 s, a pause of 0.05 s, a
        // further delay of up to 0.2 s and a flight of 0.4 s. Landings therefore fall between 0.75
        // s and 0.95 s.
        UiGetCoinEffect::Settings s;
        s.maxCoins = 40;
        s.tween1MaxDelay = 0.1f;
        s.tween1Duration = 0.3f;
        s.tween2Delay = 0.05f;
        s.tween2MaxDelay = 0.2f;
        s.tween2Duration = 0.4f;
        s.targetAnimationDuration = 0.2f;
        effect = &scene.CreateGameObject("Coins").AddComponent<UiGetCoinEffect>(nullptr, s);
        pump.Pump(1);  // first start makes the pool
    }
    // TearDown runs before the fixture's members are destroyed, so the tweens are gone while the
    // coins they move still exist, and none reaches the next test.
    void TearDown() override { engine::TweenManager::Shared().KillAll(); }

    // The longest a flight can take, with a frame to spare.
    static constexpr double kFlight = 0.3 + 0.05 + 0.2 + 0.4 + 0.05;

    // Declaration order matters here: the tween driver and the scene reference are both taken from
    // the pump, so the pump must be built first and destroyed last.
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::Scene& scene = pump.TestScene();
    UiGetCoinEffect* effect = nullptr;
};

TEST_F(CoinFlight, ThePoolIsMadeAtFirstStartAllInactive) {
    ASSERT_EQ(effect->Coins().size(), 40u);
    for (const auto& coin : effect->Coins()) EXPECT_FALSE(coin.active);
}

TEST_F(CoinFlight, PlayCreditsCoinByCoinThenEnds) {
    std::vector<std::string> log;
    // The end callback records the busy state at the moment it runs, which a check made after
    // pumping could not see.
    effect->Play(
        5, [&] { log.push_back("coin"); }, [&] { log.push_back(effect->IsBusy() ? "end busy" : "end idle"); });
    EXPECT_TRUE(effect->IsBusy());
    pump.PumpSeconds(0.3);
    EXPECT_TRUE(log.empty()) << "nothing lands during the rise";
    pump.PumpSeconds(kFlight);
    // Play's end runs before the effect is free again.
    EXPECT_EQ(log, (std::vector<std::string>{"coin", "coin", "coin", "coin", "coin", "end busy"}));
    EXPECT_FALSE(effect->IsBusy());
    for (const auto& coin : effect->Coins()) EXPECT_FALSE(coin.active);
}

TEST_F(CoinFlight, SpawnCoinsForTotalPaysTheSharesAndEndsOnceIdle) {
    std::vector<int> shares;
    bool endSawIdle = false;
    // Unlike Play, this call frees the effect before its end callback runs, so the callback must
    // find it idle.
    effect->SpawnCoinsForTotal(
        13, 100, [&](int share) { shares.push_back(share); }, [&] { endSawIdle = !effect->IsBusy(); });
    pump.PumpSeconds(kFlight);
    ASSERT_EQ(shares.size(), 13u);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 100);
    // Sorting leaves the landing order out of the comparison. Four coins of 7 and nine of 8 make
    // 28 + 72 = 100.
    std::sort(shares.begin(), shares.end());
    EXPECT_EQ(shares, (std::vector<int>{7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8}));
    EXPECT_TRUE(endSawIdle);
}

TEST_F(CoinFlight, MoreCoinsThanThePoolFlyOnlyThePool) {
    int landed = 0;
    // The surplus 60 coins are dropped, not queued: the credit callback runs 40 times. The missing
    // end callback must be accepted too.
    effect->Play(
        100, [&] { ++landed; }, nullptr);
    pump.PumpSeconds(kFlight);
    EXPECT_EQ(landed, 40);
}

TEST_F(CoinFlight, AtTimeScaleZeroTheFlightLandsWhileThePulseWaits) {
    // Scale zero stops scaled time while unscaled time goes on, which separates the clock of the
    // flight from that of the pulse.
    pump.GetTime().SetTimeScale(0.0f);
    int landed = 0;
    bool ended = false;
    effect->Play(
        3, [&] { ++landed; }, [&] { ended = true; });
    pump.PumpSeconds(kFlight);
    EXPECT_EQ(landed, 3);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(effect->IsTargetPulsing()) << "the pulse runs on the scaled clock";
    EXPECT_FLOAT_EQ(effect->TargetScale(), 1.0f);
    pump.GetTime().SetTimeScale(1.0f);
    // Half of the 0.2 s pulse has now run, so the target is enlarged. The next 0.2 s go past its
    // end and must bring the scale back to exactly 1.
    pump.PumpSeconds(0.1);
    EXPECT_GT(effect->TargetScale(), 1.0f);
    pump.PumpSeconds(0.2);
    EXPECT_FALSE(effect->IsTargetPulsing());
    EXPECT_FLOAT_EQ(effect->TargetScale(), 1.0f);
}

TEST_F(CoinFlight, CoinsRiseThenFlyToTheTarget) {
    const auto& s = effect->GetSettings();
    effect->Play(1, nullptr, nullptr);
    pump.PumpSeconds(0.4);
    // The first coin of a flight takes slot 0. This reference is held across pumped frames, so the
    // pool must not move its coins while they fly.
    const auto& coin = effect->Coins()[0];
    EXPECT_TRUE(coin.active);
    EXPECT_LT(coin.position.y, s.defaultStart.y) << "risen above the start";
    EXPECT_LE(std::abs(coin.position.x - s.defaultStart.x), s.tween1MaxRadius + 1.0f);
    pump.PumpSeconds(kFlight);
    EXPECT_FALSE(coin.active);
    // A landed coin is switched off but keeps its last position, so the exact arrival can still be
    // read.
    EXPECT_EQ(coin.position, s.defaultTarget);
}

// A flight asked while the effect is busy is not animated, but nothing of it is lost.
TEST_F(CoinFlight, ABusyEffectPaysASecondFlightAtOnceInOrder) {
    int first = 0;
    effect->Play(
        4, [&] { ++first; }, nullptr);
    std::vector<std::string> log;
    // No frame is pumped between this call and the check, so the shares and the end must arrive
    // inside the call itself, with the end last.
    effect->SpawnCoinsForTotal(
        4, 10, [&](int share) { log.push_back(std::to_string(share)); }, [&] { log.push_back("end"); });
    EXPECT_EQ(log, (std::vector<std::string>{"2", "3", "3", "2", "end"}));
    int played = 0;
    bool playEnded = false;
    effect->Play(
        3, [&] { ++played; }, [&] { playEnded = played == 3; });
    EXPECT_TRUE(playEnded);
    EXPECT_EQ(first, 0) << "the first flight is still in the air";
    pump.PumpSeconds(kFlight);
    EXPECT_EQ(first, 4);
}

TEST_F(CoinFlight, TheScatterIsTheSameForTheSameSeed) {
    auto& other = scene.CreateGameObject("Other").AddComponent<UiGetCoinEffect>(nullptr, effect->GetSettings());
    // The second effect needs a frame of its own to make its pool before it can play.
    pump.Pump(1);
    effect->Play(6, nullptr, nullptr);
    other.Play(6, nullptr, nullptr);
    pump.PumpSeconds(0.35);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(effect->Coins()[i].position, other.Coins()[i].position) << i;
    // Two coins of one flight must differ, or the comparison above would also pass with no scatter
    // at all.
    EXPECT_NE(effect->Coins()[0].position, effect->Coins()[1].position);
}

TEST_F(CoinFlight, NoCoinsToFlyPayAtOnce) {
    int landed = 0;
    bool ended = false;
    effect->Play(
        0, [&] { ++landed; }, [&] { ended = true; });
    EXPECT_EQ(landed, 0);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(effect->IsBusy());
    for (int total : {1, 7}) {
        std::vector<int> paid;
        // With no coins the whole total is paid in a single callback, so 7 arrives as one share of
        // 7. A total of zero makes no callback, unlike three coins for zero, which yield three
        // zero shares.
        effect->SpawnCoinsForTotal(
            0, total, [&](int share) { paid.push_back(share); }, nullptr);
        EXPECT_EQ(paid, std::vector<int>{total}) << "a total with no coin to carry it";
    }
    std::vector<int> none;
    effect->SpawnCoinsForTotal(
        0, 0, [&](int share) { none.push_back(share); }, nullptr);
    EXPECT_TRUE(none.empty());
}

TEST_F(CoinFlight, CoinsFlyTowardTheTargetBeforeTheyLand) {
    const glm::vec2 target = effect->GetSettings().defaultTarget;
    effect->Play(1, nullptr, nullptr);
    const auto& coin = effect->Coins()[0];
    pump.PumpSeconds(0.4);
    const float risen = glm::length(coin.position - target);
    // This brings the flight to 0.7 s, just before the earliest landing at 0.3 + 0.05 + 0.4 = 0.75
    // s, so the coin is still in the air and must be over 5% nearer.
    pump.PumpSeconds(0.3);
    ASSERT_TRUE(coin.active) << "the earliest landing is at 0.75 s";
    EXPECT_LT(glm::length(coin.position - target), risen * 0.95f);
}

}  // namespace
}  // namespace game
