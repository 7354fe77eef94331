// The HUD's boost items against the real column: set-up by the remote mode, timers, ad buttons
// after a despawn, endless boosts, the buildings zone, travel, availability per placement, and
// the two effects.

#include "ui/hud/HudBoostController.h"
#include "ui/hud/HudBoostView.h"

#include "core/profile/GameProfile.h"
#include "farm/buildings/IBuildingsZone.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/RemoteConfig.h"
#include "ui/widgets/NetButtonBase.h"

#include "engine/core/GameObject.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeAdsManager.h"
#include "tests/support/fakes/FakeBoostsManager.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace game {
namespace {

using namespace testing;

// Lends a fixture object as a shared_ptr whose deleter does nothing, so the fixture stays the
// owner. Naming T picks the interface. The object has to outlive the controller that holds the
// pointer.
template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

// The order matters: SetUp() fills the config in this order, and the item order in the column is
// checked against it.
constexpr EBoost kTypes[] = {EBoost::GatherArea, EBoost::BladeSize, EBoost::EndlessTrunk, EBoost::MaxDamage};

// Every boost listed, switched off, with 30 s on its timer.
class Boosts final : public FakeBoostsManager {
public:
    Boosts() {
        for (EBoost t : kTypes) {
            states.emplace(t, false);
            timers.emplace(t, 30.0f);
        }
    }
};

// The buildings zone reduced to a switch, with the hero starting outside.
class Zone final : public IBuildingsZone {
public:
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const override { return inside; }
    engine::rx::ReactiveProperty<bool> inside{false};
};

// Fixture for the boost column. SetUp() prepares the view and config, Make() builds the
// controller, and Receive() delivers the remote mode that lets it create the items. Item() and the
// helpers after it work only once items exist.
class HudBoost : public ::testing::Test {
protected:
    void SetUp() override {
        view = &HudBoostView::Build(pump.TestScene());
        // With the level set to 1 below, the player is under this limit, so items begin hidden
        // unless a test raises the level.
        config.AlwaysShowAfterLevel = 3;
        config.HudItemPrefab = "HudBoostItem";
        for (EBoost t : kTypes) {
            // The asset names are derived from the enum name: MaxDamage gives Boost_MaxDamage and
            // Boost_MaxDamage_Ads.
            const std::string name(engine::EnumName(t));
            config.Boosters.push_back({t, name, "Boost_" + name, "Boost_" + name + "_Ads", ""});
        }
        profile->LevelNumber.SetValue(1);
    }
    void TearDown() override {
        // Disposes the controller before the fixture's members go away, while the view and the
        // fakes it listens to still exist. A test may fail before Make(), hence the check.
        if (controller) controller->Dispose();
    }
    // Builds and initializes a controller from the current fixture state. Anything that must hold
    // from the beginning, such as an endless boost or a high level, is set before this call.
    void Make(bool withSystem = true) {
        HudBoostController::Deps d;
        d.view = Borrow<IHudBoostView>(*view);
        d.boostsConfig = config;
        d.profile = profile;
        d.ads = ads;
        d.boosts = boosts;
        d.zone = zone;
        d.spawner = spawner;
        d.level = level;
        d.featureFlags.WithBoosterSystem = withSystem;
        // The same config object that Receive() writes to, so the controller sees the mode chosen
        // there.
        d.remoteConfig = remote->config;
        d.remoteManager = remote;
        controller = std::make_unique<HudBoostController>(std::move(d));
        controller->Initialize();
    }
    // The mode is written before the state changes, because subscribers react to the state during
    // SetValue and would otherwise read the old mode. The frame afterwards lets the new items
    // settle.
    void Receive(EBoostMode mode) {
        remote->config->BoosteSystemMode = mode;
        remote->ready.SetValue(ERemoteConfigState::Received);
        pump.Pump();
    }
    // Reaches the concrete view behind the controller's interface pointer. at() throws if the
    // items were never made.
    UiBoostItemView& Item(EBoost type) { return *dynamic_cast<UiBoostItemView*>(controller->Items().at(type)); }
    bool TimerShown(EBoost type) { return Item(type).GetParts().timerObject->ActiveSelf(); }
    bool AdsShown(EBoost type) { return Item(type).GetParts().adsObject->ActiveSelf(); }
    void SetActive(EBoost type, bool on) { boosts->states.at(type).SetValue(on); }

    // The pump is declared first because the tween driver and the scene come from it, and the
    // controller last so that it is destroyed first.
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    HudBoostView* view = nullptr;
    BoostsConfig config;
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<FakeAdsManager> ads = std::make_shared<FakeAdsManager>();
    std::shared_ptr<Boosts> boosts = std::make_shared<Boosts>();
    std::shared_ptr<Zone> zone = std::make_shared<Zone>();
    std::shared_ptr<FakeBoosterSpawner> spawner = std::make_shared<FakeBoosterSpawner>();
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::unique_ptr<HudBoostController> controller;
};

struct TimerCase {
    float seconds;
    const char* text;
};

class HudBoostTimerText : public ::testing::TestWithParam<TimerCase> {};

// The game:: qualifier is needed: inside the test the plain name means the fixture class, not the
// function under test.
TEST_P(HudBoostTimerText, ReadsTheSecondsRoundedUpAsMinutesAndTwoDigits) {
    EXPECT_EQ(game::HudBoostTimerText(GetParam().seconds), GetParam().text);
}

// Rounding up happens before the split into minutes, so 59.01 becomes 60 and reads 1:00, not 0:60.
// Negative time is held at 0:00, and minutes are not padded, as in 10:00.
INSTANTIATE_TEST_SUITE_P(Times, HudBoostTimerText,
                         ::testing::Values(TimerCase{75.0f, "1:15"}, TimerCase{5.0f, "0:05"}, TimerCase{4.2f, "0:05"},
                                           TimerCase{0.0f, "0:00"}, TimerCase{59.01f, "1:00"},
                                           TimerCase{600.0f, "10:00"}, TimerCase{-1.0f, "0:00"}),
                         [](const auto& info) { return engine::testing::CaseName("seconds", info.param.seconds); });

// Two separate reasons for an empty column: the remote mode left at Disabled, and the feature flag
// off while the mode would allow items. EBoostMode::None is not an off switch; the other tests get
// their items with it.
TEST_F(HudBoost, DisabledOrSwitchedOffMakesNoItems) {
    Make();
    remote->ready.SetValue(ERemoteConfigState::Received);  // the mode stayed Disabled
    EXPECT_TRUE(controller->Items().empty());
    EXPECT_TRUE(view->Items().empty());
    // The first controller is disposed before Make() replaces it, so its subscriptions do not
    // react to the second part.
    controller->Dispose();
    Make(false);
    Receive(EBoostMode::None);
    EXPECT_TRUE(controller->Items().empty());
    EXPECT_TRUE(view->Items().empty());
}

TEST_F(HudBoost, OneHiddenAdItemPerBoostInListOrder) {
    Make();
    Receive(EBoostMode::None);
    ASSERT_EQ(view->Items().size(), 4u);
    // The controller's lookup by type and the view's list must point at the same item, with the
    // first boost of the config in first place.
    EXPECT_EQ(controller->Items().at(EBoost::GatherArea), view->Items()[0]);
    for (EBoost t : kTypes) {
        EXPECT_FALSE(Item(t).IsVisible());
        EXPECT_FALSE(TimerShown(t));
        EXPECT_TRUE(AdsShown(t));
    }
    // A second readiness report sets nothing up again.
    remote->ready.SetValue(ERemoteConfigState::TimeOut);
    EXPECT_EQ(view->Items().size(), 4u);
}

// In this mode boost changes on level 1 leave the item hidden. From level 2 on an activation shows
// it with its timer.
TEST_F(HudBoost, FromSecondLevelTheHandlersWaitForLevelTwo) {
    Make();
    Receive(EBoostMode::FromSecondLevel);
    EXPECT_EQ(controller->SpawnFromLevel(), 2);
    SetActive(EBoost::BladeSize, true);
    EXPECT_FALSE(Item(EBoost::BladeSize).IsVisible());
    // Switched off again so that the later activation is a real change from false to true on level
    // 2.
    SetActive(EBoost::BladeSize, false);
    profile->LevelNumber.SetValue(2);
    boosts->timers.at(EBoost::BladeSize).SetValue(75.0f);
    SetActive(EBoost::BladeSize, true);
    EXPECT_TRUE(Item(EBoost::BladeSize).IsVisible());
    EXPECT_TRUE(TimerShown(EBoost::BladeSize));
    EXPECT_EQ(Item(EBoost::BladeSize).GetParts().timerText->GetText(), "1:15");
    // 4.2 s rounds up to 0:05, and the label follows the timer while the boost runs, with no new
    // activation.
    boosts->timers.at(EBoost::BladeSize).SetValue(4.2f);
    EXPECT_EQ(Item(EBoost::BladeSize).GetParts().timerText->GetText(), "0:05");
}

TEST_F(HudBoost, ADespawnedPickupOffersItsBoostForAnAdThatAppliesItWithEffects) {
    Make();
    Receive(EBoostMode::None);
    // Two placements are involved. The boost's own one decides whether its button is connected,
    // while the video that is shown and completed belongs to the shared HudBoost placement.
    ads->available = {EAdsPlacement::Boost_MaxDamage, EAdsPlacement::HudBoost};
    ads->loaded.SetValue(true);
    spawner->despawn.Execute(EBoost::MaxDamage);
    EXPECT_TRUE(Item(EBoost::MaxDamage).IsVisible());
    EXPECT_TRUE(AdsShown(EBoost::MaxDamage));
    EXPECT_FALSE(Item(EBoost::BladeSize).IsVisible());
    pump.Pump();
    Item(EBoost::MaxDamage).GetParts().adsButton->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(ads->shown, std::vector<EAdsPlacement>{EAdsPlacement::HudBoost});
    // The boost is applied on completion of the ad, not on the click. The click on its own has
    // only produced the request checked above.
    ads->Complete(EAdsPlacement::HudBoost);
    EXPECT_EQ(boosts->applied, (std::vector<std::pair<EBoost, bool>>{{EBoost::MaxDamage, false}}));
}

// A running boost keeps its timer; the despawn must not swap it for an ad button.
TEST_F(HudBoost, ADespawnWhileTheBoostRunsChangesNothing) {
    Make();
    Receive(EBoostMode::None);
    SetActive(EBoost::BladeSize, true);
    spawner->despawn.Execute(EBoost::BladeSize);
    EXPECT_TRUE(TimerShown(EBoost::BladeSize));
    EXPECT_FALSE(AdsShown(EBoost::BladeSize));
}

TEST_F(HudBoost, AnEndlessBoostShowsNeitherTimerNorAdButton) {
    // Registered before Make(), so the boost is already endless when the controller sets its item
    // up.
    boosts->endless.insert(EBoost::GatherArea);
    Make();
    Receive(EBoostMode::None);
    SetActive(EBoost::GatherArea, true);
    EXPECT_TRUE(Item(EBoost::GatherArea).IsVisible());
    EXPECT_FALSE(TimerShown(EBoost::GatherArea));
    EXPECT_FALSE(AdsShown(EBoost::GatherArea));
    // Announced again after the set-up: the same.
    boosts->apply.Execute(EBoost::GatherArea);
    EXPECT_FALSE(TimerShown(EBoost::GatherArea));
    EXPECT_FALSE(AdsShown(EBoost::GatherArea));
}

// Compares three kinds of item: one seen through a despawn, one running and one never seen. Inside
// the zone just the running one stays; leaving brings back the seen one but does not reveal the
// one never seen.
TEST_F(HudBoost, TheBuildingsZoneHidesItemsWhoseBoostIsNotRunning) {
    Make();
    Receive(EBoostMode::None);
    spawner->despawn.Execute(EBoost::MaxDamage);  // seen
    SetActive(EBoost::BladeSize, true);           // running
    zone->inside.SetValue(true);
    EXPECT_FALSE(Item(EBoost::MaxDamage).IsVisible());
    EXPECT_TRUE(Item(EBoost::BladeSize).IsVisible());
    EXPECT_FALSE(Item(EBoost::EndlessTrunk).IsVisible());
    zone->inside.SetValue(false);
    EXPECT_TRUE(Item(EBoost::MaxDamage).IsVisible());
    EXPECT_TRUE(Item(EBoost::BladeSize).IsVisible());
    EXPECT_FALSE(Item(EBoost::EndlessTrunk).IsVisible());  // never seen
    // A boost that ends inside the zone hides there.
    zone->inside.SetValue(true);
    // The end of the boost takes away its reason to be visible in the zone, so it hides at once
    // without waiting for a zone change.
    SetActive(EBoost::BladeSize, false);
    EXPECT_FALSE(Item(EBoost::BladeSize).IsVisible());
}

// On level 4, above the limit of 3, all items are shown from the start. Travel overrides that and
// also clears the activated mark that the despawn could have left.
TEST_F(HudBoost, TravelHidesEveryItemAndClearsItsMarkEvenWhenItemsAreAlwaysShown) {
    profile->LevelNumber.SetValue(4);  // above AlwaysShowAfterLevel
    Make();
    Receive(EBoostMode::None);
    for (EBoost t : kTypes) EXPECT_TRUE(Item(t).IsVisible());
    spawner->despawn.Execute(EBoost::MaxDamage);
    level->travel.Execute(5);
    for (EBoost t : kTypes) {
        EXPECT_FALSE(Item(t).IsVisible());
        EXPECT_FALSE(Item(t).IsActivated);
    }
    // Back only through a later change.
    zone->inside.SetValue(true);
    zone->inside.SetValue(false);
    // BladeSize was never despawned or activated in this test. It returns because the level is
    // still above the limit when the zone change makes the controller decide again.
    EXPECT_TRUE(Item(EBoost::BladeSize).IsVisible());
}

TEST_F(HudBoost, EachAdButtonIsConnectedByItsOwnBoostsPlacement) {
    Make();
    Receive(EBoostMode::None);
    // HudBoost is available for all items, yet BladeSize alone may connect, since the other
    // boosts' own placements are missing from the set.
    ads->available = {EAdsPlacement::Boost_BladeSize, EAdsPlacement::HudBoost};
    ads->loaded.SetValue(true);
    for (EBoost t : kTypes)
        EXPECT_EQ(Item(t).GetParts().adsButton->IsConnected(), t == EBoost::BladeSize) << engine::EnumName(t);
    // No boost maps to the general Gameplay placement, while a value that is no known boost throws
    // instead of falling back to it.
    EXPECT_EQ(HudBoostPlacement(EBoost::None), EAdsPlacement::Gameplay);
    EXPECT_EQ(HudBoostPlacement(EBoost::EndlessTrunk), EAdsPlacement::Boost_EndlessTrunk);
    EXPECT_THROW(HudBoostPlacement(static_cast<EBoost>(9)), std::out_of_range);
}

TEST_F(HudBoost, ARechargePlaysTheRechargedEffect) {
    Make();
    Receive(EBoostMode::None);
    ASSERT_NE(view->RechargeEffect(), nullptr);
    EXPECT_FALSE(view->RechargeEffect()->IsPlaying());
    boosts->recharge.Execute();
    EXPECT_TRUE(view->RechargeEffect()->IsPlaying());
    // Two seconds is longer than the effect, so it must have stopped by itself.
    pump.PumpSeconds(2.0);
    EXPECT_FALSE(view->RechargeEffect()->IsPlaying());
}

// The effect follows the bar's active state: it runs while the bar is on and undoes its changes to
// the highlight when the bar goes off.
TEST(UiBoostInfinityTruckFx, SweepsWhileActiveAndPutsTheHighlightBackWhenInactive) {
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};
    engine::ui::Canvas& canvas = engine::ui::UiBuilder::CreateCanvas(pump.TestScene(), "Trunk");
    engine::ui::RectTransform& bar = engine::ui::UiBuilder::CreateRect(canvas.Rect(), "Infinite", {300, 60});
    engine::ui::RectTransform& highlight = engine::ui::UiBuilder::CreateRect(bar, "Highlight", {300, 20});
    highlight.SetAnchoredPosition({0, -40});
    // Switched off before the component is added, so the first activation below is what starts the
    // effect.
    bar.GetGameObject().SetActive(false);
    auto& fx =
        bar.GetGameObject().AddComponent<UiBoostInfinityTruckFx>(highlight, bar, UiBoostInfinityTruckFx::Settings{});
    EXPECT_FALSE(fx.IsRunning());
    bar.GetGameObject().SetActive(true);
    EXPECT_TRUE(fx.IsRunning());
    pump.PumpSeconds(0.3);
    // After 0.3 s the highlight has left its rest height of -40 and the bar is scaled above its
    // normal size.
    EXPECT_GT(fx.HighlightPosition().y, -40.0f);
    EXPECT_GT(bar.GetTransform().LocalScale().x, 1.0f);
    bar.GetGameObject().SetActive(false);
    EXPECT_FALSE(fx.IsRunning());
    // Back at exactly the starting position, so the next run does not begin from wherever the
    // sweep was interrupted.
    EXPECT_EQ(fx.HighlightPosition(), glm::vec2(0, -40));
    // Again and again, not only once.
    bar.GetGameObject().SetActive(true);
    pump.PumpSeconds(3.0);
    EXPECT_TRUE(fx.IsRunning());
}

}  // namespace
}  // namespace game
