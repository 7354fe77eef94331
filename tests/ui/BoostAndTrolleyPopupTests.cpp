/*
 * Tests the boost and trolley popups by driving their real controllers with hand-fired signals.
 * Each fixture's Make puts a fake pick-up or station in place, sets the prices, then builds and
 * initializes the controller. A test then fires interact or blur as the hero would and checks the
 * controller's answers, the current screen, the gem balance and what the fake was asked to do.
 * Level and remote mode are set before Make, while gems are changed during the test.
 */
#include "ui/screens/UiBoostController.h"
#include "ui/screens/UiTrolleyContorller.h"

#include "core/profile/GameProfile.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"
#include "world/hub/ITrolleyBuilding.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/support/fakes/FakeBoostsManager.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeIslandProxy.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace game {
namespace {

using namespace testing;

// Keeps just the current screen, with no history; a closed popup is seen as the screen going back
// to None.
class Navigator final : public IUiNavigator {
public:
    const engine::rx::ReadOnlyReactiveProperty<EScreen>& Screen() const override { return screen; }
    void Open(EScreen s) override { screen.SetValue(s); }
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
};

class Booster final : public IBoosterFacade {
public:
    EBoost Type() const override { return type; }
    bool IsActive() const override { return true; }
    engine::rx::Observable<IBoosterFacade*> OnInteract() const override { return interact; }
    engine::rx::Observable<engine::rx::Unit> OnBlur() const override { return blur; }
    engine::rx::Observable<EBoost> OnTake() const override { return take; }
    void ShowBooster(const glm::vec3&, EBoost) override {}
    void Hide() override {}
    // Counts the take before announcing it, so a listener already sees the new count.
    void Take() override {
        ++takes;
        take.Execute(type);
    }
    EBoost type = EBoost::BladeSize;
    int takes = 0;
    engine::rx::ReactiveCommand<IBoosterFacade*> interact;
    engine::rx::ReactiveCommand<engine::rx::Unit> blur;
    engine::rx::ReactiveCommand<EBoost> take;
};

// The leading :: is needed: inside namespace game, a plain testing finds game::testing and not
// GoogleTest.
class BoostPopup : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, so that a test can first choose the level and
    // remote mode the controller starts with.
    void Make() {
        spawner->booster = &booster;
        config.BoosterBuyPrice = 15;
        UiBoostController::Deps deps{spawner, boosts, config, remote, profile, wallet, navigator};
        // The booster system is switched on explicitly, before the deps are moved into the
        // controller.
        deps.featureFlags.WithBoosterSystem = true;
        controller = std::make_unique<UiBoostController>(std::move(deps));
        controller->Initialize();
    }
    // Declared before the controller, so it is destroyed after it; the spawner holds only a raw
    // pointer to this object.
    Booster booster;
    std::shared_ptr<FakeBoosterSpawner> spawner = std::make_shared<FakeBoosterSpawner>();
    std::shared_ptr<FakeBoostsManager> boosts = std::make_shared<FakeBoostsManager>();
    BoostsConfig config;
    // Pick-ups from the first level: a popup that the remote mode disables opens nothing.
    std::shared_ptr<RemoteConfig> remote = [] {
        auto r = std::make_shared<RemoteConfig>();
        r->BoosteSystemMode = EBoostMode::None;
        return r;
    }();
    std::shared_ptr<FakeProfileManager> profile = std::make_shared<FakeProfileManager>();
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<Navigator> navigator = std::make_shared<Navigator>();
    std::unique_ptr<UiBoostController> controller;
};

TEST_F(BoostPopup, OpensOnInteractAndClosesOnBlur) {
    Make();
    booster.interact.Execute(&booster);
    EXPECT_TRUE(controller->IsOpen());
    EXPECT_EQ(controller->Type(), EBoost::BladeSize);
    EXPECT_EQ(navigator->screen.Value(), EScreen::Boost);
    booster.blur.Execute();
    EXPECT_FALSE(controller->IsOpen());
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);
}

// One row: under this mode and at this level, whether the boost is expected to be free.
struct FreeCase {
    EBoostMode mode;
    int level;
    bool free;
};

class BoostPopupFree : public BoostPopup, public ::testing::WithParamInterface<FreeCase> {};

// The same flag is checked three ways: the offer, the result of TakeFree and the pick-up itself.
// On a paid level TakeFree must refuse and leave takes at 0.
TEST_P(BoostPopupFree, IsFreeOnTheModesFirstSpawnLevelOnly) {
    remote->BoosteSystemMode = GetParam().mode;
    profile->profile->LevelNumber.SetValue(GetParam().level);
    Make();
    booster.interact.Execute(&booster);
    EXPECT_EQ(controller->IsFree(), GetParam().free);
    EXPECT_EQ(controller->TakeFree(), GetParam().free);
    EXPECT_EQ(booster.takes, GetParam().free ? 1 : 0);
}

// Each mode is tried on its free level and on the one after: None gives level 1 free and 2 paid,
// FromSecondLevel gives 2 free and 3 paid.
INSTANTIATE_TEST_SUITE_P(Modes, BoostPopupFree,
                         ::testing::Values(FreeCase{EBoostMode::None, 1, true}, FreeCase{EBoostMode::None, 2, false},
                                           FreeCase{EBoostMode::FromSecondLevel, 2, true},
                                           FreeCase{EBoostMode::FromSecondLevel, 3, false}),
                         [](const auto& info) {
                             // Each mode occurs twice, so the level is added to keep the names
                             // unique, as GoogleTest requires.
                             return engine::EnumName(info.param.mode) + "_Level" + std::to_string(info.param.level);
                         });

TEST_F(BoostPopup, TakingForGemsTakesThePickupThenAppliesTheBoost) {
    // Level 5 lies past the free level of the None mode, so the boost has to be bought.
    profile->profile->LevelNumber.SetValue(5);
    Make();
    booster.interact.Execute(&booster);
    // 10 gems are below the price of 15, so the purchase is refused and no boost is applied. The
    // popup stays usable: the next attempt needs no new interact.
    wallet->hard = 10;
    EXPECT_FALSE(controller->TakeForGems());
    EXPECT_TRUE(boosts->applied.empty());
    wallet->hard = 20;
    EXPECT_TRUE(controller->TakeForGems());
    // 20 gems less the price of 15 leave 5, so the earlier refusal took nothing.
    EXPECT_EQ(wallet->hard, 5);
    EXPECT_EQ(booster.takes, 1);
    EXPECT_EQ(boosts->applied, (std::vector<std::pair<EBoost, bool>>{{EBoost::BladeSize, false}}));
    EXPECT_FALSE(controller->IsOpen());
}

class Station final : public ITrolleyBuilding {
public:
    engine::rx::Observable<bool> OnHeroInteract() const override { return interact; }
    // One command backs the upload, loaded and reset signals, because no test here fires them; a
    // test that needs one of them alone must split it.
    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() const override { return unit; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyLoaded() const override { return unit; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyReset() const override { return unit; }
    engine::rx::Observable<bool> OnBought() const override { return interact; }
    void SetActive(bool state) override { calls.push_back(state ? "active" : "inactive"); }
    void SetRewardMultiplier(float) override {}
    void ResetRewardMultiplier() override {}
    // Only records the purchase and fires no bought signal.
    void BoughtHandler(bool isFree) override { calls.push_back(isFree ? "bought free" : "bought paid"); }
    bool IsPointInsideZone(glm::vec2) const override { return false; }
    bool IsPointInsideZone(glm::vec2, float) const override { return false; }
    bool IsInitialized() const override { return true; }
    engine::rx::ReactiveCommand<bool> interact;
    engine::rx::ReactiveCommand<engine::rx::Unit> unit;
    std::vector<std::string> calls;
};

class TrolleyPopup : public ::testing::Test {
protected:
    // The station must be on the island before loading completes. That signal is fired after
    // Initialize, once the controller has had the chance to subscribe.
    void Make() {
        island->trolley = &station;
        config.Price = 25;
        config.PaidLevelFrom = 4;
        controller = std::make_unique<UiTrolleyContorller>(
            UiTrolleyContorller::Deps{level, island, config, profile, wallet, navigator});
        controller->Initialize();
        level->loadingComplete.Execute();
    }
    // The island proxy holds a raw pointer to the station, which outlives the controller because
    // it is declared first.
    Station station;
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<FakeIslandProxy> island = std::make_shared<FakeIslandProxy>();
    TrolleyConfig config;
    std::shared_ptr<FakeProfileManager> profile = std::make_shared<FakeProfileManager>();
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<Navigator> navigator = std::make_shared<Navigator>();
    std::unique_ptr<UiTrolleyContorller> controller;
};

TEST_F(TrolleyPopup, OffersTheTrolleyFreeBelowThePaidLevelAndStartsTheStation) {
    // Level 3 is the last one below PaidLevelFrom, which Make sets to 4.
    profile->profile->LevelNumber.SetValue(3);
    Make();
    station.interact.Execute(true);
    ASSERT_TRUE(controller->IsOpen());
    EXPECT_EQ(navigator->screen.Value(), EScreen::Trolley);
    EXPECT_TRUE(controller->IsFree());
    EXPECT_TRUE(controller->TakeFree());
    // The exact list also fixes the order: the station is activated before the purchase is handed
    // to it.
    EXPECT_EQ(station.calls, (std::vector<std::string>{"active", "bought free"}));
    // Taken on this island: entering again opens nothing.
    station.interact.Execute(false);
    station.interact.Execute(true);
    EXPECT_FALSE(controller->IsOpen());
    // The next island load forgets it.
    level->loadingComplete.Execute();
    station.interact.Execute(true);
    EXPECT_TRUE(controller->IsOpen());
}

TEST_F(TrolleyPopup, FromThePaidLevelItCostsItsGemPrice) {
    // Level 4 equals PaidLevelFrom, so the paid range includes its lower bound.
    profile->profile->LevelNumber.SetValue(4);
    Make();
    station.interact.Execute(true);
    EXPECT_FALSE(controller->IsFree());
    EXPECT_FALSE(controller->TakeFree());
    // Tried before the test funds the wallet, so it must fail.
    EXPECT_FALSE(controller->TakeForGems());
    wallet->hard = 30;
    EXPECT_TRUE(controller->TakeForGems());
    // 30 gems less the price of 25 leave 5.
    EXPECT_EQ(wallet->hard, 5);
    // The refused attempts left no trace: the list holds a single activation and a single paid
    // purchase.
    EXPECT_EQ(station.calls, (std::vector<std::string>{"active", "bought paid"}));
}

TEST_F(TrolleyPopup, LeavingTheZoneClosesTheScreen) {
    Make();
    station.interact.Execute(true);
    // False is the hero leaving; nothing was taken, so the popup must close on this signal alone.
    station.interact.Execute(false);
    EXPECT_FALSE(controller->IsOpen());
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);
}

}  // namespace
}  // namespace game
