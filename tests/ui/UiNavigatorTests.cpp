/*
 * Drives a screen navigator from its two inputs, direct Open calls and the active building, and
 * checks which screens are visible. The navigator keeps one current screen id, and the screens
 * carrying that id have their game objects switched on. Fakes supply the level and the building
 * locks, while real screens live in a pumped scene. Controller tests add a guard against
 * reopening, whose timers run on a separate scheduler that has to be updated after each pumped
 * frame.
 */
#include "core/config/GameplayConfig.h"
#include "engine/core/GameObject.h"
#include "engine/rx/FrameScheduler.h"
#include "farm/buildings/Buildings.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "ui/navigator/UiNavigator.h"
#include "ui/screens/UiControllerBase.h"
#include "ui/screens/UiLockedScreen.h"
#include "ui/screens/UiScreen.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Adds nothing to the base screen: the navigator tests need just an id and visibility.
class PlainScreen : public UiScreen {};

// Gives the shared controller logic a screen to work on. It keeps a plain reference, so the screen
// must outlive it.
class TestController final : public UiControllerBase {
public:
    TestController(std::shared_ptr<IUiNavigator> n, std::shared_ptr<engine::rx::FrameScheduler> s, IUiScreen& screen)
        : UiControllerBase(std::move(n), std::move(s)), _screen(screen) {}
    IUiScreen& Screen() override { return _screen; }

private:
    IUiScreen& _screen;
};

class Navigator : public ::testing::Test {
protected:
    // Screens and navigator need each other, so the wiring goes in steps: create the screens,
    // build the navigator from their list, then hand it back to them. The locked screen is
    // constructed again afterwards because its first call had no navigator to give. Initialize
    // comes last, once all the links are in place.
    void SetUp() override {
        gameplay->BuildingNames[EBuilding::Market] = "Market";
        gameplay->UnlockBuildingByLevel[EBuilding::Market] = 3;
        gameplay->UnlockBuildingByLevel[EBuilding::Barn] = 5;
        upgrade = &Add<PlainScreen>(EScreen::Upgrade, true);
        shop = &Add<PlainScreen>(EScreen::Shop, false);
        // A second screen with the same id, to show that an id may belong to several screens at
        // once.
        shopTwin = &Add<PlainScreen>(EScreen::Shop, false);
        locked = &Add<UiLockedScreen>(EScreen::Locked, false);
        locked->Construct(nullptr, buildings, gameplay);
        navigator = std::make_shared<UiNavigator>(screens, buildings, wallet);
        for (UiScreen* s : all) s->Construct(navigator);
        locked->Construct(navigator, buildings, gameplay);
        navigator->Initialize();
        pump.Pump();
    }

    // Creates a screen on its own game object and enters it in both lists. Screens must be added
    // before the navigator is built, since it receives the list at that point.
    template <typename S>
    S& Add(EScreen id, bool closeButton) {
        engine::GameObject& go = scene.CreateGameObject("Screen");
        S& s = go.AddComponent<S>();
        s.Configure(id, closeButton);
        // The scene owns the component, so this shared pointer has an empty owner and never
        // deletes it. An ordinary one would destroy the screen a second time.
        screens.push_back(std::shared_ptr<IUiScreen>(std::shared_ptr<void>(), &s));
        all.push_back(&s);
        return s;
    }
    bool Shown(UiScreen* s) const { return s->GetGameObject().ActiveSelf(); }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    // Reads the pump's clock whenever the scheduler asks. The scheduler does not advance by
    // itself: a test pumps a frame first and then calls Update.
    engine::rx::FrameScheduler scheduler{[this] {
        const auto& t = pump.GetTime();
        return engine::rx::FrameTimes{static_cast<std::int64_t>(t.FrameCount()), t.ScaledTime(), t.UnscaledTime(),
                                      t.Realtime()};
    }};
    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    // Built from the level, which therefore has to be declared above it.
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(level);
    std::shared_ptr<testing::FakeGameController> wallet = std::make_shared<testing::FakeGameController>();
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::vector<std::shared_ptr<IUiScreen>> screens;
    std::vector<UiScreen*> all;
    UiScreen* upgrade = nullptr;
    UiScreen* shop = nullptr;
    UiScreen* shopTwin = nullptr;
    UiLockedScreen* locked = nullptr;
    std::shared_ptr<UiNavigator> navigator;
};

TEST_F(Navigator, StartsAtNoneWithEveryScreenHidden) {
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    for (UiScreen* s : all) EXPECT_FALSE(Shown(s));
}

TEST_F(Navigator, ExactlyTheScreensOfTheCurrentIdAreShown) {
    navigator->Open(EScreen::Shop);
    EXPECT_TRUE(Shown(shop));
    EXPECT_TRUE(Shown(shopTwin));
    EXPECT_FALSE(Shown(upgrade));
    navigator->Open(EScreen::Upgrade);
    EXPECT_FALSE(Shown(shop));
    EXPECT_TRUE(Shown(upgrade));
    // An id without a screen is still accepted as current, and the previous screen is hidden.
    navigator->Open(EScreen::RateUs);  // no screen carries it: all hidden, id current
    EXPECT_EQ(navigator->Screen().Value(), EScreen::RateUs);
    for (UiScreen* s : all) EXPECT_FALSE(Shown(s));
}

TEST_F(Navigator, BuildingsMapToScreens) {
    struct Case {
        EBuilding building;
        EScreen screen;
    };
    for (Case c : {Case{EBuilding::Upgrade, EScreen::Upgrade}, Case{EBuilding::Shop, EScreen::Shop},
                   Case{EBuilding::Map, EScreen::Map}, Case{EBuilding::FarmUpgrade, EScreen::FarmUpgrade},
                   Case{EBuilding::Hayloft, EScreen::None}, Case{EBuilding::Barn, EScreen::None},
                   Case{EBuilding::Sell, EScreen::None}, Case{EBuilding::None, EScreen::None}}) {
        // Buildings without a screen of their own, such as Barn or Sell, map to None.
        EXPECT_EQ(navigator->GetScreen(c.building), c.screen) << static_cast<int>(c.building);
    }
    // The lock takes priority over the building's own screen and is looked up at call time: Shop
    // gave its own screen a moment ago and now gives Locked.
    wallet->locked[EBuilding::Shop] = true;
    EXPECT_EQ(navigator->GetScreen(EBuilding::Shop), EScreen::Locked);
}

TEST_F(Navigator, WalkingIntoALockedBuildingShowsItsNameAndLevel) {
    wallet->locked[EBuilding::Market] = true;
    wallet->locked[EBuilding::Barn] = true;
    // Setting the active building reaches the navigator within the assignment, so the checks need
    // no pumped frame. The level text comes from the unlock table, where Market has 3.
    buildings->Active.SetValue(EBuilding::Market);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Locked);
    EXPECT_TRUE(Shown(locked));
    EXPECT_EQ(locked->BuildingNameText(), "Market");
    EXPECT_EQ(locked->RequiredLevelText(), "level 3");
    buildings->Active.SetValue(EBuilding::None);
    buildings->Active.SetValue(EBuilding::Barn);  // no configured name: the enumeration name
    EXPECT_EQ(locked->BuildingNameText(), "Barn");
    EXPECT_EQ(locked->RequiredLevelText(), "level 5");
}

TEST_F(Navigator, LeavingAZoneHidesEvenAScreenOpenedByAButton) {
    buildings->Active.SetValue(EBuilding::Upgrade);
    // The current screen no longer matches the zone, yet leaving the zone must still close it: the
    // navigator does not compare the two.
    navigator->Open(EScreen::Shop);
    buildings->Active.SetValue(EBuilding::None);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    for (UiScreen* s : all) EXPECT_FALSE(Shown(s));
}

TEST_F(Navigator, WhileDisabledNothingChangesAndEnablingReplaysNothing) {
    navigator->SetUiDisabled(true);
    buildings->Active.SetValue(EBuilding::Upgrade);
    navigator->Open(EScreen::Shop);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    for (UiScreen* s : all) EXPECT_FALSE(Shown(s));
    // Upgrade is still the active building here, but enabling does not look at it again. A zone
    // entered while disabled opens nothing until the active building changes.
    navigator->SetUiDisabled(false);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
}

TEST_F(Navigator, ObserversHearOnlyChanges) {
    std::vector<EScreen> heard;
    // Subscribing delivers the current value at once, which explains the first None. The repeated
    // Open of Shop adds nothing, so four values are reduced to three.
    auto sub = navigator->Screen().Subscribe([&](EScreen s) { heard.push_back(s); });
    navigator->Open(EScreen::Shop);
    navigator->Open(EScreen::Shop);
    navigator->Open(EScreen::None);
    EXPECT_EQ(heard, (std::vector<EScreen>{EScreen::None, EScreen::Shop, EScreen::None}));
}

TEST_F(Navigator, TheCloseButtonOpensNoneAndShowAndCloseFire) {
    int shows = 0, closes = 0;
    // Subscribed after the setup, so the hiding done at the start is not counted.
    auto a = upgrade->OnShow().Subscribe([&] { ++shows; });
    auto b = upgrade->OnClose().Subscribe([&] { ++closes; });
    navigator->Open(EScreen::Upgrade);
    pump.Pump();  // the screen's first start wires its button
    upgrade->PressCloseButton();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(Navigator, AClosedControllerCannotReopenForAQuarterSecondButZonesCan) {
    // Wraps the fixture's own scheduler without taking ownership, since the controller asks for a
    // shared pointer.
    std::shared_ptr<engine::rx::FrameScheduler> sched(std::shared_ptr<void>(), &scheduler);
    TestController controller(navigator, sched, *upgrade);
    controller.OpenHandler();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Upgrade);
    controller.CloseHandler();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    // The close has just raised the guard, so this request is dropped rather than remembered for
    // later.
    controller.OpenHandler();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    buildings->Active.SetValue(EBuilding::Upgrade);  // the zone is not held back
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Upgrade);
    buildings->Active.SetValue(EBuilding::None);
    // These frames must add up to more than the reopen delay. Both calls are needed: the pump
    // moves the clock and Update lets the timer notice it.
    for (int i = 0; i < 20; ++i) {
        pump.Pump();
        scheduler.Update();
    }
    controller.OpenHandler();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Upgrade);
    controller.Dispose();
}

// Every close lifts the guard its own quarter second later: a close made while an earlier one is
// still waiting is lifted by that earlier one first, and a close after that lift is lifted by the
// later close's time, not its own. After Dispose a close holds the guard for good.
TEST_F(Navigator, EachCloseLiftsTheReopenGuardAQuarterSecondAfterItself) {
    std::shared_ptr<engine::rx::FrameScheduler> sched(std::shared_ptr<void>(), &scheduler);
    TestController controller(navigator, sched, *upgrade);
    auto frame = [&] {
        pump.Pump();
        scheduler.Update();
    };
    // The guard is measured in unscaled time, so the game's time scale plays no part in the limits
    // below.
    auto now = [&] { return pump.GetTime().UnscaledTime(); };
    // Runs frames until the guard falls and reports whether it did. The cap of 600 frames turns a
    // guard that never falls into a failure instead of a hang.
    auto lifted = [&] {
        for (int i = 0; i < 600 && controller.IsOpenDelay; ++i) frame();
        return !controller.IsOpenDelay;
    };
    const double first = now();
    controller.CloseHandler();
    // Puts the second close about 0.1 s after the first, inside its quarter second, so that two
    // timers overlap.
    for (int i = 0; i < 60 && now() < first + 0.1; ++i) frame();
    const double second = now();
    controller.CloseHandler();
    ASSERT_TRUE(lifted());
    // Taking the first close as 0, the second comes near 0.1 and the guard falls from 0.25 on,
    // before the second timer is due near 0.35.
    EXPECT_GE(now(), first + UiControllerBase::ReopenDelay);
    EXPECT_LT(now(), second + UiControllerBase::ReopenDelay);
    // Raised again near 0.25, the guard is due to fall near 0.5 by its own timer, but the second
    // timer takes it down near 0.35. The limits below separate the two.
    controller.CloseHandler();  // before the second close's time
    ASSERT_TRUE(controller.IsOpenDelay);
    const double third = now();
    ASSERT_TRUE(lifted());
    EXPECT_GE(now(), second + UiControllerBase::ReopenDelay);
    EXPECT_LT(now(), third + UiControllerBase::ReopenDelay);
    for (int i = 0; i < 600 && now() < third + 1.0; ++i) frame();  // the third close's timer lifts a lifted guard
    EXPECT_FALSE(controller.IsOpenDelay);

    // Earlier timers have run out by now, so in these rounds each close has to be lifted by its
    // own timer.
    for (int round = 0; round < 3; ++round) {
        controller.CloseHandler();
        ASSERT_TRUE(lifted());
    }
    controller.Dispose();
    controller.CloseHandler();
    // Disposal ended the timers but not the guard: a later close still raises it, and with nothing
    // scheduled no number of frames takes it down.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(controller.IsOpenDelay);
    EXPECT_EQ(scheduler.ActiveCount(), 0u);
}

TEST_F(Navigator, CloseHandlerOfAScreenNotCurrentLeavesTheCurrentOne) {
    // No scheduler is given, so closing has to work without one here.
    TestController controller(navigator, nullptr, *upgrade);
    navigator->Open(EScreen::Shop);
    // The controller's screen is Upgrade while Shop is current. Closing must compare the two
    // first, or a late close would shut a screen that belongs to someone else.
    controller.CloseHandler();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Shop);
    EXPECT_TRUE(Shown(shop));
}

}  // namespace
}  // namespace game
