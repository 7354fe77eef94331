// The upgrade screen with its controller, the real navigator and the real upgrade service: tabs
// by avatar, the saw tab's upgrade cycle, the locked tabs, the close interstitial, the locked
// building and the farm screen.

#include "ui/screens/UiUpgradeController.h"
#include "ui/screens/UiUpgradeElementController.h"
#include "ui/screens/UiUpgradeScreen.h"

#include "core/config/HeroConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/GcUpgrade.h"
#include "farm/buildings/Buildings.h"
#include "services/EFirstInter.h"
#include "services/RemoteConfig.h"
#include "ui/navigator/UiNavigator.h"
#include "ui/screens/UiLockedScreen.h"
#include "ui/screens/UiUpgradeElementView.h"
#include "ui/screens/UiUpgradeInstaller.h"
#include "ui/widgets/NetButtonBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeAdsManager.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace testing;

// Exercises the upgrade screen in two ways: live, with frames pumped through a scene, and as
// layout data before anything is built. In the live tests a change of the active building makes
// the navigator show the screen or the locked notice, and the controller then chooses the tab and
// its blocks from the profile. Level changes and completed ads alter the profile, and the blocks
// follow it. SetUp builds the parts, the test adjusts the profile and fakes, and Make then
// initializes the navigator and the controller, in that order. The last tests break a layout on
// purpose, check the shipped layouts, and run the farm screen without a controller.
UpgradeConfig Table(int levelsInCycle, int count) {
    UpgradeConfig c;
    c.LevelsInCycle = levelsInCycle;
    // Entry i costs 10 * i, and the entry's index serves as its bonus.
    for (int i = 0; i < count; ++i) c.Levels.push_back({10 * i, i});
    return c;
}

// A component's shared pointer that never deletes it: the scene owns it.
template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    // Unlike an empty pointer this one has a control block, so weak pointers to it work for as
    // long as a copy is kept.
    return std::shared_ptr<T>(&object, [](T*) {});
}

class UpgradeScreenTest : public ::testing::Test {
protected:
    // Builds everything except the controller and leaves the navigator uninitialized, so a test
    // can still change the profile, the fakes and the remote configuration before Make.
    void SetUp() override {
        for (EUpgrade t : {EUpgrade::SawCount, EUpgrade::ProngsCount, EUpgrade::RotationSpeed})
            config->Upgrades[t] = Table(5, 16);  // three cycles
        // Without cycles the whole table is a single run, and level 5 is the last of its six
        // entries.
        for (EUpgrade t : {EUpgrade::FarmerSawSpeed, EUpgrade::FarmerProngsCount}) config->Upgrades[t] = Table(0, 6);
        for (const auto& entry : engine::EnumNames<EUpgrade>::Entries)
            profile->Upgrades[entry.value] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
        // Below the trolley's unlock level of 3, so that tab starts out locked unless a test
        // raises the number.
        profile->LevelNumber.SetValue(1);
        upgrades = std::make_shared<GcUpgrade>(
            GcUpgrade::Collaborators{profiles, wallet, config, std::make_shared<HeroConfig>(), remote});
        upgrades->Initialize();
        screen = UiUpgradeScreen::Build(pump.TestScene());
        ASSERT_NE(screen, nullptr);
        auto& lockedObject = pump.TestScene().CreateGameObject("Locked");
        locked = &lockedObject.AddComponent<UiLockedScreen>();
        locked->Configure(EScreen::Locked, false);
        // Starts hidden, so finding it active later means that the navigator showed it.
        lockedObject.SetActive(false);
        buildings = std::make_shared<Buildings>(std::make_shared<FakeGcLevel>());
        navigator = std::make_shared<UiNavigator>(
            std::vector<std::shared_ptr<IUiScreen>>{Borrow<IUiScreen>(*screen), Borrow<IUiScreen>(*locked)}, buildings,
            wallet);
        // The navigator takes the screens in its constructor, and the screen needs the navigator
        // in turn, so the screen receives it afterwards in this second step.
        screen->Construct(navigator);
        trolley.UpgradeUnlockOnLevel = 3;
    }
    // The controller goes first, while the navigator it was given still works. It is null in a
    // test that never called Make.
    void TearDown() override {
        if (controller) controller->Dispose();
        navigator->Dispose();
    }
    // Initializes the navigator before the controller, then pumps a frame so that the screen has
    // settled before the first check. Profile values that the start should see must be set before
    // this call.
    void Make() {
        navigator->Initialize();
        UiUpgradeController::Deps d;
        d.screen = Borrow<IUiUpgradeScreen>(*screen);
        d.profile = profile;
        d.upgradesConfig = config;
        d.trolleyConfig = trolley;
        d.ads = ads;
        d.remoteConfig = remote->config;
        d.buildings = buildings;
        d.upgrades = upgrades;
        d.gameController = wallet;
        d.navigator = navigator;
        controller = std::make_unique<UiUpgradeController>(std::move(d));
        controller->Initialize();
        pump.Pump();
    }
    // Making the building active is what asks for the screen: the navigator watches that value and
    // shows the screen or the locked notice. The frame lets it take effect.
    void Enter() {
        buildings->Active.SetValue(EBuilding::Upgrade);
        pump.Pump();
    }
    // With no active building the screen closes. A test that wants to open it again has to let
    // some frames pass first.
    void Leave() {
        buildings->Active.SetValue(EBuilding::None);
        pump.Pump();
    }
    // Writes the level straight into the profile, past the service and the wallet, so no price is
    // paid and a level can be reached in one step.
    void SetLevel(EUpgrade type, int level) { profile->Upgrades.at(type)->SetValue(level); }
    // A reference to the live partition in the screen, not a copy, so its objects can be read and
    // clicked.
    UiUpgradePartition& Partition(EUpgradePartition p) { return screen->GetParts().tabs.Find(p); }
    // Reads the root's own flag, so a tab can count as shown even while the screen around it is
    // hidden.
    bool Shown(EUpgradePartition p) { return Partition(p).Root->ActiveSelf(); }
    bool CycleBlockShown(EUpgradePartition p) { return Partition(p).UpgradeCycleBlock->ActiveSelf(); }
    bool ListShown(EUpgradePartition p) { return Partition(p).UpgradeListBlock->ActiveSelf(); }
    // Returns a reference into the screen's list, so the caller clicks the real button. A
    // partition without a button throws, which fails the test at once instead of passing a null
    // on.
    UIUpgradeMenuButton& Menu(EUpgradePartition p) {
        for (auto& b : screen->GetParts().tabs.MenuButtons)
            if (b.UpgradePartition == p) return b;
        throw std::out_of_range("menu");
    }

    // Declared first and so destroyed last: the scene owns the screen and the locked notice, which
    // the navigator and the controller only borrow.
    engine::testing::FramePump pump;
    std::shared_ptr<FakeProfileManager> profiles = std::make_shared<FakeProfileManager>();
    std::shared_ptr<GameProfile> profile = profiles->profile;
    std::shared_ptr<UpgradesConfig> config = std::make_shared<UpgradesConfig>();
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::shared_ptr<FakeAdsManager> ads = std::make_shared<FakeAdsManager>();
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<GcUpgrade> upgrades;
    std::shared_ptr<Buildings> buildings;
    std::shared_ptr<UiNavigator> navigator;
    TrolleyConfig trolley;
    UiUpgradeScreen* screen = nullptr;
    UiLockedScreen* locked = nullptr;
    std::unique_ptr<UiUpgradeController> controller;
};

// Integer division drops the extra entry for level 0: sixteen entries hold fifteen steps, which is
// three whole cycles, numbered 0 to 2.
TEST_F(UpgradeScreenTest, TheMaxCycleCountIsTheSawTablesLevelsOverItsCycleLength) {
    Make();
    EXPECT_EQ(controller->MaxCycleCount(), 3);  // 16 / 5
}

TEST_F(UpgradeScreenTest, AMowerGettingTheDriverByTheNextCycleAdUnlocksTheTruckAndSelectsTheSaw) {
    // Set before the screen opens, because the avatar decides which tab is shown first.
    profile->AcitveAvatar.SetValue(EAvatar::Mower);
    Make();
    Enter();
    ASSERT_TRUE(screen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(EUpgradePartition::Mower));
    EXPECT_FALSE(Shown(EUpgradePartition::Saw));
    EXPECT_FALSE(screen->GetParts().truckListBlock->ActiveSelf());
    EXPECT_TRUE(screen->GetParts().truckLockedBlock->ActiveSelf());
    // The mower's two upgrades bought out: the mower tab offers the next stage.
    SetLevel(EUpgrade::FarmerSawSpeed, 5);
    SetLevel(EUpgrade::FarmerProngsCount, 5);
    EXPECT_TRUE(CycleBlockShown(EUpgradePartition::Mower));
    EXPECT_FALSE(ListShown(EUpgradePartition::Mower));
    // No ad was made available in the fake, so both conditions for a usable button are set by
    // hand: a connection and an ad.
    Partition(EUpgradePartition::Mower).CycleButton->SetConnectedState(true);
    Partition(EUpgradePartition::Mower).CycleButton->SetAdAvailability(true);
    pump.Pump();
    // Clicks the button component itself, so the press passes through the ads button before it
    // reaches the controller.
    Partition(EUpgradePartition::Mower).CycleButton->GetGameObject().GetComponent<engine::ui::Button>()->Click();
    ASSERT_EQ(ads->shown, std::vector<EAdsPlacement>{EAdsPlacement::NextSawCycle});
    // The reward arrives with this completion. For a mower the placement that otherwise raises the
    // saw cycle grants the driver instead, so UpgradeCycle stays at 0.
    ads->Complete(EAdsPlacement::NextSawCycle);
    EXPECT_EQ(profile->AcitveAvatar.Value(), EAvatar::Driver);
    EXPECT_EQ(profile->UpgradeCycle.Value(), 0);
    EXPECT_TRUE(Shown(EUpgradePartition::Saw));
    EXPECT_FALSE(Shown(EUpgradePartition::Mower));
    // The truck's lock depends on the avatar too and is lifted in the same step, without the
    // screen being opened again.
    EXPECT_TRUE(screen->GetParts().truckListBlock->ActiveSelf());
    EXPECT_FALSE(screen->GetParts().truckLockedBlock->ActiveSelf());
}

TEST_F(UpgradeScreenTest, TheSawUpgradesAtTheTopOfTheFirstCycleShowStageOneAndTheAdRaisesTheCycle) {
    // Made available before the controller starts, so the button is usable as soon as its block
    // appears.
    ads->available.insert(EAdsPlacement::NextSawCycle);
    Make();
    Enter();
    EXPECT_TRUE(ListShown(EUpgradePartition::Saw));
    SetLevel(EUpgrade::SawCount, 5);
    SetLevel(EUpgrade::ProngsCount, 5);
    // Two of the three saw upgrades at the top are not enough; the block waits for the last one.
    EXPECT_FALSE(CycleBlockShown(EUpgradePartition::Saw));
    SetLevel(EUpgrade::RotationSpeed, 5);
    EXPECT_TRUE(CycleBlockShown(EUpgradePartition::Saw));
    EXPECT_FALSE(ListShown(EUpgradePartition::Saw));
    // The text counts from one: the profile's cycle 0 reads as Stage 1.
    EXPECT_EQ(Partition(EUpgradePartition::Saw).CycleStageText->GetText(), "Stage 1");
    AdsButton* next = Partition(EUpgradePartition::Saw).CycleButton;
    EXPECT_TRUE(next->GetGameObject().ActiveSelf());
    EXPECT_TRUE(next->IsActiveState());  // the ad is available
    ads->Complete(EAdsPlacement::NextSawCycle);
    EXPECT_EQ(profile->UpgradeCycle.Value(), 1);
    // Nobody changed the levels, but level 5 is the bottom of cycle 1, so the upgrades have room
    // again and the list comes back.
    EXPECT_FALSE(CycleBlockShown(EUpgradePartition::Saw));
    EXPECT_TRUE(ListShown(EUpgradePartition::Saw));
}

TEST_F(UpgradeScreenTest, WithoutAnAdTheNextCycleButtonWaits) {
    Make();
    Enter();
    for (EUpgrade t : {EUpgrade::SawCount, EUpgrade::ProngsCount, EUpgrade::RotationSpeed}) SetLevel(t, 5);
    EXPECT_TRUE(CycleBlockShown(EUpgradePartition::Saw));
    // The block is shown although no ad is there; only the button stays inactive.
    EXPECT_FALSE(Partition(EUpgradePartition::Saw).CycleButton->IsActiveState());
}

// A row the wallet cannot pay offers its free upgrade, which waits for its ad: not usable, veiled,
// its spinner turning, also once the screen opens and the loading state is pushed again.
TEST_F(UpgradeScreenTest, WithoutItsAdAFreeRowsButtonWaitsWithItsSpinnerOnTheOpenScreen) {
    // The flag includes inactive objects, which is needed because the screen has not been opened
    // yet.
    engine::GameObject* place = Partition(EUpgradePartition::Saw).UpgradeListBlock->FindInChildren("SawCount", true);
    ASSERT_NE(place, nullptr);
    auto* view = place->GetComponent<UiUpgradeElementView>();
    ASSERT_NE(view, nullptr);
    UiUpgradeElementController::Deps d;
    d.type = EUpgrade::SawCount;
    d.view = view;
    // The same component serves as the view and as the part that can be blocked.
    d.blockable = view;
    d.profile = profile;
    d.upgradesConfig = config;
    d.ads = ads;
    d.upgrades = upgrades;
    UiUpgradeElementController row(std::move(d));
    // The row starts before the screen is opened, so its waiting state has to survive the opening.
    row.Start();
    Make();
    Enter();
    AdsButton* free = view->GetParts().freeButton;
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(view->IsFreeShown());
    EXPECT_FALSE(view->IsBuyShown());
    // Pushes the loading state again after the free offer is already displayed. The button must go
    // on waiting, and the frames that follow let the spinner turn.
    free->SetConnectedState(false);
    pump.Pump(3);
    EXPECT_FALSE(free->IsInteractable());
    EXPECT_TRUE(free->IsVeilShown());
    EXPECT_TRUE(free->IsPreloaderShown());
    EXPECT_TRUE(free->IsPreloaderSpinning());
    // The ad loads: the offer is usable and stops waiting.
    ads->available.insert(EAdsPlacement::Upgrade_SawCount);
    ads->loaded.SetValue(true);
    // An ad alone is not enough: the lost connection from above has to be restored as well before
    // the button can be used.
    free->SetConnectedState(true);
    EXPECT_TRUE(free->IsInteractable());
    EXPECT_FALSE(free->IsPreloaderShown());
    // The row is local to this test, so its subscriptions end here, before TearDown takes the rest
    // apart.
    row.Dispose();
}

TEST_F(UpgradeScreenTest, OnTheLastCycleMaxedSawUpgradesNeverShowTheCycleBlock) {
    ads->available.insert(EAdsPlacement::NextSawCycle);
    // Cycle 2 is the last of the three, so there is no next one to offer.
    profile->UpgradeCycle.SetValue(2);
    Make();
    Enter();
    // Level 15 is the top of the third cycle and the last entry of the table. The ad is available,
    // so its absence can't be what hides the button.
    for (EUpgrade t : {EUpgrade::SawCount, EUpgrade::ProngsCount, EUpgrade::RotationSpeed}) SetLevel(t, 15);
    EXPECT_FALSE(CycleBlockShown(EUpgradePartition::Saw));
    EXPECT_TRUE(ListShown(EUpgradePartition::Saw));
    EXPECT_FALSE(Partition(EUpgradePartition::Saw).CycleButton->GetGameObject().ActiveSelf());
}

TEST_F(UpgradeScreenTest, TheTrolleyTabIsReEvaluatedOnEachShow) {
    // One level below the unlock at 3. Further down exactly 3 is enough, so the unlock level
    // itself counts as unlocked.
    profile->LevelNumber.SetValue(2);
    Make();
    Enter();
    EXPECT_FALSE(screen->GetParts().trolleyListBlock->ActiveSelf());
    EXPECT_TRUE(screen->GetParts().trolleyLockedBlock->ActiveSelf());
    Leave();
    // Changed while the screen is closed, so the next opening has to read the level afresh instead
    // of keeping its earlier answer.
    profile->LevelNumber.SetValue(3);
    pump.Pump(30);  // past the reopen guard
    Enter();
    EXPECT_TRUE(screen->GetParts().trolleyListBlock->ActiveSelf());
    EXPECT_FALSE(screen->GetParts().trolleyLockedBlock->ActiveSelf());
}

TEST_F(UpgradeScreenTest, ASelectedMenuButtonIsNotInteractableAndShowsTheDisabledSprite) {
    Make();
    Enter();
    Menu(EUpgradePartition::Truck).Button->Click();
    EXPECT_TRUE(Shown(EUpgradePartition::Truck));
    EXPECT_FALSE(Shown(EUpgradePartition::Saw));
    const auto& tabs = screen->GetParts().tabs;
    // The selected button can't be clicked again, and selecting another tab makes it usable once
    // more.
    EXPECT_FALSE(Menu(EUpgradePartition::Truck).Button->Interactable());
    // The fields named as sprites hold colours in this screen, so the image's colour is what gets
    // compared.
    EXPECT_EQ(Menu(EUpgradePartition::Truck).Button->GetGameObject().GetComponent<engine::ui::Image>()->Color(),
              tabs.DisabledButtonSprite);
    EXPECT_TRUE(Menu(EUpgradePartition::Saw).Button->Interactable());
    EXPECT_EQ(Menu(EUpgradePartition::Saw).Button->GetGameObject().GetComponent<engine::ui::Image>()->Color(),
              tabs.ActiveButtonSprite);
    // Each show starts on the saw tab again.
    Leave();
    pump.Pump(30);
    Enter();
    EXPECT_TRUE(Shown(EUpgradePartition::Saw));
    // The controller's own selection must agree with the tab on display; otherwise later refreshes
    // would act on another tab.
    EXPECT_EQ(controller->Selected(), EUpgradePartition::Saw);
}

TEST_F(UpgradeScreenTest, ALockedUpgradeBuildingShowsTheLockedNotice) {
    // The lock is set on the fake game controller, which the navigator also holds and asks before
    // it opens the screen.
    wallet->locked[EBuilding::Upgrade] = true;
    Make();
    Enter();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Locked);
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_TRUE(locked->GetGameObject().ActiveSelf());
}

// One closing rule together with the ownership of the no-ads product, and the number of
// interstitials that closing once should ask for.
struct CloseCase {
    EFirstInter rule;
    bool noAds;
    int interstitials;
};

class UpgradeScreenClose : public UpgradeScreenTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UpgradeScreenClose, AsksForAnInterstitialByEventsUnlessNoAdsIsOwned) {
    remote->config->FirstInterType = GetParam().rule;
    // The whole property is replaced, not just its value, so this has to come before Make: a
    // subscription to the former property would miss it.
    profile->Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(GetParam().noAds);
    Make();
    Enter();
    // Opening must not ask for an interstitial, so the count after closing belongs to the close
    // button alone.
    EXPECT_EQ(ads->interstitials, 0);
    screen->PressCloseButton();
    pump.Pump();
    EXPECT_FALSE(screen->GetGameObject().ActiveSelf());
    EXPECT_EQ(ads->interstitials, GetParam().interstitials);
}

// Only the rule ByEvents without the no-ads product asks for one. ByEvents appears twice, so the
// second half of the name keeps the test names distinct.
INSTANTIATE_TEST_SUITE_P(
    Rules, UpgradeScreenClose,
    ::testing::Values(CloseCase{EFirstInter::None, false, 0}, CloseCase{EFirstInter::ByEvents, false, 1},
                      CloseCase{EFirstInter::ByEvents, true, 0}, CloseCase{EFirstInter::FirstUpload, false, 0}),
    [](const auto& info) {
        return engine::testing::CaseName(engine::EnumName(info.param.rule), info.param.noAds ? "noAds" : "withAds");
    });

// --- The screens as data

UiNodeRecord& NodeAt(std::vector<UiNodeRecord>& nodes, const std::string& path) {
    // Each call handles one part of the path: Panel/Menu/Truck finds Panel, searches its children
    // for Menu, and then finds Truck there. The first node with the name wins and a missing one
    // throws. The result refers into the tree, so adding or erasing siblings can invalidate it.
    const size_t slash = path.find('/');
    for (UiNodeRecord& node : nodes)
        if (node.Name == path.substr(0, slash))
            return slash == std::string::npos ? node : NodeAt(node.Children, path.substr(slash + 1));
    throw std::out_of_range("no node " + path);
}

// An edit that breaks a correct layout in one way, and the text its error has to contain.
struct LayoutFault {
    std::string name;
    std::function<void(UiLayoutRecord&)> edit;
    std::string expected;  // a part of the error line
};

class UpgradeScreenLayoutFaults : public ::testing::TestWithParam<LayoutFault> {};

TEST_P(UpgradeScreenLayoutFaults, AreErrorsAtLoadAndBuildNothing) {
    engine::RecordErrors errors;
    std::optional<UiLayoutRecord> screen =
        UiLayout::Read(UiUpgradeScreen::kLayout, {UiUpgradeScreen::Schema()}, errors);
    std::optional<UiLayoutRecord> row = UiLayout::Read("upgrade_element", {UiUpgradeElementView::Schema()}, errors);
    // Both shipped layouts must be readable before the edit, otherwise an error found later could
    // not be blamed on it.
    ASSERT_TRUE(screen && row) << errors.Joined();
    GetParam().edit(*screen);
    // The edited record is composed in memory; the shipped layout stays as it is. Mower and Saw
    // are the partitions this screen can't do without.
    const auto composed = UiUpgradeTabs::Compose(*screen, "ui/upgrade_screen.json", UiUpgradeScreen::Schema(),
                                                 {EUpgradePartition::Mower, EUpgradePartition::Saw}, *row, errors);
    EXPECT_FALSE(composed.has_value());
    EXPECT_TRUE(errors.Contains("ui/upgrade_screen.json")) << errors.Joined();
    // The fault's own text has to appear, since a failure for some other reason would also leave
    // nothing composed.
    EXPECT_TRUE(errors.Contains(GetParam().expected)) << errors.Joined();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UpgradeScreenLayoutFaults,
    ::testing::Values(LayoutFault{"aMenuButtonNamingAMissingPartition",
                                  [](UiLayoutRecord& r) {
                                      UiNodeRecord& menu = NodeAt(r.Nodes, "Panel/Menu");
                                      // Copied before it is added, because push_back may move the
                                      // children and a reference to the first one would dangle.
                                      UiNodeRecord extra = menu.Children.front();
                                      // Animals is a real partition, but of the farm screen, so
                                      // the name itself is accepted and the missing tab is what
                                      // gets reported. Lorry in the next case is no partition at
                                      // all.
                                      extra.Name = "Animals";
                                      menu.Children.push_back(extra);
                                  },
                                  "'Panel/Menu/Animals': menu button names the missing partition Animals"},
                      LayoutFault{"aMenuButtonNamingNoPartition",
                                  [](UiLayoutRecord& r) { NodeAt(r.Nodes, "Panel/Menu/Truck").Name = "Lorry"; },
                                  "'Lorry' is not an upgrade partition"},
                      LayoutFault{"aPartitionNamingNoPartition",
                                  [](UiLayoutRecord& r) { NodeAt(r.Nodes, "Panel/Partitions/Mower").Name = "Garden"; },
                                  "'Panel/Partitions/Garden': 'Garden' is not an upgrade partition"},
                      LayoutFault{"theSawPartitionLeftOut",
                                  [](UiLayoutRecord& r) {
                                      auto& tabs = NodeAt(r.Nodes, "Panel/Partitions").Children;
                                      // Saw is second in both lists. Its menu button is erased
                                      // too, or the button would be reported for naming a missing
                                      // partition.
                                      tabs.erase(tabs.begin() + 1);
                                      auto& menu = NodeAt(r.Nodes, "Panel/Menu").Children;
                                      menu.erase(menu.begin() + 1);
                                  },
                                  "the screen needs the partition Saw"},
                      LayoutFault{"aRowNamingNoUpgrade",
                                  [](UiLayoutRecord& r) {
                                      NodeAt(r.Nodes, "Panel/Partitions/Saw/UpgradeListBlock/SawCount").Name = "Saws";
                                  },
                                  "'Saws' is not an upgrade"},
                      LayoutFault{"aPartitionWithoutItsList",
                                  [](UiLayoutRecord& r) {
                                      NodeAt(r.Nodes, "Panel/Partitions/Truck/UpgradeListBlock").Name = "List";
                                  },
                                  "a partition needs its UpgradeListBlock"}),
    [](const auto& info) { return info.param.name; });

TEST(UpgradeScreenLayout, TheShippedScreensHoldTheirTabsWithARowForEachUpgrade) {
    engine::testing::FramePump pump;
    UiUpgradeScreen* screen = UiUpgradeScreen::Build(pump.TestScene());
    UiFarmUpgradeScreen* farm = UiFarmUpgradeScreen::Build(pump.TestScene());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(farm, nullptr);
    // Returns the upgrades of a tab in the order of its rows, hidden ones included, and checks
    // each row's parts on the way. It uses EXPECT because the ASSERT macros return without a
    // value, which a function with a result does not allow.
    auto rows = [](const UiUpgradePartition& p) {
        std::vector<EUpgrade> types;
        for (auto* installer : p.UpgradeListBlock->GetComponentsInChildren<UiUpgradeInstaller>(true)) {
            const auto* view = installer->GetGameObject().GetComponent<UiUpgradeElementView>();
            EXPECT_NE(view, nullptr);
            if (view) {
                const auto& parts = view->GetParts();
                EXPECT_TRUE(parts.buyButton && parts.freeButton && parts.maxBlock && parts.priceLine &&
                            parts.priceText && parts.bonusText && parts.bar && parts.softSign && parts.hardSign)
                    << engine::EnumName(installer->Type());
            }
            types.push_back(installer->Type());
        }
        return types;
    };
    using U = EUpgrade;
    auto& tabs = screen->GetParts().tabs;
    // An ASSERT, because the next lines index into the list.
    ASSERT_EQ(tabs.MenuButtons.size(), 4u);
    EXPECT_EQ(tabs.MenuButtons[0].UpgradePartition, EUpgradePartition::Mower);
    EXPECT_EQ(tabs.MenuButtons[3].UpgradePartition, EUpgradePartition::Trolley);
    EXPECT_EQ(rows(tabs.Find(EUpgradePartition::Mower)), (std::vector<U>{U::FarmerSawSpeed, U::FarmerProngsCount}));
    EXPECT_EQ(rows(tabs.Find(EUpgradePartition::Saw)), (std::vector<U>{U::SawCount, U::ProngsCount, U::RotationSpeed}));
    EXPECT_EQ(rows(tabs.Find(EUpgradePartition::Truck)), (std::vector<U>{U::TrunkSize, U::WheelCount}));
    EXPECT_EQ(rows(tabs.Find(EUpgradePartition::Trolley)), (std::vector<U>{U::TrolleySpeed, U::TrolleyCapacity}));
    for (EUpgradePartition p : {EUpgradePartition::Mower, EUpgradePartition::Saw}) {
        EXPECT_NE(tabs.Find(p).CycleButton, nullptr);
        EXPECT_NE(tabs.Find(p).CycleStageText, nullptr);
    }
    EXPECT_NE(screen->GetParts().truckLockedBlock, nullptr);
    EXPECT_NE(screen->GetParts().trolleyLockedBlock, nullptr);
    // Must be the very same object: hiding the truck's list while it is locked then hides the rows
    // of its tab.
    EXPECT_EQ(screen->GetParts().truckListBlock, tabs.Find(EUpgradePartition::Truck).UpgradeListBlock);
    auto& farmTabs = farm->GetParts().tabs;
    EXPECT_EQ(rows(farmTabs.Find(EUpgradePartition::Animals)),
              (std::vector<U>{U::HenhouseCapacity, U::HenhouseChickenAmount, U::BarnCapacity, U::BarnCowAmount}));
    EXPECT_EQ(rows(farmTabs.Find(EUpgradePartition::Staff)),
              (std::vector<U>{U::EmployeeSpeed, U::EmployeeCapacity, U::EmployeeCount, U::FarmerBackpackCapacity}));
    EXPECT_EQ(rows(farmTabs.Find(EUpgradePartition::FarmBuildings)), (std::vector<U>{U::HayloftCapacity}));
    // A row's title stays over it, and hiding the row hides its title.
    engine::GameObject* saws = tabs.Find(EUpgradePartition::Saw).UpgradeListBlock->FindInChildren("SawCount", true);
    ASSERT_NE(saws, nullptr);
    std::vector<std::string> children;
    // Only direct children are listed, so the comparison fixes both their order and that the title
    // belongs to the row's own object.
    for (const engine::Transform* t : saws->GetTransform().Children()) children.push_back(t->GetGameObject().Name());
    EXPECT_EQ(children, (std::vector<std::string>{"Row", "Title"}));
    // Staff is a tab of the farm screen, so asking this screen for it throws instead of being
    // ignored.
    EXPECT_THROW(screen->SetMaxState(true, EUpgradePartition::Staff), std::out_of_range);
}

TEST(FarmUpgradeScreen, MenuButtonsSelectTheirTabAndAnnounceIt) {
    engine::testing::FramePump pump;
    UiFarmUpgradeScreen* built = UiFarmUpgradeScreen::Build(pump.TestScene());
    ASSERT_NE(built, nullptr);
    UiFarmUpgradeScreen& screen = *built;
    std::vector<EUpgradePartition> selected;
    auto sub = screen.OnSelectPartition().Subscribe([&](EUpgradePartition p) { selected.push_back(p); });
    // Opened directly, since no navigator or controller takes part here; the screen has to switch
    // its tabs by itself.
    screen.ShowHide(true);
    pump.Pump();
    auto& tabs = screen.GetParts().tabs;
    EXPECT_TRUE(tabs.Find(EUpgradePartition::Animals).Root->ActiveSelf());
    tabs.MenuButtons[1].Button->Click();
    // The list holds a single entry: showing the first tab on opening is not announced, only the
    // click is.
    EXPECT_EQ(selected, std::vector<EUpgradePartition>{EUpgradePartition::Staff});
    EXPECT_TRUE(tabs.Find(EUpgradePartition::Staff).Root->ActiveSelf());
    EXPECT_FALSE(tabs.Find(EUpgradePartition::Animals).Root->ActiveSelf());
    EXPECT_FALSE(tabs.MenuButtons[1].Button->Interactable());
    // Ends the subscription while the screen and the list that its handler refers to still exist.
    sub.Dispose();
}

}  // namespace
}  // namespace game
