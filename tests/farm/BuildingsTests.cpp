/*
 * Drives farm zones, the buildings bound to them, timed buying and the goods bin with hand-made
 * enter and leave events and pumped frames, then checks what they publish. A collider entering a
 * zone decides whether the hero counts as inside; the building bound to it passes that on to the
 * shared Buildings object, to its own listeners, or to a timer that pays or throws. Objects are
 * built and configured first, then pumped once so that Start does its wiring, and only then sent
 * events. Fakes hold the wallet, level and hero state that tests set or read.
 */
#include "core/config/FarmConfig.h"
#include "core/profile/GameProfile.h"
#include "core/utils/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "farm/buildings/BuildingBase.h"
#include "farm/buildings/Buildings.h"
#include "farm/buildings/BuildingsZone.h"
#include "farm/buildings/BuyableBuilding.h"
#include "farm/buildings/Recycle.h"
#include "farm/buildings/Zone.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBuildingBase.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"
#include "tests/support/fakes/FakeHeroFarmer.h"
#include "tests/support/fakes/FakeHeroPlacement.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using testing::FakeGameController;
using testing::FakeGcLevel;
using testing::FakeHeroFarmer;
using testing::FakeHeroPlacement;

class BuildingsFixture : public ::testing::Test {
protected:
    // The tween manager is shared by all tests, so tweens left running would reach the next test
    // with targets that are gone. TearDown runs before the members below are destroyed, so the
    // targets still exist while the tweens are killed.
    void TearDown() override { engine::TweenManager::Shared().KillAll(); }

    // The trigger collider goes on before the Zone because Zone listens to the collider of its own
    // object when it starts. A caller has to pump once before raising events on that collider.
    Zone& MakeZone(const char* name) {
        engine::GameObject& go = scene.CreateGameObject(name);
        go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        Zone& zone = go.AddComponent<Zone>();
        zone.Construct(level, hero);
        return zone;
    }
    BuildingBase& MakeBuilding(EBuilding type, Zone& zone) {
        engine::GameObject& go = scene.CreateGameObject("Building");
        BuildingBase& b = go.AddComponent<BuildingBase>();
        BuildingBase::Setup setup;
        setup.type = type;
        setup.zone = engine::Ref<Zone>(&zone);
        b.Configure(setup);
        b.Construct(profile, wallet, buildings);
        return b;
    }
    // Each call adds a new child under the hero, so two calls give two separate colliders that
    // both belong to the hero, such as a body and a wheel.
    engine::Collider& HeroCollider() {
        engine::GameObject& part = hero->Transform().GetGameObject().CreateChild("HeroBody");
        return part.AddComponent<engine::BoxCollider>();
    }
    engine::Collider& OtherCollider() { return scene.CreateGameObject("Hay").AddComponent<engine::BoxCollider>(); }

    // Members are initialised in this order: scene refers into pump, buildings takes level and
    // hero takes scene, so moving one above what it uses would read an unconstructed member.
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<FakeGcLevel> level = std::make_shared<FakeGcLevel>();
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(level);
    std::shared_ptr<FakeGameController> wallet = std::make_shared<FakeGameController>();
    std::shared_ptr<FakeHeroPlacement> hero = std::make_shared<FakeHeroPlacement>(scene);
};

TEST_F(BuildingsFixture, ZoneEntersForAnyColliderButFollowsTheHeroAloneAndAnyOfItsColliders) {
    Zone& zone = MakeZone("Zone");
    pump.Pump();
    engine::Collider& body = HeroCollider();
    engine::Collider& wheel = HeroCollider();
    engine::Collider& hay = OtherCollider();
    int enters = 0;
    // Gets false for hay and for body, as body is counted only after its own enter has been
    // raised, and true for wheel, because body is inside by then.
    std::vector<bool> insideAtEnter;
    auto sub = zone.OnEnter().Subscribe([&] {
        ++enters;
        insideAtEnter.push_back(zone.IsHeroInside());
    });
    zone.HandleEnter(&hay);
    EXPECT_EQ(enters, 1);  // a buyer reaching a market point is any collider
    EXPECT_FALSE(zone.IsHeroInside());
    zone.HandleEnter(&body);
    zone.HandleEnter(&wheel);
    EXPECT_TRUE(zone.IsHeroInside());
    EXPECT_EQ(enters, 3);
    // The enter runs before the hero counts as inside.
    EXPECT_EQ(insideAtEnter, (std::vector<bool>{false, false, true}));
    // Leaves are tracked per hero collider: hay's leave changes nothing, body's still leaves wheel
    // inside, and only wheel's, the last one, empties the zone.
    zone.HandleExit(&hay);
    EXPECT_TRUE(zone.IsHeroInside());
    zone.HandleExit(&body);
    EXPECT_TRUE(zone.IsHeroInside());
    zone.HandleExit(&wheel);
    EXPECT_FALSE(zone.IsHeroInside());
}

TEST_F(BuildingsFixture, TheHerosHayReachDoesNotStandInAZone) {
    // The hay-collecting sphere reaches metres past the body: the building beside the one the
    // hero stands in must not take the visit.
    Zone& zone = MakeZone("Zone");
    pump.Pump();
    engine::Collider& reach = HeroCollider();
    reach.SetIsTrigger(true);
    zone.HandleEnter(&reach);
    EXPECT_FALSE(zone.IsHeroInside());
    engine::Collider& body = HeroCollider();
    zone.HandleEnter(&body);
    // The leave of a collider that was refused at enter must not take anything from body, which is
    // still inside.
    zone.HandleExit(&reach);
    EXPECT_TRUE(zone.IsHeroInside());
}

TEST_F(BuildingsFixture, TriggerEventsOfTheZonesOwnColliderReachIt) {
    Zone& zone = MakeZone("Zone");
    pump.Pump();  // Start wires the collider
    engine::Collider& body = HeroCollider();
    zone.GetGameObject().GetComponent<engine::Collider>()->OnTriggerEnter.OnNext(&body);
    EXPECT_TRUE(zone.IsHeroInside());
    zone.GetGameObject().GetComponent<engine::Collider>()->OnTriggerExit.OnNext(&body);
    EXPECT_FALSE(zone.IsHeroInside());
}

// The buildings zone is asked only whether the hero stands in it: the market's buyers walking
// through it raise nothing there (their overlaps are not even worked out), the hero's body does.
TEST_F(BuildingsFixture, TheBuildingsZoneHearsTheHeroAndNotTheBuyersCrossingIt) {
    engine::PhysicsWorld world(pump.App());
    engine::GameObject& go = scene.CreateGameObject("BuildingsZone");
    go.AddComponent<engine::BoxCollider>(glm::vec3(4.0f)).SetIsTrigger(true);
    BuildingsZone& zone = go.AddComponent<BuildingsZone>();
    zone.Construct(level, hero);
    int enters = 0;
    auto sub = zone.OnEnter().Subscribe([&] { ++enters; });
    engine::GameObject& buyer = scene.CreateGameObject("Buyer");
    buyer.SetLayer(Layers::Buyer);
    buyer.GetTransform().SetPosition({10, 0, 0});
    buyer.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
    buyer.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    engine::GameObject& heroObject = hero->Transform().GetGameObject();
    heroObject.SetLayer(Layers::Hero);
    heroObject.GetTransform().SetPosition({-10, 0, 0});
    heroObject.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
    heroObject.AddComponent<engine::Rigidbody>().SetUseGravity(false);
    pump.Pump(2, 0.02);

    // Only the buyer is inside now. Three frames give an overlap time to be reported if one were
    // worked out, so the zero count is not just an early look.
    buyer.GetTransform().SetPosition({0.5f, 0, 0});
    pump.Pump(3, 0.02);
    EXPECT_EQ(enters, 0);
    EXPECT_FALSE(zone.IsHeroInside().Value());
    heroObject.GetTransform().SetPosition({-0.5f, 0, 0});
    pump.Pump(2, 0.02);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(zone.IsHeroInside().Value());
    buyer.GetTransform().SetPosition({10, 0, 0});
    pump.Pump(2, 0.02);
    EXPECT_TRUE(zone.IsHeroInside().Value());
    heroObject.GetTransform().SetPosition({-10, 0, 0});
    pump.Pump(2, 0.02);
    EXPECT_FALSE(zone.IsHeroInside().Value());
}

TEST_F(BuildingsFixture, TravelClearsZonesAndTheActiveBuilding) {
    buildings->Initialize();
    Zone& zone = MakeZone("Zone");
    MakeBuilding(EBuilding::Upgrade, zone);
    pump.Pump();
    zone.HandleEnter(&HeroCollider());
    ASSERT_EQ(buildings->Active.Value(), EBuilding::Upgrade);
    // No leave is sent, so the travel command alone has to empty the zone and return Active to
    // None.
    level->travel.Execute(3);
    EXPECT_FALSE(zone.IsHeroInside());
    EXPECT_EQ(buildings->Active.Value(), EBuilding::None);
}

TEST_F(BuildingsFixture, TravelForgetsTheHerosCollidersSoALateLeaveKeepsTheZoneEmpty) {
    Zone& zone = MakeZone("Zone");
    pump.Pump();
    engine::Collider& body = HeroCollider();
    engine::Collider& wheel = HeroCollider();
    zone.HandleEnter(&body);
    zone.HandleEnter(&wheel);
    level->travel.Execute(3);
    // If travel cleared only the answer and kept the collider list, body would still be listed
    // after wheel's leave and the zone would read as occupied again.
    zone.HandleExit(&wheel);  // the hero was moved away without a leave; one arrives late
    EXPECT_FALSE(zone.IsHeroInside());
}

TEST_F(BuildingsFixture, AHeroColliderDestroyedInsideIsForgottenAtTheNextLeave) {
    Zone& zone = MakeZone("Zone");
    pump.Pump();
    engine::Collider& body = HeroCollider();
    engine::Collider& wheel = HeroCollider();
    zone.HandleEnter(&body);
    zone.HandleEnter(&wheel);
    // The pump lets the destruction finish. From then on wheel can never send a leave, so body's
    // leave must also drop the dead entry or the zone would stay occupied for good.
    wheel.GetGameObject().Destroy();  // no leave event for it
    pump.Pump();
    zone.HandleExit(&body);
    EXPECT_FALSE(zone.IsHeroInside());
}

TEST_F(BuildingsFixture, WithoutAHeroInTheContainerTheHeroLayerStandsInTheZone) {
    engine::GameObject& go = scene.CreateGameObject("Zone");
    go.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    Zone& zone = go.AddComponent<Zone>();
    // With a null hero the zone cannot ask whether a collider belongs to the hero, so it goes by
    // the layer of the collider's object.
    zone.Construct(level, nullptr);
    pump.Pump();
    engine::Collider& hay = OtherCollider();
    int enters = 0;
    auto sub = zone.OnEnter().Subscribe([&] { ++enters; });
    zone.HandleEnter(&hay);
    EXPECT_FALSE(zone.IsHeroInside());
    engine::GameObject& heroBody = scene.CreateGameObject("HeroBody");
    heroBody.SetLayer(Layers::Hero);
    zone.HandleEnter(&heroBody.AddComponent<engine::BoxCollider>());
    EXPECT_TRUE(zone.IsHeroInside());
    EXPECT_EQ(enters, 2);
}

TEST_F(BuildingsFixture, ReEnteringNotifiesNoneThenTheTypeAndLeavingAKeepsB) {
    Zone& zoneA = MakeZone("A");
    Zone& zoneB = MakeZone("B");
    BuildingBase& a = MakeBuilding(EBuilding::Upgrade, zoneA);
    MakeBuilding(EBuilding::Shop, zoneB);
    pump.Pump();
    std::vector<EBuilding> seen;
    // Skip(1) drops the value replayed on subscribing, so seen starts with the first real change.
    auto sub = buildings->Active.Skip(1).Subscribe([&](EBuilding b) { seen.push_back(b); });
    std::vector<bool> interactions;
    auto sub2 = a.OnHeroInteract().Subscribe([&](bool in) { interactions.push_back(in); });
    engine::Collider& body = HeroCollider();
    zoneA.HandleEnter(&body);
    zoneA.HandleExit(&body);
    zoneA.HandleEnter(&body);
    // Re-entry reports None (left) and then the type again.
    EXPECT_EQ(seen, (std::vector<EBuilding>{EBuilding::Upgrade, EBuilding::None, EBuilding::Upgrade}));
    // The hero now stands in both zones, and the later enter wins: Active goes from Upgrade to
    // Shop. Leaving A clears Active only if A's type is still the active one, so Shop stays.
    zoneB.HandleEnter(&body);
    EXPECT_EQ(buildings->Active.Value(), EBuilding::Shop);
    zoneA.HandleExit(&body);
    EXPECT_EQ(buildings->Active.Value(), EBuilding::Shop);
    EXPECT_EQ(interactions, (std::vector<bool>{true, false, true, false}));
}

TEST_F(BuildingsFixture, LockFollowsTheHighestLevelAndTheLookIsSetFirst) {
    Zone& zone = MakeZone("Zone");
    BuildingBase& b = MakeBuilding(EBuilding::Market, zone);
    engine::GameObject& active = scene.CreateGameObject("Active");
    engine::GameObject& inactive = scene.CreateGameObject("Inactive");
    BuildingBase::Setup setup;
    setup.type = EBuilding::Market;
    setup.zone = engine::Ref<Zone>(&zone);
    setup.activeModel = engine::Ref<engine::GameObject>(&active);
    setup.inactiveModel = engine::Ref<engine::GameObject>(&inactive);
    b.Configure(setup);
    wallet->locked[EBuilding::Market] = true;
    // Records what a listener would see at the moment the lock changes. A single true means that
    // the model was switched on before the property was raised, and that starting while locked
    // raised no change.
    std::vector<bool> activeWhenUnlockedChanged;
    auto sub =
        b.IsUnlocked().Skip(1).Subscribe([&](bool) { activeWhenUnlockedChanged.push_back(active.ActiveSelf()); });
    pump.Pump();
    EXPECT_FALSE(b.IsUnlocked().Value());
    EXPECT_FALSE(active.ActiveSelf());
    EXPECT_TRUE(inactive.ActiveSelf());
    // Clearing the map notifies nobody; the change of MaxLevelReached is what makes the building
    // ask the wallet again.
    wallet->locked.clear();
    profile->MaxLevelReached.SetValue(5);
    EXPECT_TRUE(b.IsUnlocked().Value());
    EXPECT_EQ(activeWhenUnlockedChanged, std::vector<bool>{true});
    EXPECT_FALSE(inactive.ActiveSelf());
}

// --- Buying

class Buying : public BuildingsFixture {
protected:
    // Puts one henhouse up for sale with a 0.5 s delay and a 2 s drain. A saved remainder of 0 on
    // an unbought building means that nothing has been paid yet, so Make(120) starts at 120, while
    // Make(120, 30) resumes at 30. The profile entry has to be in place before the pump at the
    // end, which starts the building.
    BuyableBuilding& Make(int price, int savedRemain = 0, bool bought = false) {
        farm->BuildingConfigs[EBuilding::Henhouse].Price = price;
        farm->StartBuyDelay = 0.5f;
        farm->BuildingBuyDuration = 2.0f;
        farm->MoneyInPack = 10;
        auto entry = std::make_shared<BuildingProfile>(bought);
        entry->RemainToBuy.SetValue(savedRemain);
        profile->Buildings[EBuilding::Henhouse] = entry;
        zone = &MakeZone("BuyZone");
        engine::GameObject& go = scene.CreateGameObject("Henhouse");
        BuyableBuilding& b = go.AddComponent<BuyableBuilding>();
        BuyableBuilding::Setup setup;
        setup.buyZone = engine::Ref<Zone>(zone);
        b.Configure(setup);
        b.Construct(BuyableBuilding::Collaborators{base, farm, nullptr, hero, wallet, profileManager, profile});
        pump.Pump();
        return b;
    }
    void Stand(BuyableBuilding&) {
        body = &HeroCollider();
        zone->HandleEnter(body);
    }
    BuildingProfile& Saved() { return *profile->Buildings[EBuilding::Henhouse]; }

    std::shared_ptr<FarmConfig> farm = std::make_shared<FarmConfig>();
    std::shared_ptr<testing::FakeBuildingBase> base = std::make_shared<testing::FakeBuildingBase>(EBuilding::Henhouse);
    std::shared_ptr<testing::FakeProfileManager> profileManager = std::make_shared<testing::FakeProfileManager>();
    Zone* zone = nullptr;
    engine::Collider* body = nullptr;
};

TEST_F(Buying, ThePriceDrainsInTheBuyDurationAfterTheStartDelay) {
    wallet->soft = 1000;
    BuyableBuilding& b = Make(120);
    // The whole price over the whole duration: 120 / 2.0 = 60 a second.
    EXPECT_FLOAT_EQ(b.PayAmountBySecond(), 60.0f);
    Stand(b);
    int frames = pump.PumpSeconds(0.5);
    EXPECT_EQ(wallet->soft, 1000);  // still the start delay
    (void)frames;
    // Covers the 2 s drain with a little slack for frame rounding; the wallet ends at 1000 - 120 =
    // 880, with nothing taken beyond the price.
    pump.PumpSeconds(2.1);
    EXPECT_TRUE(Saved().IsBought.Value());
    EXPECT_EQ(wallet->soft, 880);
    EXPECT_EQ(Saved().RemainToBuy.Value(), 0);
    EXPECT_EQ(b.MoneyToBuyText(), "0");
}

TEST_F(Buying, APriceOfZeroIsBoughtOnceTheDelayHasPassed) {
    // The rate is 0 / 2.0 = 0 and there is nothing to pay, so the purchase cannot wait for a
    // payment; only the 0.5 s delay holds it back, unbought at 0.4 s and bought by 0.6 s.
    BuyableBuilding& b = Make(0);
    Stand(b);
    pump.PumpSeconds(0.4);
    EXPECT_FALSE(Saved().IsBought.Value());
    pump.PumpSeconds(0.2);
    EXPECT_TRUE(Saved().IsBought.Value());
}

TEST_F(Buying, LeavingKeepsTheRemainderAndRestartsTheDelay) {
    wallet->soft = 1000;
    BuyableBuilding& b = Make(120);
    Stand(b);
    pump.PumpSeconds(1.5);  // 0.5 delay, then about a second of paying
    // About 60 should be left after a second at 60 a second. The exact figure depends on the
    // frames, so it is only bounded, and the same number must already be in the profile.
    int remain = b.Remainder();
    EXPECT_GT(remain, 0);
    EXPECT_LT(remain, 120);
    EXPECT_EQ(Saved().RemainToBuy.Value(), remain);
    zone->HandleExit(body);
    pump.PumpSeconds(1.0);
    EXPECT_EQ(b.Remainder(), remain);
    // Back again: the delay runs first, then paying goes on at the same rate.
    Stand(b);
    pump.PumpSeconds(0.4);
    EXPECT_EQ(b.Remainder(), remain);
    // The rate is kept from the start and not worked out again from the remainder, which would
    // give roughly 60 / 2 = 30.
    EXPECT_FLOAT_EQ(b.PayAmountBySecond(), 60.0f);
}

TEST_F(Buying, ARestartDrainsTheSavedRemainderInTheWholeDurationAgain) {
    BuyableBuilding& b = Make(120, 30);
    EXPECT_EQ(b.Remainder(), 30);
    // After a restart the rate comes from the saved 30, not from the price: 30 / 2.0 = 15 a
    // second.
    EXPECT_FLOAT_EQ(b.PayAmountBySecond(), 15.0f);
}

TEST_F(Buying, ALevelLockedBuildingTakesNothing) {
    wallet->soft = 1000;
    wallet->locked[EBuilding::Henhouse] = true;
    BuyableBuilding& b = Make(120);
    Stand(b);
    pump.PumpSeconds(5.0);
    EXPECT_EQ(wallet->soft, 1000);
    EXPECT_FALSE(Saved().IsBought.Value());
}

TEST_F(Buying, AShortWalletTakesNothingThatFrame) {
    wallet->soft = 0;
    BuyableBuilding& b = Make(120);
    Stand(b);
    // Well past the delay, so payments are due, yet the remainder stays whole and no spend is
    // recorded with an empty wallet.
    pump.PumpSeconds(3.0);
    EXPECT_EQ(b.Remainder(), 120);
    EXPECT_TRUE(wallet->spends.empty());
}

TEST_F(Buying, UnboughtShowsTheLockedMaterialEvenAfterALevelLookUpdate) {
    Make(50);
    ASSERT_FALSE(base->materialLocked.empty());
    EXPECT_TRUE(base->materialLocked.back());
    base->viewUpdate.Execute();
    EXPECT_TRUE(base->materialLocked.back());
}

TEST_F(BuildingsFixture, TheBinThrowsOneGoodsPerDelayOnlyWhileTheFarmerCarriesSome) {
    // Moves tweens along with the pumped frames; without it the tween of a thrown goods would not
    // advance.
    engine::TweenDriver tweens(pump.App());
    auto farm = std::make_shared<FarmConfig>();
    farm->GoodsUnloadDelay = 0.25f;
    farm->BackpackTweenDuration = 0.1f;
    auto spawner = std::make_shared<testing::FakeGoodsSpawner>(scene, glm::vec3(0.3f));
    Zone& zone = MakeZone("BinZone");
    engine::GameObject& go = scene.CreateGameObject("Bin");
    Recycle& bin = go.AddComponent<Recycle>();
    BuildingBase::Setup setup;
    setup.type = EBuilding::Recycle;
    setup.zone = engine::Ref<Zone>(&zone);
    bin.Configure(setup);
    bin.Construct(profile, wallet, buildings);
    auto farmer = std::make_shared<FakeHeroFarmer>();
    bin.ConstructBin(farmer, farm, spawner, [farmer] { return static_cast<int>(farmer->carried.size()); });
    pump.Pump();
    zone.HandleEnter(&HeroCollider());
    pump.PumpSeconds(1.0);
    EXPECT_FLOAT_EQ(bin.Timer(), 0.25f);  // an empty backpack: the timer stands still
    farmer->carried = {&spawner->Spawn({}, EGoods::Egg), &spawner->Spawn({}, EGoods::Hay)};
    spawner->despawned.clear();
    pump.PumpSeconds(0.2);
    EXPECT_EQ(farmer->carried.size(), 2u);  // the first goes one delay after arriving
    pump.PumpSeconds(0.1);
    EXPECT_EQ(farmer->carried.size(), 1u);
    // Counted from loading, the throws come at 0.25 s and 0.5 s. The checks fall at 0.2 s with two
    // left, 0.3 s with one and 0.8 s with none, which also gives the second throw's 0.1 s tween
    // time to land.
    pump.PumpSeconds(0.5);
    EXPECT_TRUE(farmer->carried.empty());
    EXPECT_EQ(spawner->despawned.size(), 2u);
    EXPECT_EQ(wallet->soft, 0);  // the bin pays nothing
}

}  // namespace
}  // namespace game
