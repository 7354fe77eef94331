/*
 * Tests how hay leaves the hero's trunk for a trolley, when coins are paid for it and when the
 * trolley is sent off. The loading logic is real, while hooks stand in for flights, labels and the
 * trolley and record the calls. Step takes pieces over time; a piece goes in at once or flies, and
 * a flying one lands when the test runs its stored callback. Coins are paid at a drawn threshold,
 * or earlier when the trunk empties or the hero leaves. Departure waits for pieces still in
 * flight.
 */
#include "farm/trolley/TrolleyLoading.h"

#include "core/profile/GameProfile.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game {
namespace {

using testing::FakeGameController;
using testing::FakeHeroTrunk;
using testing::FakeProfileManager;

class TrolleyLoadingTest : public ::testing::Test {
protected:
    // Capacity is copied into the hooks here, so a test must set it before this call. Hay value
    // and threshold are read through the fixture on demand and can change later. A second call
    // replaces the loader.
    void Make() {
        TrolleyLoadingHooks h;
        h.capacity = capacity;
        h.send = [this] { ++sends; };
        h.fly = [this](Hay*, EGrass, float, std::function<void()> landed) { flying.push_back(std::move(landed)); };
        h.addAtOnce = [this](Hay*, EGrass) { ++atOnce; };
        h.hayValue = [this](EGrass) { return hayValue; };
        h.showLabel = [this](int amount) { labels.push_back(amount); };
        h.drawCoinsAmount = [this] { return threshold; };
        h.scheduleLoaded = [this] { ++loadedSchedules; };
        loading = std::make_unique<TrolleyLoading>(values, trunk, wallet, profile, h);
        loading->Start();
        loading->SetActive(true);
    }
    void Frames(int n, bool inside = true) {
        for (int i = 0; i < n; ++i) loading->Step(dt, inside);
    }
    void LandOne() {
        // The callback leaves the list before it runs, so a landing that starts another flight can
        // change the list without disturbing the function being executed.
        auto f = std::move(flying.front());
        flying.erase(flying.begin());
        f();
    }
    void LandAll() {
        while (!flying.empty()) LandOne();
    }
    // Counts pieces that have left the trunk, whether landed or still flying.
    int Taken(int startTrunk) const { return startTrunk - trunk->resource.Value(); }

    TrolleyLoadingValues values;
    std::shared_ptr<FakeHeroTrunk> trunk = std::make_shared<FakeHeroTrunk>();
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<FakeProfileManager> profile = std::make_shared<FakeProfileManager>();
    std::unique_ptr<TrolleyLoading> loading;
    int capacity = 1000;
    float hayValue = 1;
    int threshold = 1000;
    float dt = 0.01f;
    int sends = 0, atOnce = 0, loadedSchedules = 0;
    std::vector<std::function<void()>> flying;
    std::vector<int> labels;
};

TEST_F(TrolleyLoadingTest, ATrunkOf55LoadsElevenHayASecond) {
    Make();
    // The rate rises in a straight line from 2 at 10 hay to 20 at 100. For 55 that is 2 + 18 x 45
    // / 90 = 11. Outside this range it stays at the nearer end, as 5 and 150 show.
    EXPECT_FLOAT_EQ(loading->Rate(55), 11.0f);
    EXPECT_FLOAT_EQ(loading->Rate(10), 2.0f);
    EXPECT_FLOAT_EQ(loading->Rate(5), 2.0f);
    EXPECT_FLOAT_EQ(loading->Rate(150), 20.0f);
    // With both heights at 10 the divisor of that line would be 0, so this case needs an answer of
    // its own.
    values.hayConsumptionRateHeight = {10, 10};
    Make();
    EXPECT_FLOAT_EQ(loading->Rate(55), 2.0f);  // equal heights: the low rate
}

TEST_F(TrolleyLoadingTest, BeforeTheFirstLandingAtMostOnePieceMovesPerFrame) {
    trunk->Fill(100, EGrass::Green);
    Make();
    dt = 0.5f;  // 10 pieces' worth of time in each frame
    Frames(3);
    EXPECT_EQ(Taken(100), 3);
    EXPECT_EQ(flying.size(), 3u);
    LandOne();
    Frames(1);
    // Now the rest of each frame's time goes in at once.
    EXPECT_GT(Taken(100), 8);
    EXPECT_GT(atOnce, 0);
}

TEST_F(TrolleyLoadingTest, ACapacityOfSevenTakesSevenAndLeavesWithItsLastLanding) {
    capacity = 7;
    trunk->Fill(50, EGrass::Green);
    Make();
    dt = 0.2f;
    // Pieces in flight count towards the capacity; otherwise these 50 frames would take more than
    // seven before the first one lands.
    Frames(50);
    EXPECT_EQ(Taken(50), 7);
    EXPECT_EQ(sends, 0);
    LandAll();
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(loading->IsUnloadState());
}

TEST_F(TrolleyLoadingTest, AFullTrolleyWithEverythingLandedLeavesWhenTheHeroLeaves) {
    capacity = 3;
    values.maxHayAnimationInSecond = 1;  // a second between flyers: the rest go in at once
    trunk->Fill(50, EGrass::Green);
    Make();
    dt = 0.2f;
    // One piece flies and lands. The pause of a second outlasts the next three frames of 0.2 s, so
    // the other two pieces go in without a flight. No landing is left to send the trolley, which
    // makes the hero's exit the trigger.
    Frames(1);
    LandAll();
    Frames(3);
    EXPECT_TRUE(flying.empty());
    EXPECT_EQ(Taken(50), 3);
    EXPECT_EQ(sends, 0);
    loading->HeroInteract(false);
    EXPECT_EQ(sends, 1);
}

TEST_F(TrolleyLoadingTest, TheHeroLeavingAnEmptyTrolleyDoesNotSendIt) {
    Make();
    loading->HeroInteract(false);
    EXPECT_EQ(sends, 0);
}

TEST_F(TrolleyLoadingTest, LeavingWhilePiecesFlySendsWithTheLastLandingAndCreditsThemAtOnce) {
    trunk->Fill(50, EGrass::Green);
    Make();
    dt = 0.2f;
    Frames(3);
    ASSERT_EQ(flying.size(), 3u);
    loading->HeroInteract(false);
    EXPECT_EQ(sends, 0);
    // Three pieces worth 1 each are paid although the threshold of 1000 is far away.
    EXPECT_EQ(wallet->soft, 3);  // owed coins credited on leaving, flying ones too
    LandAll();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(wallet->soft, 3);  // and not a second time on landing
}

TEST_F(TrolleyLoadingTest, EmptyingTheTrunkCreditsEveryWholeCoinAndSchedulesLoaded) {
    values.maxHayAnimationInSecond = 0;
    trunk->Fill(12, EGrass::Green);
    Make();
    dt = 0.2f;
    Frames(1);
    LandAll();
    // Twelve coins do not reach the threshold of 1000, so it is the empty trunk that brings the
    // payment.
    Frames(100);
    EXPECT_EQ(trunk->resource.Value(), 0);
    EXPECT_EQ(wallet->soft, 12);
    EXPECT_GE(loadedSchedules, 1);
}

TEST_F(TrolleyLoadingTest, HayValuesOf1Point5WithAThresholdOf3PayThreeOnTheSecondLanding) {
    hayValue = 1.5f;
    threshold = 3;
    trunk->Fill(50, EGrass::Green);
    Make();
    dt = 0.2f;
    Frames(3);
    ASSERT_EQ(flying.size(), 3u);
    // The sum goes from 1.5 to 3.0, which meets the threshold exactly. The trunk still holds hay
    // and the hero stays, so neither of the other payment triggers can be the cause.
    LandOne();
    EXPECT_EQ(wallet->soft, 0);
    LandOne();
    EXPECT_EQ(wallet->soft, 3);
    EXPECT_EQ(labels, (std::vector<int>{3}));
}

struct PauseCase {
    int setting;
    float pause;
};

class AnimationPauseTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(AnimationPauseTest, IsTheWholeQuotientOfOneBySetting) {
    EXPECT_FLOAT_EQ(TrolleyLoading::AnimationPause(GetParam().setting), GetParam().pause);
}

// Integer division of 1 by the setting: 1 gives 1, while 2 and 25 both give 0. Setting 0 has to be
// handled apart, since it cannot be a divisor.
INSTANTIATE_TEST_SUITE_P(Settings, AnimationPauseTest,
                         ::testing::Values(PauseCase{0, 0}, PauseCase{1, 1}, PauseCase{2, 0}, PauseCase{25, 0}),
                         [](const auto& info) { return "Setting" + std::to_string(info.param.setting); });

TEST_F(TrolleyLoadingTest, EveryHayTakenLowersTheSpawnedCountButNeverBelowZero) {
    profile->profile->SpawnedHays[EGrass::Green] = 2;
    trunk->Fill(5, EGrass::Green);
    Make();
    dt = 0.2f;
    Frames(1);
    LandAll();
    Frames(100);
    EXPECT_EQ(trunk->resource.Value(), 0);
    // Five pieces are taken against a count of 2, so the count has to stop at 0, while the
    // throttled counter goes on for the three later pieces.
    EXPECT_EQ(profile->profile->SpawnedHays[EGrass::Green], 0);
    EXPECT_EQ(profile->throttled, 5);
}

TEST_F(TrolleyLoadingTest, EmptyingTheTrunkDrawsANewThreshold) {
    values.maxHayAnimationInSecond = 0;
    hayValue = 1.5f;
    threshold = 100;
    trunk->Fill(4, EGrass::Green);
    Make();
    dt = 0.2f;
    Frames(1);
    LandAll();
    // Make has already drawn 100, so this value takes effect at the next draw, once the trunk runs
    // empty.
    threshold = 1;  // drawn next
    Frames(50);
    ASSERT_EQ(trunk->resource.Value(), 0);
    EXPECT_EQ(wallet->soft, 6);  // every piece, flying ones too
    // Drops the old callbacks without running them, so landings of the first load cannot affect
    // the second.
    flying.clear();
    // The next load pays by the new threshold: one landed piece of 1.5 reaches 1 while others fly.
    trunk->Fill(10, EGrass::Green);
    Frames(6);  // two a second at this load
    // 1.2 s at two a second is worth 2.4 pieces, enough for one to land while another is in the
    // air.
    ASSERT_GE(flying.size(), 2u);
    LandOne();
    EXPECT_GT(wallet->soft, 6);
}

TEST_F(TrolleyLoadingTest, APieceWithoutAGrassTypeLeavesTheSpawnedCountsAlone) {
    trunk->Fill(1, EGrass::None);
    Make();
    dt = 0.5f;
    Frames(2);
    // The map has to stay empty, not merely hold a zero: indexing it with None would add an entry.
    EXPECT_TRUE(profile->profile->SpawnedHays.empty());
    EXPECT_EQ(profile->throttled, 0);
}

TEST_F(TrolleyLoadingTest, NotTakenOrAwayItLoadsNothing) {
    trunk->Fill(20, EGrass::Green);
    Make();
    loading->SetActive(false);
    dt = 0.5f;
    Frames(10);
    EXPECT_EQ(Taken(20), 0);
    loading->SetActive(true);
    Frames(1);
    // Leaving with a piece in flight and then landing it sends the trolley. Loading stays blocked
    // after that, and resumes here once Finished and then Returned have been called.
    loading->HeroInteract(false);
    LandAll();
    ASSERT_TRUE(loading->IsUnloadState());
    const int before = Taken(20);
    Frames(10);
    EXPECT_EQ(Taken(20), before);
    loading->Finished();
    loading->Returned();
    Frames(2);
    EXPECT_GT(Taken(20), before);
}

}  // namespace
}  // namespace game
