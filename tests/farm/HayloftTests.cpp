/*
 * Checks how a hayloft stores bales, hands them to the farmer and takes new ones from a press. A
 * real controller and pile are built on fakes, and the press tests connect a press to that same
 * controller through a facade. Stored amounts live in the shared profile, so they outlast a
 * destroyed controller or press. Time moves along two paths: Tick reads the fixture's dt, while
 * flights advance only when the tween manager is updated, so a test can stop with goods in
 * mid-air. Make or MakePress must run first.
 */
#include "core/config/FarmConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/tween/TweenManager.h"
#include "farm/buildings/Buildings.h"
#include "farm/hayloft/HayloftController.h"
#include "farm/hayloft/HayloftFacade.h"
#include "farm/hayloft/IHayloftView.h"
#include "farm/stacks/FarmStackController.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "farm/unload/UnloadBuildingProduce.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBuildingBase.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"
#include "tests/support/fakes/FakeHeroFarmer.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeUnloadView.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace game {
namespace {

using engine::TweenManager;

// Keeps the last value the controller sent. The fields start at -1, so a setter that was never
// called can't pass for one that sent 0.
class RecordingHayloftView final : public IHayloftView {
public:
    void SetAmount(int a) override { amount = a; }
    void SetMax(int m) override { max = m; }
    void SetCounterHeight(float h) override { height = h; }
    int amount = -1, max = -1;
    float height = -1;
};

class Hayloft : public ::testing::Test {
protected:
    void SetUp() override {
        farmConfig->BackpackTweenDuration = 0.5f;
        farmConfig->BackpackTweenHeight = 1.0f;
        farmConfig->HayUnloadDelay = 0.5f;
        upgrades->values[EUpgrade::HayloftCapacity] = 10;
        engine::GameObject& pileObject = scene.CreateGameObject("HayPile");
        pileView = &pileObject.AddComponent<FarmStackView>();
        pileView->Configure({2, 2}, EGoods::Hay, glm::vec3(0), glm::vec3(0), false);
        pileView->Construct(farmConfig, spawner);
        // An empty owner with a raw pointer: the handle shares nothing and deletes nothing, since
        // the component belongs to its game object. An owning pointer here would delete it a
        // second time.
        std::shared_ptr<IFarmStackView> viewHandle(std::shared_ptr<void>(), pileView);
        pileController = std::make_shared<FarmStackController>(viewHandle);
        pile = &pileObject.AddComponent<FarmStackFacade>();
        pile->Construct(pileController, viewHandle);
        profile->Buildings[EBuilding::Hayloft] = std::make_shared<BuildingProfile>(false);
    }
    // The manager is shared between tests, and landing callbacks capture a test's locals by
    // reference; a flight left over must not run in a later test.
    void TearDown() override { TweenManager::Shared().KillAll(); }

    HayloftController& Make(int stored = 0) {
        Amount().SetValue(stored);
        std::shared_ptr<IFarmStackFacade> pileHandle(std::shared_ptr<void>(), pile);
        controller = std::make_shared<HayloftController>(
            HayloftController::Collaborators{profile, building, view, farmConfig, buildings, pileHandle, upgrades,
                                             farmer, profileManager, [this] { return dt; }});
        controller->Initialize();
        return *controller;
    }
    engine::rx::ReactiveProperty<int>& Amount() { return profile->Buildings[EBuilding::Hayloft]->ProductAmount; }
    // The default second outlasts the 0.5 s flight set in SetUp, so one call lands what is in the
    // air.
    void Fly(float s = 1.0f) { TweenManager::Shared().Update(s, s); }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<FarmConfig> farmConfig = std::make_shared<FarmConfig>();
    std::shared_ptr<testing::FakeGoodsSpawner> spawner =
        std::make_shared<testing::FakeGoodsSpawner>(scene, glm::vec3(1, 0.5f, 1));
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(level);
    std::shared_ptr<testing::FakeBuildingBase> building =
        std::make_shared<testing::FakeBuildingBase>(EBuilding::Hayloft);
    std::shared_ptr<RecordingHayloftView> view = std::make_shared<RecordingHayloftView>();
    std::shared_ptr<testing::FakeGcUpgrade> upgrades = std::make_shared<testing::FakeGcUpgrade>();
    std::shared_ptr<testing::FakeHeroFarmer> farmer = std::make_shared<testing::FakeHeroFarmer>();
    std::shared_ptr<testing::FakeProfileManager> profileManager = std::make_shared<testing::FakeProfileManager>();
    FarmStackView* pileView = nullptr;
    FarmStackFacade* pile = nullptr;
    std::shared_ptr<FarmStackController> pileController;
    std::shared_ptr<HayloftController> controller;
    // An eighth of a second is exact in binary, so four ticks add up to exactly the 0.5 s delay
    // with no rounding error.
    float dt = 0.125f;
};

TEST_F(Hayloft, StartRebuildsThePileAndShowsCapacityAmountAndHeight) {
    // On a 2 by 2 grid five bales fill one layer of four and begin a second with the fifth.
    Make(5);
    EXPECT_EQ(pile->Count(), 5);
    EXPECT_EQ(view->max, 10);
    EXPECT_EQ(view->amount, 5);
    EXPECT_FLOAT_EQ(view->height, 1.0f);  // two started layers of 0.5
}

TEST_F(Hayloft, LoadsInFlightAreCountedOnLandingSoBothAreTakenAtNineOfTen) {
    Make(9);
    int landed = 0;
    // Room is judged by what has landed, not by what is on its way: with 9 stored and room for 10,
    // each of the two loads still sees 9 and is accepted, and the amount ends one over capacity.
    EXPECT_TRUE(controller->LoadVisual(spawner->Spawn({4, 0, 0}, EGoods::Hay), [&] { ++landed; }));
    EXPECT_TRUE(controller->LoadVisual(spawner->Spawn({4, 0, 0}, EGoods::Hay), [&] { ++landed; }));
    EXPECT_FALSE(controller->IsFull().Value());
    Fly();
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(Amount().Value(), 11);
    EXPECT_TRUE(controller->IsFull().Value());
    // Full now: the next is refused and its callback never runs.
    EXPECT_FALSE(controller->LoadVisual(spawner->Spawn({4, 0, 0}, EGoods::Hay), [&] { ++landed; }));
    Fly();
    EXPECT_EQ(landed, 2);
    EXPECT_GE(profileManager->throttled, 2);
}

TEST_F(Hayloft, ALoadLandingAfterTheHayloftIsGoneCountsNothing) {
    Make(3);
    int landed = 0;
    EXPECT_TRUE(controller->LoadVisual(spawner->Spawn({4, 0, 0}, EGoods::Hay), [&] { ++landed; }));
    const int saves = profileManager->throttled;
    // Drops the controller while the bale is in the air. The amount is kept in the profile, so it
    // can still be read below.
    controller.reset();
    Fly();
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(Amount().Value(), 3);
    EXPECT_EQ(profileManager->throttled, saves);
}

TEST_F(Hayloft, BulkLoadIgnoresCapacity) {
    upgrades->values[EUpgrade::HayloftCapacity] = 20;
    Make(15);
    // 15 + 10 passes the capacity of 20. The amount isn't cut down to fit, and IsFull has to hold
    // above the limit as well as at it.
    controller->Load(10);
    EXPECT_EQ(Amount().Value(), 25);
    EXPECT_EQ(pile->Count(), 25);
    EXPECT_TRUE(controller->IsFull().Value());
}

TEST_F(Hayloft, ACapacityUpgradeClearsFullAtOnce) {
    Make(10);
    ASSERT_TRUE(controller->IsFull().Value());
    upgrades->Raise(EUpgrade::HayloftCapacity, 20);
    EXPECT_FALSE(controller->IsFull().Value());
    EXPECT_EQ(view->max, 20);
}

TEST_F(Hayloft, OnlyTheFarmerAtAnUnlockedHayloftReceivesHayPacedByTheDelay) {
    Make(3);
    buildings->Active.SetValue(EBuilding::Hayloft);
    struct Case {
        EAvatar avatar;
        bool unlocked;
        bool backpack;
        std::size_t received;
    };
    // Each row breaks one condition and keeps the others: wrong avatar twice, then a locked
    // building, then no backpack. Twenty ticks are 2.5 s, five full delays, so an empty result
    // can't be put down to waiting.
    for (Case c : {Case{EAvatar::Driver, true, true, 0}, Case{EAvatar::Mower, true, true, 0},
                   Case{EAvatar::Farmer, false, true, 0}, Case{EAvatar::Farmer, true, false, 0}}) {
        profile->AcitveAvatar.SetValue(c.avatar);
        building->unlocked.SetValue(c.unlocked);
        farmer->hasBackpack = c.backpack;
        for (int i = 0; i < 20; ++i) controller->Tick();
        EXPECT_EQ(farmer->received.size(), c.received);
    }
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    building->unlocked.SetValue(true);
    farmer->hasBackpack = true;
    controller->Tick();  // the first goes at once
    EXPECT_EQ(farmer->received.size(), 1u);
    for (int i = 0; i < 3; ++i) controller->Tick();  // 0.375 s: not yet
    EXPECT_EQ(farmer->received.size(), 1u);
    // The fourth tick brings the wait to 4 x 0.125 = 0.5 s, so the second bale goes and one of the
    // three is left.
    controller->Tick();
    EXPECT_EQ(farmer->received.size(), 2u);
    EXPECT_EQ(Amount().Value(), 1);
    for (int i = 0; i < 30; ++i) controller->Tick();
    EXPECT_EQ(farmer->received.size(), 3u);  // empty: nothing more
}

TEST_F(Hayloft, AFullBackpackTakesNoHayAndTheHayloftKeepsIt) {
    Make(3);
    buildings->Active.SetValue(EBuilding::Hayloft);
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    building->unlocked.SetValue(true);
    farmer->hasBackpack = true;
    farmer->Backpack().freeSpace = 0;
    for (int i = 0; i < 20; ++i) controller->Tick();
    EXPECT_TRUE(farmer->received.empty());
    EXPECT_EQ(Amount().Value(), 3);
}

// --- The press, against this hayloft.

class HayPress : public Hayloft {
protected:
    UnloadBuildingProduce& MakePress(int crude) {
        // The facade wraps the controller, so the hayloft has to be made first. Crude is set
        // before Initialize, which lets MakePress(30) return a press that is already running.
        Make(0);
        unloadConfig->HayCountInFarmHay = 10;
        unloadConfig->FarmHayProduceDuration = 1.0f;
        unloadConfig->HayConveyorAnimationDuration = 0.5f;
        auto sell = std::make_shared<BuildingProfile>(false);
        sell->CrudeAmount.SetValue(crude);
        profile->Buildings[EBuilding::Sell] = sell;
        std::shared_ptr<IHayloftController> c = controller;
        hayloftFacade = std::make_shared<HayloftFacade>();
        hayloftFacade->Construct(c);
        press = std::make_shared<UnloadBuildingProduce>(UnloadBuildingProduce::Collaborators{
            std::make_shared<testing::FakeBuildingBase>(EBuilding::Sell), profile, unloadConfig, profileManager,
            hayloftFacade, unloadView, spawner, [this] { return dt; }});
        press->Initialize();
        return *press;
    }
    int Crude() { return profile->Buildings[EBuilding::Sell]->CrudeAmount.Value(); }
    // One frame: the press's tick, then tweens.
    void Frame() {
        press->Tick();
        // The same dt feeds the press and the tweens, which keeps the production clock and the
        // conveyor ride in step.
        Fly(dt);
    }

    std::shared_ptr<UnloadBuildingConfig> unloadConfig = std::make_shared<UnloadBuildingConfig>();
    std::shared_ptr<testing::FakeUnloadView> unloadView = std::make_shared<testing::FakeUnloadView>(scene);
    std::shared_ptr<HayloftFacade> hayloftFacade;
    std::shared_ptr<UnloadBuildingProduce> press;
};

TEST_F(HayPress, StartsWhenCrudeCoversAnItemAndStopsAfterTheLastOne) {
    MakePress(5);
    EXPECT_FALSE(press->IsRunning());
    // An item costs 10 crude. 5 is too little to begin; 15 pays for one and leaves 5, again too
    // little, so the press halts.
    profile->Buildings[EBuilding::Sell]->CrudeAmount.SetValue(15);
    EXPECT_TRUE(press->IsRunning());
    int produced = 0;
    auto sub = press->OnProducedHay().Subscribe([&] { ++produced; });
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(Crude(), 5);
    EXPECT_EQ(Amount().Value(), 1);
    EXPECT_FALSE(press->IsRunning());
}

// The shipped timings: a cycle shorter than the ride, so several items are on their way at once.
TEST_F(HayPress, ItemsOnTheirWayHoldTheirCrudeSoThePressMakesOnlyWhatIsPaidFor) {
    MakePress(0);
    // These settings change after Initialize but before crude arrives, so the press has to read
    // them as it works. Each item now costs 5: 17 crude pays for three and leaves 2.
    upgrades->values[EUpgrade::HayloftCapacity] = 100;
    unloadConfig->HayCountInFarmHay = 5;
    unloadConfig->FarmHayProduceDuration = 0.5f;
    unloadConfig->HayConveyorAnimationDuration = 0.8f;
    int produced = 0;
    auto sub = press->OnProducedHay().Subscribe([&] { ++produced; });
    profile->Buildings[EBuilding::Sell]->CrudeAmount.SetValue(17);
    int lowest = Crude();
    for (int i = 0; i < 80; ++i) {
        Frame();
        // Sampled every frame, because a balance that dipped below zero and recovered would not
        // show in the final value.
        lowest = std::min(lowest, Crude());
    }
    EXPECT_EQ(produced, 3);
    EXPECT_EQ(Crude(), 2);
    EXPECT_GE(lowest, 0);
    EXPECT_FALSE(press->IsRunning());
    // More crude starts it again, and it pays for exactly one more.
    profile->Buildings[EBuilding::Sell]->CrudeAmount.SetValue(Crude() + 5);
    EXPECT_TRUE(press->IsRunning());
    for (int i = 0; i < 80; ++i) Frame();
    EXPECT_EQ(produced, 4);
    EXPECT_EQ(Crude(), 2);
}

TEST_F(HayPress, AFullHayloftStopsThePressAndRoomRestartsIt) {
    MakePress(30);
    ASSERT_TRUE(press->IsRunning());
    // 30 crude would pay for three items, so only the lack of room can be what stops the press.
    controller->Load(10);  // full
    EXPECT_FALSE(press->IsRunning());
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(Crude(), 30);
    upgrades->Raise(EUpgrade::HayloftCapacity, 20);
    EXPECT_TRUE(press->IsRunning());
}

TEST_F(HayPress, AnItemTheHayloftRefusesGoesBackToThePoolAndTheCrudeStays) {
    MakePress(30);
    // Make the conveyor run, then fill the hayloft while the item rides.
    for (int i = 0; i < 6; ++i) press->Tick();
    // Six ticks are 0.75 s of the 1 s cycle. Frame isn't used, so the tweens haven't moved and the
    // item is still at the start of its ride.
    ASSERT_TRUE(press->IsConveyorBusy());
    spawner->despawned.clear();
    upgrades->values[EUpgrade::HayloftCapacity] = 0;  // read at each use: nothing fits now
    Fly(1.0f);
    EXPECT_EQ(spawner->despawned.size(), 1u);
    EXPECT_EQ(Crude(), 30);
}

TEST_F(HayPress, AnItemRidingWhenThePressIsGoneIsNotLoaded) {
    MakePress(30);
    for (int i = 0; i < 6; ++i) press->Tick();
    ASSERT_TRUE(press->IsConveyorBusy());
    // The hayloft controller stays alive with room for ten, so a zero amount comes from the press
    // being gone and not from a refusal.
    press.reset();
    Fly(1.0f);
    EXPECT_EQ(Amount().Value(), 0);
    EXPECT_EQ(Crude(), 30);
}

}  // namespace
}  // namespace game
