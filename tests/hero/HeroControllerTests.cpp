/*
 * Drives the hero controller without a game around it: fakes replace the island, avatar and
 * effects, and lambdas replace the container's services. Two static rules are tested by table
 * first, the cutting force of a grass and whether power is too low for it. The other tests share a
 * fixture that sets the profile and config, calls Make to build the controller, and then feeds it
 * erase events, hay or profile changes. Work that would finish later, such as a landing piece or a
 * next-frame action, is stored in lists, so a test decides when it runs.
 */
#include "hero/control/HeroController.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/SkinsConfig.h"
#include "core/profile/GameProfile.h"
#include "core/utils/Timer.h"
#include "engine/core/GameObject.h"
#include "tests/support/fakes/FakeBoostFx.h"
#include "tests/support/fakes/FakeCommonFx.h"
#include "tests/support/fakes/FakeHeroAvatar.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "world/hay/Hay.h"

#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

using namespace game;
namespace gt = game::testing;

namespace {

// Rule tables first: they are the core of the struggle.
struct HardnessCase {
    // The hardness is that of the grass, the two floats are the multipliers, and force is the
    // whole number expected.
    int hardness;
    float grass, yellow;
    int force;
    friend void PrintTo(const HardnessCase& c, std::ostream* os) {
        *os << "hardness " << c.hardness << ", grass x" << c.grass << ", yellow x" << c.yellow << " -> " << c.force;
    }
};
// 0.3f * 100 is 30.000001 in float, so it rounds up to 31; 1.1f * 10 rounds to exactly 11.
class HardnessMultiplier : public ::testing::TestWithParam<HardnessCase> {};
// The force is hardness * grass * yellow rounded up: 3 * 1.5 = 4.5 gives 5 and 7 * 0.5 = 3.5 gives
// 4. The product has to stay in float, because the last digits decide whether a value tips over to
// the next whole number.
TEST_P(HardnessMultiplier, RoundsUpInSinglePrecision) {
    auto c = GetParam();
    EXPECT_EQ(HeroController::ApplyHardnessMultiplier(c.hardness, c.grass, c.yellow), c.force);
}
INSTANTIATE_TEST_SUITE_P(Table, HardnessMultiplier,
                         ::testing::Values(HardnessCase{3, 1.0f, 1.5f, 5}, HardnessCase{3, 1.0f, 1.0f, 3},
                                           HardnessCase{10, 1.1f, 1.0f, 11}, HardnessCase{0, 2.0f, 2.0f, 0},
                                           HardnessCase{7, 0.5f, 1.0f, 4}, HardnessCase{100, 0.3f, 1.0f, 31}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return engine::testing::CaseName("hardness", c.hardness, "grass", c.grass, "yellow",
                                                              c.yellow);
                         });

struct StruggleCase {
    int power, force;
    float ratio;
    bool struggles;
    friend void PrintTo(const StruggleCase& c, std::ostream* os) {
        *os << "power " << c.power << " against force " << c.force << " at ratio " << c.ratio << " -> "
            << (c.struggles ? "struggles" : "cuts");
    }
};
class StruggleRule : public ::testing::TestWithParam<StruggleCase> {};
// The hero struggles when power / force is strictly below the ratio: 50 / 100 equals 0.5 and cuts,
// while 49 / 100 struggles.
TEST_P(StruggleRule, PowerOverForceBelowTheRatio) {
    auto c = GetParam();
    EXPECT_EQ(HeroController::IsStruggleRule(c.power, c.force, c.ratio), c.struggles);
}
// Force 0 means that nothing resists, so 0 against 0 cuts and is not divided. A ratio of 0
// switches struggling off, since no quotient of these non-negative values lies below it. INT_MAX
// must not overflow on the way.
INSTANTIATE_TEST_SUITE_P(Table, StruggleRule,
                         ::testing::Values(StruggleCase{0, 0, 0.5f, false}, StruggleCase{0, 1, 0.5f, true},
                                           StruggleCase{50, 100, 0.5f, false}, StruggleCase{49, 100, 0.5f, true},
                                           StruggleCase{INT_MAX, 1000, 0.5f, false},
                                           StruggleCase{10, 100, 0.0f, false}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return engine::testing::CaseName("power", c.power, "force", c.force, "ratio", c.ratio);
                         });

// The numbers below are read through lambdas at each call, so a test can change power, trunk size
// or multipliers after the controller is built.
class HeroControllerTest : public ::testing::Test {
protected:
    engine::testing::FramePump pump;
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<gt::FakeIslandProxy> island = std::make_shared<gt::FakeIslandProxy>();
    std::shared_ptr<gt::FakeHeroAvatar> avatar = std::make_shared<gt::FakeHeroAvatar>();
    std::shared_ptr<gt::FakeBoostFx> boostFx = std::make_shared<gt::FakeBoostFx>();
    std::shared_ptr<gt::FakeCommonFx> commonFx = std::make_shared<gt::FakeCommonFx>();
    std::shared_ptr<SkinsConfig> skins = std::make_shared<SkinsConfig>();
    std::shared_ptr<GrassTypesConfig> grassTypes = std::make_shared<GrassTypesConfig>();
    std::shared_ptr<FeatureFlagsConfig> flags = std::make_shared<FeatureFlagsConfig>();
    int power = 10;
    int trunkSize = 3;
    float grassMpl = 1.0f, yellowMpl = 1.0f;
    std::vector<ESkin> purchased;
    std::vector<engine::tween::Callback<void()>> landings;  // stack callbacks waiting for the piece to land
    // Actions waiting for the next frame, and whether their handle cancelled them.
    struct Delayed {
        std::function<void()> action;
        bool cancelled = false;
    };
    // Shared pointers let the controller's handle and this list refer to the same entry, so a test
    // can still read the cancelled flag after the controller is gone.
    std::vector<std::shared_ptr<Delayed>> nextFrame;
    std::vector<bool> fullStates;
    int resets = 0, skipped = 0;
    // Declared last and so destroyed first: its callbacks capture the fixture, and the members
    // they use must still be alive.
    std::unique_ptr<HeroController> hero;

    void SetUp() override {
        // The trunk size property has to exist before Make, as the controller watches it for
        // changes.
        profile->Upgrades[EUpgrade::TrunkSize] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
        // Level 2 keeps the first-level multiplier for yellow grass out of the tests that do not
        // ask for it.
        profile->LevelNumber.SetValue(2);
        profile->UsedSkin.SetValue(ESkin::Default);
        // Differs from the used skin, so a purchase of the default can be told from the skin
        // already worn.
        skins->Default = ESkin::Skin01;
        grassTypes->StruggleRatio = 0.5f;
        // The second value of each entry is the hardness: 10 for green, 3 for yellow and 40 for
        // red. Purple is left out on purpose for the test of a missing type.
        island->level.Grass = {{EGrass::Green, 10, 1, 0}, {EGrass::Yellow, 3, 1, 0}, {EGrass::Red, 40, 1, 0}};
    }
    // Kept apart from SetUp so that a test can change flags, profile or fakes before the
    // controller reads them at its start.
    void Make() {
        HeroController::Collaborators c;
        c.power = [this] { return power; };
        c.trunkSize = [this] { return trunkSize; };
        c.purchaseSkin = [this](ESkin s) { purchased.push_back(s); };
        c.grassHardnessMultiplier = [this] { return grassMpl; };
        c.firstLevelYellowGrassHardnessMultiplier = [this] { return yellowMpl; };
        c.newTimer = [] { return std::make_shared<Timer>(); };
        // Nothing runs the stored action by itself. The returned handle just marks the entry as
        // cancelled, and the tests check that mark.
        c.nextFrame = [this](std::function<void()> f) {
            auto delayed = std::make_shared<Delayed>(Delayed{std::move(f)});
            nextFrame.push_back(delayed);
            return engine::rx::Disposable([delayed] { delayed->cancelled = true; });
        };
        c.deltaTime = [this] { return pump.GetTime().DeltaTime(); };
        c.gameProfile = profile;
        c.islandProxy = island;
        c.heroCommonFx = commonFx;
        c.heroAvatar = avatar;
        c.heroBoostFx = boostFx;
        c.skinsConfig = skins;
        c.grassTypesConfig = grassTypes;
        c.versionConfig = flags;
        c.hayStack.push = [this](Hay&, engine::tween::Callback<void()> landed) {
            landings.push_back(std::move(landed));
        };
        // Returns no piece but still names a type, so UnloadHay has to report the type without
        // relying on a hay object.
        c.hayStack.pop = [](EGrass& t) -> Hay* {
            t = EGrass::Green;
            return nullptr;
        };
        c.hayStack.resetHayStack = [this] { ++resets; };
        c.hayStack.addSkipedHay = [this](EGrass) { ++skipped; };
        c.hayStack.setFullState = [this](bool f) { fullStates.push_back(f); };
        hero = std::make_unique<HeroController>(std::move(c));
        hero->Initialize();
    }
    // One frame, then the controller's tick (as the container's tick list runs it).
    void Frame(double dt = 1.0 / 60.0) {
        // The pump goes first, because Tick reads the delta time of the frame that has just
        // passed.
        pump.Pump(1, dt);
        hero->Tick();
    }
    Hay& AnyHay() { return pump.TestScene().CreateGameObject("Hay").AddComponent<Hay>(); }
};

TEST_F(HeroControllerTest, NoCuttingForMoreThanATenthOfASecondMeansNoForce) {
    Make();
    island->Erase(EGrass::Red);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 40);
    EXPECT_TRUE(hero->IsStruggle().Value());  // 10 / 40 < 0.5
    // Seven frames of 1/60 s are about 0.117 s, just over the tenth of a second after which the
    // force falls to 0 and the struggle ends with it.
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_EQ(hero->GrassForce(), 0);
    EXPECT_FALSE(hero->IsStruggle().Value());
}

// The result is the larger of 10 and 40, not their sum and not an average.
TEST_F(HeroControllerTest, TwoTypesCutTogetherGiveTheHarderOne) {
    Make();
    island->Erase(EGrass::Green);
    island->Erase(EGrass::Red);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 40);
}

TEST_F(HeroControllerTest, FirstLevelYellowUsesTheRemoteMultiplier) {
    yellowMpl = 1.5f;
    profile->LevelNumber.SetValue(1);
    Make();
    island->Erase(EGrass::Yellow);
    Frame();
    // 3 * 1.5 = 4.5 rounds up to 5. On level 2 the multiplier is still 1.5 but no longer applies,
    // so the plain hardness of 3 returns.
    EXPECT_EQ(hero->GrassForce(), 5);
    profile->LevelNumber.SetValue(2);
    island->Erase(EGrass::Yellow);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 3);
}

// Two ways to find no hardness, a type that is not in the level's list and no level at all. Both
// must give 0 instead of failing.
TEST_F(HeroControllerTest, TypeMissingFromTheIslandResistsWithZero) {
    Make();
    island->Erase(EGrass::Purple);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 0);
    island->hasLevel = false;
    island->Erase(EGrass::Red);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 0);
}

TEST_F(HeroControllerTest, InfinitePowerNeverStruggles) {
    power = INT_MAX;
    Make();
    island->Erase(EGrass::Red);
    Frame();
    EXPECT_FALSE(hero->IsStruggle().Value());
}

// With the flag on, cutting gives no force until 5 erases have come with no gap above 0.05 s
// between them.
TEST_F(HeroControllerTest, DelayedDebuffNeedsAnUnbrokenBurst) {
    flags->WithHeroDelaySpeedDebaf = true;
    grassTypes->EraseCountToDebuff = 5;
    grassTypes->DelayBetweenErase = 0.05f;
    Make();
    for (int i = 0; i < 4; ++i) island->Erase(EGrass::Red);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 0);
    // Six frames are 0.1 s, twice the delay allowed. Had the first four erases been kept, the next
    // four would make eight and the force would already be 40.
    for (int i = 0; i < 6; ++i) Frame();  // pause longer than the delay: the count starts again
    for (int i = 0; i < 4; ++i) island->Erase(EGrass::Red);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 0);
    // One frame is about 0.017 s, within the delay, so this erase is the fifth of the same burst.
    island->Erase(EGrass::Red);
    Frame();
    EXPECT_EQ(hero->GrassForce(), 40);
}

// LoadHay only reserves a place: two pieces stored plus one in flight make a total of 3, while the
// resource stays at 2. The landing callback turns the reservation into a stored piece and then
// checks fullness.
TEST_F(HeroControllerTest, HayInFlightCountsInTotalAndFullOnlyWhenItLands) {
    Make();
    hero->AddHays(2, false);
    hero->LoadHay(AnyHay());
    EXPECT_EQ(hero->Total(), 3);
    EXPECT_EQ(hero->Resource().Value(), 2);
    EXPECT_EQ(hero->Reserved(), 1);
    EXPECT_FALSE(hero->IsFull().Value());  // a reservation alone does not re-evaluate
    landings.at(0)();
    EXPECT_EQ(hero->Resource().Value(), 3);
    EXPECT_EQ(hero->Reserved(), 0);
    EXPECT_TRUE(hero->IsFull().Value());
    // The stack hears of fullness only when it changes: one false, then one true, although the
    // amount changed twice.
    EXPECT_EQ(fullStates, (std::vector<bool>{false, true}));
}

// The callback can outlive the controller's active life, so it must do nothing after Dispose. The
// reservation stays at 1, which shows that the landing was ignored as a whole and not half
// applied.
TEST_F(HeroControllerTest, APieceLandingAfterDisposeCountsNothing) {
    Make();
    hero->LoadHay(AnyHay());
    hero->Dispose();
    landings.at(0)();
    EXPECT_EQ(hero->Resource().Value(), 0);
    EXPECT_EQ(hero->Reserved(), 1);
}

TEST_F(HeroControllerTest, TrunkSizeLevelReevaluatesFullness) {
    Make();
    hero->AddHays(3, false);
    EXPECT_TRUE(hero->IsFull().Value());
    // The new size is set before the level changes, because the level change is what makes the
    // controller read it again. Three pieces fill a trunk of 3 but not one of 10.
    trunkSize = 10;
    profile->Upgrades[EUpgrade::TrunkSize]->SetValue(1);
    EXPECT_FALSE(hero->IsFull().Value());
}

// Hay from the avatar's event takes the same path as LoadHay: it counts in the total at once and
// in the resource after landing.
TEST_F(HeroControllerTest, AvatarCollectedHayIsLoadedInTwoSteps) {
    Make();
    avatar->hayCollected.OnNext(&AnyHay());
    EXPECT_EQ(hero->Total(), 1);
    landings.at(0)();
    EXPECT_EQ(hero->Resource().Value(), 1);
}

TEST_F(HeroControllerTest, UnloadingTheLastPieceResetsTheStackAndFiresPerPiece) {
    Make();
    // The second argument marks the pieces as skipped, so the stack is told of each one through
    // addSkipedHay.
    hero->AddHays(2, true);
    EXPECT_EQ(skipped, 2);
    int unloads = 0;
    auto d = hero->OnUnloadHay().Subscribe([&] { ++unloads; });
    EGrass type;
    hero->UnloadHay(type);
    EXPECT_EQ(type, EGrass::Green);
    // One piece is left, so the stack must not be reset yet; the reset belongs to the unload that
    // brings the count to 0.
    EXPECT_EQ(resets, 0);
    hero->UnloadHay(type);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(unloads, 2);
}

// The burst waits a frame after the switch, so nothing plays until the stored action is run. The
// way back from Driver to Mower queues nothing, and the list stays at one entry.
TEST_F(HeroControllerTest, MowerToDriverPlaysTheBurstOneFrameLater) {
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    Make();
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    EXPECT_EQ(commonFx->nextUpgrades, 0);
    ASSERT_EQ(nextFrame.size(), 1u);
    EXPECT_FALSE(nextFrame[0]->cancelled);
    nextFrame[0]->action();
    EXPECT_EQ(commonFx->nextUpgrades, 1);
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    EXPECT_EQ(nextFrame.size(), 1u);
}

// The hero going away before the next frame takes the burst with it, disposed or not.
class HeroControllerBurstOwner : public HeroControllerTest, public ::testing::WithParamInterface<bool> {};
// The action captures the controller, so it must be cancelled whichever way the controller ends.
// The true case checks that Dispose does it at once; the false case leaves it to the destructor.
TEST_P(HeroControllerBurstOwner, EndingTheControllerCancelsThePendingBurst) {
    const bool disposeFirst = GetParam();
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    Make();
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    ASSERT_EQ(nextFrame.size(), 1u);
    EXPECT_FALSE(nextFrame[0]->cancelled);
    if (disposeFirst) {
        hero->Dispose();
        EXPECT_TRUE(nextFrame[0]->cancelled);
    }
    hero.reset();
    EXPECT_TRUE(nextFrame[0]->cancelled);
    EXPECT_EQ(commonFx->nextUpgrades, 0);
}
INSTANTIATE_TEST_SUITE_P(DisposedOrDestroyed, HeroControllerBurstOwner, ::testing::Bool());

// Going from 0 to 1 plays the burst, while the return to 0 is a restart and stays quiet, so the
// count remains 1.
TEST_F(HeroControllerTest, CycleChangePlaysTheBurstButNotABackToTheStart) {
    Make();
    profile->UpgradeCycle.SetValue(1);
    EXPECT_EQ(commonFx->nextUpgrades, 1);
    profile->UpgradeCycle.SetValue(0);
    EXPECT_EQ(commonFx->nextUpgrades, 1);
}

TEST_F(HeroControllerTest, AvatarWithoutBoostPointPausesTheBoostEffects) {
    // Just the Driver is given a boost point; the Farmer has none and so cannot show the effects
    // anywhere.
    avatar->boostPoints[EAvatar::Driver] = {0, 1, 0};
    profile->AcitveAvatar.SetValue(EAvatar::Driver);
    Make();
    // The exact list pins the start: the effects are resumed first and then placed, each once.
    EXPECT_EQ(boostFx->calls, (std::vector<std::string>{"UnpauseAll", "SetOffset"}));
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    EXPECT_EQ(boostFx->calls.back(), "PauseAll");
}

// A used skin of None means that none was ever chosen, so Initialize buys the config's default.
// The purchase is requested once, through the callback.
TEST_F(HeroControllerTest, FirstStartWithoutSkinBuysTheDefault) {
    profile->UsedSkin.SetValue(ESkin::None);
    Make();
    EXPECT_EQ(purchased, std::vector<ESkin>{ESkin::Skin01});
}

}  // namespace
