/*
 * Exercises TutorialController, which turns game events and saved progress into wishes to show or
 * hide hints. The fixture plays the game's side: tests push values into the currency, trunk,
 * building, star and travel streams, set the stick and the clock, then read back the hints and
 * saved flags. Whatever should hold from the beginning has to be set before Start, which builds
 * and initializes the controller. The stick is polled by Tick, while the other rules react when
 * their stream changes.
 */
#include "core/config/TutorialConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/Subject.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeTutorialHints.h"
#include "ui/tutorial/TutorialController.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

using H = ETutorialHint;

// The commands are open to the tests, so executing one raises the event that the controller gets
// through the interface.
struct StarLevel final : IGcLevel {
    engine::rx::Observable<int> OnTravel() const override { return travel; }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loaded; }
    void SetProgress(float) override {}
    engine::rx::Observable<int> OnStarReceived() const override { return stars; }
    engine::rx::ReactiveCommand<int> travel;
    engine::rx::ReactiveCommand<engine::rx::Unit> loaded;
    engine::rx::ReactiveCommand<int> stars;
};

class Tutorial : public ::testing::Test {
protected:
    Tutorial() {
        for (int i = 0; i < 9; ++i) profile->Levels.push_back(std::make_shared<LevelProfile>(true));
        profile->LevelNumber.SetValue(1);
        // Limits the tests below work with: two showings of the unload hint, soft currency above
        // 60, and level thresholds of 2 for the map guidance and 1 for the map screen block.
        config->ToUploadCounts = 2;
        config->ToUpgradeCurrencyAmount = 60;
        config->ToMapShowWithLevel = 2.0f;
        config->ToMapPointerShowWithLevel = 2;
        config->MapScreenBlockWithLevel = 1;
        upgrade->trunkSize = 10;
    }
    TutorialProfile& Saved() { return *profile->Tutorial; }
    void Start(bool withArrows = true) {
        TutorialController::Sources s;
        s.hints = hints;
        s.profileManager = manager;
        s.profile = profile;
        s.config = config;
        s.withArrows = withArrows;
        s.level = level;
        s.upgrade = upgrade;
        s.erasedOne = erased.AsObservable();
        s.trunkLoad = trunk.AsObservable();
        s.activeBuilding = building.AsObservable();
        // This and the clock below read the fixture's fields at each call, so a test moves the
        // stick or the time by just assigning to them.
        s.joystickDirection = [this] { return stick; };
        s.realtime = [this] { return now; };
        controller = std::make_unique<TutorialController>(s);
        controller->Initialize();
    }
    bool On(H hint) const { return hints->IsActive(hint); }
    // Writes to the current level's profile, so LevelNumber has to be set first.
    void SetStars(int stars) { profile->CurrentLevel()->Stars.SetValue(stars); }

    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeProfileManager> manager = std::make_shared<testing::FakeProfileManager>(profile);
    std::shared_ptr<testing::FakeTutorialHints> hints = std::make_shared<testing::FakeTutorialHints>();
    std::shared_ptr<TutorialConfig> config = std::make_shared<TutorialConfig>();
    std::shared_ptr<StarLevel> level = std::make_shared<StarLevel>();
    std::shared_ptr<testing::FakeGcUpgrade> upgrade = std::make_shared<testing::FakeGcUpgrade>();
    engine::rx::Subject<ErasedTexel> erased;
    engine::rx::ReactiveProperty<int> trunk{0};
    engine::rx::ReactiveProperty<EBuilding> building{EBuilding::None};
    glm::vec2 stick{0.0f};
    double now = 100.0;
    // Declared last, so it is destroyed before the streams it listens to and the fields it reads.
    std::unique_ptr<TutorialController> controller;
};

TEST_F(Tutorial, ANewPlayerIsShownTheMoveHandUntilTheStickFirstMoves) {
    Start();
    EXPECT_TRUE(On(H::Move));
    EXPECT_TRUE(On(H::ToIslandArrows));
    controller->Tick();
    EXPECT_TRUE(On(H::Move));
    stick = {0.0f, 1e-6f};  // squared length below 1e-10: not a move
    controller->Tick();
    EXPECT_FALSE(Saved().IsMoved);
    stick = {0.3f, 0.0f};
    controller->Tick();
    EXPECT_FALSE(On(H::Move));
    EXPECT_TRUE(On(H::ToIslandArrows));
    EXPECT_TRUE(Saved().IsMoved);
    // One save for the first move; the first mow below adds a second, and the repeated texel adds
    // none.
    EXPECT_EQ(manager->throttled, 1);
    // The first cut texel ends the island arrows, once.
    erased.OnNext({});
    EXPECT_FALSE(On(H::ToIslandArrows));
    EXPECT_TRUE(Saved().IsFirstMowed);
    erased.OnNext({});
    EXPECT_EQ(manager->throttled, 2);
}

TEST_F(Tutorial, APlayerWhoHasMovedStartsWithoutTheMoveHints) {
    Saved().IsMoved = true;
    Start();
    EXPECT_FALSE(On(H::Move));
    EXPECT_FALSE(On(H::ToIslandArrows));
    stick = {1.0f, 0.0f};
    controller->Tick();
    // Stricter than being off: with the move already saved, neither Start nor Tick touches a hint
    // at all.
    EXPECT_TRUE(hints->calls.empty());
    erased.OnNext({});  // still counts as the first mow
    EXPECT_TRUE(Saved().IsFirstMowed);
    EXPECT_FALSE(On(H::ToIslandArrows));
}

struct UpgradeCase {
    bool withArrows;
    H hint;
};

// Runs the same rule for both styles of guidance; only the hint expected on screen differs.
class ToUpgrade : public Tutorial, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(ToUpgrade, ShowsAboveTheThresholdHidesInTheZoneAndComesBackOnlyAfterDippingBelow) {
    Saved().IsMoved = true;
    Start(GetParam().withArrows);
    const H hint = GetParam().hint;
    // Reaching the limit is not enough: 60 is not above 60, but 61 is.
    profile->SoftCurrency.SetValue(60);
    EXPECT_FALSE(On(hint));
    profile->SoftCurrency.SetValue(61);
    EXPECT_TRUE(On(hint));
    building.SetValue(EBuilding::Upgrade);
    EXPECT_FALSE(On(hint));
    EXPECT_TRUE(On(H::BuyUpgrade));
    building.SetValue(EBuilding::None);
    // From 61 to 80 the currency stays above the limit, so leaving the zone does not bring the
    // hint back.
    profile->SoftCurrency.SetValue(80);
    EXPECT_FALSE(On(hint));  // the flag did not change
    // Going down to 50 and up to 70 crosses the limit twice. The flag turns false and then true,
    // and that change shows the hint again.
    profile->SoftCurrency.SetValue(50);
    profile->SoftCurrency.SetValue(70);
    EXPECT_TRUE(On(hint));
    // Buying the first upgrade ends the buy hint for good.
    upgrade->bought.OnNext({1, EUpgrade::TrunkSize});
    EXPECT_FALSE(On(H::BuyUpgrade));
    EXPECT_TRUE(Saved().IdBoughtFirstUpgrade);
    // The same entry showed the buy hint earlier; the saved purchase now holds it back.
    building.SetValue(EBuilding::Upgrade);
    EXPECT_FALSE(On(H::BuyUpgrade));
}

INSTANTIATE_TEST_SUITE_P(Family, ToUpgrade,
                         ::testing::Values(UpgradeCase{true, H::ToUpgradePath}, UpgradeCase{false, H::ToUpgrade}),
                         [](const auto& info) { return info.param.withArrows ? "WithArrows" : "WithoutArrows"; });

TEST_F(Tutorial, AFullTrunkShowsTheUnloadHintAndItsCountStopsAtTheMost) {
    Saved().IsMoved = true;
    Start();
    // The trunk size is 10, so a load of 10 is full and the 3 below is not.
    trunk.SetValue(10);
    EXPECT_TRUE(On(H::ToUnloadPath));
    EXPECT_EQ(Saved().ToUploadCount, 1);
    // The hiding starts the wait with the clock at 100; the next two tries come at 101 and 102.
    trunk.SetValue(3);
    EXPECT_FALSE(On(H::ToUnloadPath));
    now += 1.0;  // within 1.5 s of the hiding: nothing
    trunk.SetValue(10);
    EXPECT_FALSE(On(H::ToUnloadPath));
    EXPECT_EQ(Saved().ToUploadCount, 1);
    now += 1.0;  // the next change of the load, 2 s after the hiding
    // Time passing does nothing by itself, the load has to change. 11 differs from the 10 already
    // set and still counts as full.
    trunk.SetValue(11);
    EXPECT_TRUE(On(H::ToUnloadPath));
    EXPECT_EQ(Saved().ToUploadCount, 2);
    trunk.SetValue(0);
    // Well past the 1.5 seconds, so only the count, 2 of 2, can stop the hint.
    now += 5.0;
    trunk.SetValue(10);
    EXPECT_FALSE(On(H::ToUnloadPath));  // shown twice: enough
}

TEST_F(Tutorial, AnEndlessTrunkHidesTheUnloadHintAndGivesItsCountBack) {
    Saved().IsMoved = true;
    Start(false);
    trunk.SetValue(10);
    ASSERT_TRUE(On(H::ToUnload));
    // Both values are set before the load changes, because the rule acts on that change.
    upgrade->infiniteTrunk = true;
    upgrade->trunkSize = 1000;
    trunk.SetValue(11);
    EXPECT_FALSE(On(H::ToUnload));
    // The showing had raised the count to 1; taking it back means it does not use up one of the
    // two allowed.
    EXPECT_EQ(Saved().ToUploadCount, 0);
}

TEST_F(Tutorial, WithNoUnloadShowingsAllowedTheRuleIsNeverInstalled) {
    Saved().IsMoved = true;
    config->ToUploadCounts = 0;
    Start();
    trunk.SetValue(10);
    EXPECT_FALSE(On(H::ToUnloadPath));
    EXPECT_EQ(Saved().ToUploadCount, 0);
}

TEST_F(Tutorial, TheThirdStarOnAnEarlyLevelPointsToTheMapAndTravelEndsIt) {
    Saved().IsMoved = true;
    Start(false);
    // Two stars are not enough; the guidance waits for the third.
    level->stars.Execute(2);
    EXPECT_FALSE(On(H::ToMapArrows));
    level->stars.Execute(3);
    EXPECT_TRUE(On(H::ToMapArrows));
    EXPECT_TRUE(On(H::ToMap));
    EXPECT_TRUE(On(H::ToMapCamera));
    level->travel.Execute(2);
    EXPECT_FALSE(On(H::ToMapArrows));
    EXPECT_FALSE(On(H::ToMap));
    EXPECT_FALSE(On(H::ToMapCamera));
    EXPECT_TRUE(Saved().IsFirstTravelComplete);
}

TEST_F(Tutorial, WithArrowsTheMapGuidanceIsAPathAndNoPointer) {
    Saved().IsMoved = true;
    Start(true);
    level->stars.Execute(3);
    EXPECT_TRUE(On(H::ToMapPath));
    EXPECT_FALSE(On(H::ToMapArrows));
    EXPECT_FALSE(On(H::ToMap));
}

TEST_F(Tutorial, AboveBothMapThresholdsTheThirdStarAndTravelChangeNothing) {
    Saved().IsMoved = true;
    Saved().IsFirstTravelComplete = true;
    // Level 3 is above both map thresholds, 2.0 and 2.
    profile->LevelNumber.SetValue(3);
    Start(false);
    level->stars.Execute(3);
    EXPECT_FALSE(On(H::ToMapArrows));
    EXPECT_FALSE(On(H::ToMap));
    EXPECT_FALSE(On(H::ToMapCamera));
    // Reset to false, so that a write by the travel event would show.
    Saved().IsFirstTravelComplete = false;
    level->travel.Execute(4);
    EXPECT_FALSE(Saved().IsFirstTravelComplete);
}

TEST_F(Tutorial, TheMapZoneShowsTheTravelHintOnlyOnceTheIslandHasAStar) {
    Saved().IsMoved = true;
    Start();
    building.SetValue(EBuilding::Map);
    EXPECT_FALSE(On(H::MapTransition));
    // The star arrives while the zone is already open, so nothing changes until the zone is left
    // and entered again.
    SetStars(1);
    EXPECT_FALSE(On(H::MapTransition));  // only on entering
    building.SetValue(EBuilding::None);
    building.SetValue(EBuilding::Map);
    EXPECT_TRUE(On(H::MapTransition));
    building.SetValue(EBuilding::Upgrade);
    EXPECT_FALSE(On(H::MapTransition));
}

TEST_F(Tutorial, TheMapScreenIsBlockedOnEarlyLevelsWithThreeStarsAndFreedLater) {
    Saved().IsMoved = true;
    SetStars(3);
    Start();
    building.SetValue(EBuilding::Map);
    EXPECT_TRUE(On(H::MapScreenBlock));
    building.SetValue(EBuilding::None);
    // Level 2 is above the block threshold of 1, so entering the map no longer blocks the screen.
    profile->LevelNumber.SetValue(2);
    hints->calls.clear();
    building.SetValue(EBuilding::Map);
    EXPECT_FALSE(On(H::MapScreenBlock));
    // Turned off even when it was never on.
    hints->wishes.clear();
    hints->calls.clear();
    building.SetValue(EBuilding::None);
    building.SetValue(EBuilding::Map);
    // Calling back() on an empty vector is undefined, so the test has to stop here if no call was
    // made.
    ASSERT_FALSE(hints->calls.empty());
    EXPECT_EQ(hints->calls.back(), std::make_pair(H::MapScreenBlock, false));
}

TEST_F(Tutorial, DisposingReleasesEveryRule) {
    Start();
    controller->Dispose();
    // Cleared after Dispose, so calls made while disposing do not count.
    hints->calls.clear();
    erased.OnNext({});
    // With a live controller a load of 10 would show the unload hint, and the 500 below, far over
    // 60, the upgrade hint.
    trunk.SetValue(10);
    building.SetValue(EBuilding::Map);
    profile->SoftCurrency.SetValue(500);
    EXPECT_TRUE(hints->calls.empty());
}

}  // namespace
}  // namespace game
