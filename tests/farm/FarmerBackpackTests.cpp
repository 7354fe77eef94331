/*
 * Tests the two backpacks a farmer can carry, one stacking goods on joint layers and one sorting
 * them into a compartment per goods type, along with the controller that keeps the saved content
 * in step. Goods either load at once or fly in, and a flight holds a place from launch until it
 * lands. The Farmer and Carrier rigs wire a backpack to fakes and run the frame in which it
 * starts, which is when it becomes usable. Flights move when a test updates the shared tween
 * manager, and the controller's delayed restore runs when a test calls RunNextFrame. The arc
 * helpers behind the flights and the money pack's flight are checked here too.
 */
#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "farm/backpack/BackpackFlight.h"
#include "farm/backpack/FarmerBackpackController.h"
#include "farm/backpack/FarmerJointBackpack.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::TweenManager;

// Shared by the joint and the compartment backpack. Flights take 0.5 s, and the speed limit of 100
// is high enough not to stretch a short arc, so tests can step over a landing with a fixed time.
std::shared_ptr<FarmConfig> BackpackConfig() {
    auto c = std::make_shared<FarmConfig>();
    c->FarmerGoodsVolume = {{EGoods::Hay, {2, 1, 2}}, {EGoods::Egg, {1, 1, 1}}, {EGoods::Milk, {1, 2, 1}}};
    c->FarmerCompactBackpackSize = {4, 8, 2};
    c->FarmerBackpackUnitSize = {0.15f, 0.15f, 0.15f};
    c->FarmerBackpackGoodsScale = {{EGoods::Hay, 0.6f}, {EGoods::Egg, 0.8f}};
    c->BackpackTweenHeight = 1.0f;
    c->BackpackTweenDuration = 0.5f;
    c->BackpackTweenMaxSpeed = 100.0f;
    return c;
}

// A joint backpack and its controller on a small avatar. The pump comes first because the spawner
// and the scene objects are made from its scene. The controller's scheduler captures this, so a
// Farmer must stay where it was constructed.
struct Farmer {
    engine::testing::FramePump pump;
    std::shared_ptr<testing::FakeGoodsSpawner> spawner =
        std::make_shared<testing::FakeGoodsSpawner>(pump.TestScene(), glm::vec3(0.2f));
    std::shared_ptr<testing::FakeGcUpgrade> upgrade = std::make_shared<testing::FakeGcUpgrade>();
    std::shared_ptr<GameEvents> events = std::make_shared<GameEvents>();
    std::shared_ptr<testing::FakeProfileManager> manager = std::make_shared<testing::FakeProfileManager>();
    engine::GameObject& avatar = pump.TestScene().CreateGameObject("Farmer");
    engine::GameObject& pivot = avatar.CreateChild("Content");
    engine::GameObject& indicator = avatar.CreateChild("Max");
    FarmerJointBackpack* backpack = nullptr;
    // Work the controller has asked to run a frame later. It waits here until RunNextFrame, so a
    // test can look at the state before the restore.
    std::vector<std::function<void()>> nextFrame;
    std::unique_ptr<FarmerBackpackController> controller;

    explicit Farmer(int capacity, std::map<EGoods, int> saved = {}) {
        upgrade->values[EUpgrade::FarmerBackpackCapacity] = capacity;
        pivot.GetTransform().SetLocalPosition({0, 1, -0.3f});
        // Zeroes the counts first, then overlays the saved ones, so goods a test does not mention
        // start at 0. Both must be done before the controller is created and initialised.
        for (EGoods t : {EGoods::Hay, EGoods::Egg, EGoods::Milk}) manager->profile->FarmerBackpackContent[t] = 0;
        for (auto [t, n] : saved) manager->profile->FarmerBackpackContent[t] = n;
        backpack = &avatar.AddComponent<FarmerJointBackpack>(&pivot.GetTransform(), &indicator.GetTransform(), nullptr);
        backpack->Construct(BackpackConfig(), upgrade, events, spawner);
        // The controller gets a scheduler that merely queues. The Disposable it returns is empty,
        // so disposing it does not take the work out of the queue.
        controller = std::make_unique<FarmerBackpackController>(backpack, manager->profile, spawner, manager,
                                                                [this](std::function<void()> f) {
                                                                    nextFrame.push_back(std::move(f));
                                                                    return engine::rx::Disposable();
                                                                });
        controller->Initialize();
        // The backpack has to start before the restore runs, which is why this frame belongs to
        // the rig and RunNextFrame is left to the test.
        pump.Pump(1);  // Start
    }
    ~Farmer() { TweenManager::Shared().KillAll(); }
    void RunNextFrame() {
        // The queue is moved out before it is run, so a callback that schedules more work adds to
        // a fresh list and does not disturb this loop.
        auto pending = std::move(nextFrame);
        for (auto& f : pending) f();
    }
    Goods& Spawn(EGoods type, glm::vec3 at = {3, 0, 0}) { return spawner->Spawn(at, type); }
    void Fly(float seconds) { TweenManager::Shared().Update(seconds, seconds); }
    int Saved(EGoods t) { return manager->profile->FarmerBackpackContent[t]; }
};

TEST(FarmerJointBackpackTests, AGoodsInFlightTakesTheLastPlace) {
    Farmer f(3);
    f.backpack->LoadGoods(f.Spawn(EGoods::Egg));
    f.backpack->LoadGoods(f.Spawn(EGoods::Egg));
    int landed = 0;
    f.backpack->LoadGoodsVisual(f.Spawn(EGoods::Egg), [&] { ++landed; });
    // Two eggs stand and one flies, which uses up all 3 places, although Count still says 2.
    EXPECT_EQ(f.backpack->FreeSpace(), 0);
    EXPECT_EQ(f.backpack->Count(), 2);
    Goods& extra = f.Spawn(EGoods::Egg, {5, 0, 5});
    bool called = false;
    // With no place left the fourth egg is refused outright: it keeps its position, its callback
    // is not run and no place is reserved for it.
    f.backpack->LoadGoodsVisual(extra, [&] { called = true; });
    f.Fly(2.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(called);
    EXPECT_EQ(extra.GetTransform().Position(), glm::vec3(5, 0, 5));
    EXPECT_EQ(f.backpack->Count(), 3);
    EXPECT_EQ(f.backpack->Reserved(), 0);
}

struct ArcCase {
    float startY, targetY, maxSpeed;
    float jump, duration;
};

TEST(BackpackFlightTests, JumpAndDurationFollowTheHeights) {
    const ArcTuning tuning{1.0f, 0.5f, 0.0f, ""};
    // A target 1 above the start raises the jump from 1 to 2; a lower target leaves it at 1. With
    // a speed limit of 1 the rising flight stretches to 3.0 s, which matches 2 up and 1 down at
    // that speed. The falling one keeps its 0.5 s under the same limit.
    for (ArcCase c : {ArcCase{0, 1, 100, 2, 0.5f}, ArcCase{2, 1, 100, 1, 0.5f}, ArcCase{0, 1, 1, 2, 3.0f},
                      ArcCase{2, 1, 1, 1, 0.5f}}) {
        ArcTuning t = tuning;
        t.maxSpeed = c.maxSpeed;
        const ArcPlan plan = PlanArc(c.startY, c.targetY, t);
        EXPECT_FLOAT_EQ(plan.jump, c.jump) << c.startY << " -> " << c.targetY;
        EXPECT_FLOAT_EQ(plan.duration, c.duration) << c.startY << " -> " << c.targetY << " at " << c.maxSpeed;
    }
}

TEST(BackpackFlightTests, FlightFollowsAMovingTargetAndPeaksHalfway) {
    engine::testing::FramePump pump;
    engine::Transform& item = pump.TestScene().CreateGameObject("Item").GetTransform();
    glm::vec3 target(4, 0, 0);
    bool arrived = false;
    // The target is passed as a function and read during the flight, which is what allows it to
    // move. Halfway through the one second, a linear flight from x = 0 to 4 is at x = 2 and at its
    // full height of 1.
    FlyAlongArc(
        item, [&] { return target; }, {1.0f, 1.0f, 0.0f, "Linear"}, nullptr, [&] { arrived = true; });
    TweenManager::Shared().Update(0.5f, 0.5f);
    EXPECT_NEAR(item.Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(item.Position().y, 1.0f, 1e-4f);
    // Moved in mid-flight: the item must end at the new place, not at the one it set out for.
    target = {0, 0, 6};
    TweenManager::Shared().Update(0.5f, 0.5f);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(glm::length(item.Position() - target), 0.0f, 1e-4f);
    // No rig cleans up here, so the test clears the shared manager itself while its scene still
    // exists.
    TweenManager::Shared().KillAll();
}

TEST(FarmerJointBackpackTests, GoodsStackOnJointLayersAndComeOutNewestFirst) {
    Farmer f(10);
    Goods& hay = f.Spawn(EGoods::Hay);
    f.backpack->LoadGoods(hay);
    Goods& egg = f.Spawn(EGoods::Egg);
    f.backpack->LoadGoods(egg);
    // Hay and egg fit side by side on one joint layer, so the second load does not open another.
    ASSERT_EQ(f.backpack->LayerTransforms().size(), 1u);
    EXPECT_EQ(hay.GetTransform().Parent(), f.backpack->LayerTransforms()[0]);
    EXPECT_FLOAT_EQ(hay.GetTransform().LocalScale().x, 0.6f);
    EXPECT_FALSE(f.backpack->IsEmpty().Value());
    EXPECT_TRUE(f.backpack->HasGoods(EGoods::Egg));
    EXPECT_EQ(f.backpack->UnloadGoods(), &egg);
    // Unloading undoes what loading did to the goods: it leaves the layer and returns to scale 1,
    // having been shrunk while carried.
    EXPECT_EQ(egg.GetTransform().Parent(), nullptr);
    EXPECT_FLOAT_EQ(egg.GetTransform().LocalScale().x, 1.0f);
    // Asking for a type the backpack does not hold gives null, even though hay is still in it.
    EXPECT_EQ(f.backpack->UnloadGoods(EGoods::Egg), nullptr);
    EXPECT_EQ(f.backpack->UnloadGoods(EGoods::Hay), &hay);
    EXPECT_TRUE(f.backpack->IsEmpty().Value());
}

TEST(FarmerJointBackpackTests, BuyingCapacityWhileFullSwitchesTheIndicatorOffAtOnce) {
    Farmer f(2);
    f.backpack->LoadGoods(f.Spawn(EGoods::Egg));
    f.backpack->LoadGoods(f.Spawn(EGoods::Egg));
    EXPECT_TRUE(f.indicator.ActiveSelf());
    // Raise on the fake changes the value and announces it, so the backpack reacts at once without
    // a frame. The new free space is 4 - 2 = 2.
    f.upgrade->Raise(EUpgrade::FarmerBackpackCapacity, 4);
    EXPECT_FALSE(f.indicator.ActiveSelf());
    EXPECT_EQ(f.backpack->FreeSpace(), 2);
}

TEST(FarmerJointBackpackTests, ClearReturnsTheGoodsToThePool) {
    Farmer f(5);
    f.backpack->LoadGoods(f.Spawn(EGoods::Egg));
    f.backpack->LoadGoods(f.Spawn(EGoods::Hay));
    f.backpack->Clear();
    EXPECT_EQ(f.backpack->Count(), 0);
    EXPECT_EQ(f.spawner->despawned.size(), 2u);
}

TEST(FarmerBackpackControllerTests, RestoresSavedGoodsOneFrameAfterStartWithCountsUnchanged) {
    Farmer f(10, {{EGoods::Hay, 3}, {EGoods::Egg, 1}});
    // The saved goods are not loaded during construction, even though the start frame has already
    // run.
    EXPECT_EQ(f.backpack->Count(), 0);
    f.RunNextFrame();
    EXPECT_EQ(f.backpack->Collection()->GetGoodsCount(EGoods::Hay), 3);
    EXPECT_EQ(f.backpack->Collection()->GetGoodsCount(EGoods::Egg), 1);
    EXPECT_EQ(f.Saved(EGoods::Hay), 3);
    EXPECT_EQ(f.Saved(EGoods::Egg), 1);
    // Putting saved goods back is not a change of content: the counts are neither doubled nor
    // saved again.
    EXPECT_TRUE(f.manager->saves.empty());
}

TEST(FarmerBackpackControllerTests, SavedGoodsBeyondTheCapacityGoBackToThePool) {
    // Created before the rig so that it catches warnings from the whole restore.
    engine::LogCapture log;
    Farmer f(2, {{EGoods::Egg, 3}});
    f.RunNextFrame();
    // Three eggs were saved but 2 fit. The third is handed back to the spawner, the saved count
    // drops to 2 to match what is carried, and that correction requests one save.
    EXPECT_EQ(f.backpack->Count(), 2);
    EXPECT_EQ(f.Saved(EGoods::Egg), 2);
    ASSERT_EQ(f.spawner->despawned.size(), 1u);
    EXPECT_FALSE(f.spawner->despawned[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Farmer backpack holds 2 of 3 saved Egg"));
    EXPECT_EQ(f.manager->throttled, 1);
}

TEST(FarmerBackpackControllerTests, EveryChangeOfTheContentRequestsAThrottledSave) {
    Farmer f(5);
    f.RunNextFrame();
    f.controller->LoadGoodsVisual(f.Spawn(EGoods::Egg));
    EXPECT_EQ(f.Saved(EGoods::Egg), 0);  // counted on landing
    f.Fly(2.0f);
    EXPECT_EQ(f.Saved(EGoods::Egg), 1);
    EXPECT_EQ(f.manager->saves, std::vector<bool>{false});
    ASSERT_NE(f.controller->UnloadGoods(EGoods::Egg), nullptr);
    EXPECT_EQ(f.Saved(EGoods::Egg), 0);
    // Unloading from an empty backpack changes nothing, so the list of saves stays at two entries.
    EXPECT_EQ(f.controller->UnloadGoods(), nullptr);
    EXPECT_EQ(f.manager->saves, (std::vector<bool>{false, false}));
    f.controller->LoadGoodsVisual(f.Spawn(EGoods::Hay));
    f.Fly(2.0f);
    f.controller->Clear();
    EXPECT_EQ(f.Saved(EGoods::Hay), 0);
    // Four changes in all: the egg lands, the egg is taken, the hay lands, the backpack is
    // cleared. Launching a flight and the empty unload request nothing.
    EXPECT_EQ(f.manager->throttled, 4);
}

}  // namespace
}  // namespace game

#include "farm/backpack/FarmerBackpack.h"
#include "farm/money/Money.h"
#include "tests/support/fakes/FakeFarmStack.h"

namespace game {
namespace {

// The compartment backpack with a fake stack for hay and one for eggs. The list order matters: hay
// comes first and is the bottom compartment, eggs come last and are the top one. The backpack
// refers to the stacks by pointer, so they are members of the rig.
struct Carrier {
    engine::testing::FramePump pump;
    testing::FakeGoodsSpawner spawner{pump.TestScene(), glm::vec3(0.2f)};
    testing::FakeFarmStack hay{EGoods::Hay, spawner};
    testing::FakeFarmStack eggs{EGoods::Egg, spawner};
    std::shared_ptr<testing::FakeGcUpgrade> upgrade = std::make_shared<testing::FakeGcUpgrade>();
    engine::GameObject& body = pump.TestScene().CreateGameObject("Buyer");
    engine::GameObject& pivot = body.CreateChild("Content");
    FarmerBackpack* backpack = nullptr;

    explicit Carrier(int capacity) {
        upgrade->values[EUpgrade::FarmerBackpackCapacity] = capacity;
        backpack =
            &body.AddComponent<FarmerBackpack>(&pivot.GetTransform(), nullptr, nullptr,
                                               std::vector<BackpackStack>{{EGoods::Hay, &hay}, {EGoods::Egg, &eggs}});
        backpack->Construct(BackpackConfig(), upgrade, std::make_shared<GameEvents>());
        // Compartments and capacity are taken up when the component starts, so without this frame
        // the backpack would refuse everything.
        pump.Pump(1);
    }
    ~Carrier() { TweenManager::Shared().KillAll(); }
};

TEST(FarmerStackedBackpackTests, UnloadTakesTheTopCompartmentFirst) {
    Carrier c(10);
    Goods& h1 = c.spawner.Spawn(glm::vec3(0), EGoods::Hay);
    Goods& e1 = c.spawner.Spawn(glm::vec3(0), EGoods::Egg);
    Goods& h2 = c.spawner.Spawn(glm::vec3(0), EGoods::Hay);
    Goods& e2 = c.spawner.Spawn(glm::vec3(0), EGoods::Egg);
    // Loaded alternately, so the two possible orders can be told apart. Newest first overall would
    // give e2, h2, e1, h1; emptying the top compartment before the one below gives e2, e1, h2, h1.
    for (Goods* g : {&h1, &e1, &h2, &e2}) c.backpack->LoadGoods(*g);
    EXPECT_EQ(c.backpack->Count(), 4);
    EXPECT_EQ(c.backpack->UnloadGoods(), &e2);
    EXPECT_EQ(c.backpack->UnloadGoods(), &e1);
    EXPECT_EQ(c.backpack->UnloadGoods(), &h2);
    EXPECT_EQ(c.backpack->UnloadGoods(), &h1);
    EXPECT_EQ(c.backpack->UnloadGoods(), nullptr);
    EXPECT_TRUE(c.backpack->IsEmpty().Value());
}

// A pooled buyer's backpack is wired when the pool makes it, long before its first spawn: until it
// starts, no compartment and no capacity; from its start on, the capacity of the day and every later
// purchase of it.
TEST(FarmerStackedBackpackTests, TheCapacityIsReadAtStartAndFollowsEveryPurchaseAfterIt) {
    engine::testing::FramePump pump;
    testing::FakeGoodsSpawner spawner{pump.TestScene(), glm::vec3(0.2f)};
    testing::FakeFarmStack hay{EGoods::Hay, spawner};
    testing::FakeFarmStack eggs{EGoods::Egg, spawner};
    auto upgrade = std::make_shared<testing::FakeGcUpgrade>();
    upgrade->values[EUpgrade::FarmerBackpackCapacity] = 2;
    engine::GameObject& body = pump.TestScene().CreateGameObject("Buyer");
    // Switched off before the component is added, so the frames pumped below do not start it.
    body.SetActive(false);
    auto& backpack = body.AddComponent<FarmerBackpack>(
        &body.GetTransform(), nullptr, nullptr, std::vector<BackpackStack>{{EGoods::Hay, &hay}, {EGoods::Egg, &eggs}});
    backpack.Construct(BackpackConfig(), upgrade, std::make_shared<GameEvents>());
    // Announced while the backpack has not started. The new value still counts, because it is read
    // at the start: free space is then 3, not 2.
    upgrade->Raise(EUpgrade::FarmerBackpackCapacity, 3);
    pump.Pump(2);
    EXPECT_EQ(backpack.FreeSpace(), 0);
    EXPECT_FALSE(backpack.HasGoods(EGoods::Egg));

    body.SetActive(true);
    pump.Pump(1);
    EXPECT_EQ(backpack.FreeSpace(), 3);
    backpack.LoadGoods(spawner.Spawn(glm::vec3(0), EGoods::Egg));
    EXPECT_TRUE(backpack.HasGoods(EGoods::Egg));
    upgrade->Raise(EUpgrade::FarmerBackpackCapacity, 5);
    // The egg loaded above takes one of the 5 places.
    EXPECT_EQ(backpack.FreeSpace(), 4);
    // Written without an announcement. If the unrelated upgrade that follows caused a new read,
    // the free space would become 7 - 1 = 6.
    upgrade->values[EUpgrade::FarmerBackpackCapacity] = 7;
    upgrade->Raise(EUpgrade::TrunkSize, 1);  // another upgrade: the capacity is not read again
    EXPECT_EQ(backpack.FreeSpace(), 4);
    TweenManager::Shared().KillAll();
}

// A goods type may have one compartment. The first in the list keeps the type, the later one is
// reported and stays empty, and milk, listed before both, works as usual.
TEST(FarmerStackedBackpackTests, ASecondCompartmentForOneGoodsIsNamedAndTheFirstKeepsIt) {
    engine::LogCapture log;
    engine::testing::FramePump pump;
    testing::FakeGoodsSpawner spawner{pump.TestScene(), glm::vec3(0.2f)};
    testing::FakeFarmStack first{EGoods::Egg, spawner};
    testing::FakeFarmStack second{EGoods::Egg, spawner};
    testing::FakeFarmStack milk{EGoods::Milk, spawner};
    auto upgrade = std::make_shared<testing::FakeGcUpgrade>();
    upgrade->values[EUpgrade::FarmerBackpackCapacity] = 10;
    engine::GameObject& body = pump.TestScene().CreateGameObject("Buyer");
    auto& backpack = body.AddComponent<FarmerBackpack>(
        &body.GetTransform(), nullptr, nullptr,
        std::vector<BackpackStack>{{EGoods::Milk, &milk}, {EGoods::Egg, &first}, {EGoods::Egg, &second}});
    // The events are left null here; starting, loading and clearing must work without them.
    backpack.Construct(BackpackConfig(), upgrade, nullptr);
    pump.Pump(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "two compartments for Egg"));
    backpack.LoadGoods(spawner.Spawn(glm::vec3(0), EGoods::Egg));
    backpack.LoadGoods(spawner.Spawn(glm::vec3(0), EGoods::Milk));
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(second.Count(), 0);
    EXPECT_EQ(milk.Count(), 1);
    EXPECT_EQ(backpack.Count(), 2);
    backpack.Clear();
    EXPECT_EQ(first.Count() + milk.Count(), 0);
    TweenManager::Shared().KillAll();
}

TEST(FarmerStackedBackpackTests, AGoodsWithoutACompartmentIsLeftWhereItIsAndNamed) {
    engine::LogCapture log;
    Carrier c(10);
    Goods& milk = c.spawner.Spawn(glm::vec3(4, 0, 0), EGoods::Milk);
    bool called = false;
    // Both ways of loading are tried. Neither may move the milk, run the callback or use up a
    // place, so the free space stays at the full 10.
    c.backpack->LoadGoodsVisual(milk, [&] { called = true; });
    c.backpack->LoadGoods(milk);
    TweenManager::Shared().Update(2.0f, 2.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(c.backpack->Count(), 0);
    EXPECT_EQ(c.backpack->FreeSpace(), 10);
    EXPECT_EQ(milk.GetTransform().Position(), glm::vec3(4, 0, 0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no compartment for Milk"));
}

TEST(FarmerStackedBackpackTests, AFullBackpackTakesNothingAndFlightsReserveTheirPlace) {
    Carrier c(2);
    c.backpack->LoadGoods(c.spawner.Spawn(glm::vec3(0), EGoods::Hay));
    int landed = 0;
    c.backpack->LoadGoodsVisual(c.spawner.Spawn(glm::vec3(0), EGoods::Egg), [&] { ++landed; });
    EXPECT_EQ(c.backpack->FreeSpace(), 0);
    // One hay stands and one egg flies, which fills both places. This second egg is turned away
    // although Count is still 1, so a single landing is reported.
    c.backpack->LoadGoodsVisual(c.spawner.Spawn(glm::vec3(0), EGoods::Egg), [&] { ++landed; });
    TweenManager::Shared().Update(2.0f, 2.0f);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(c.backpack->Count(), 2);
    c.backpack->Clear();
    EXPECT_EQ(c.backpack->Count(), 0);
}

TEST(FarmerMoneyLoaderTests, APackFliesToTheMoneyPointAndCallsBack) {
    engine::testing::FramePump pump;
    engine::GameObject& farmer = pump.TestScene().CreateGameObject("Farmer");
    engine::GameObject& point = farmer.CreateChild("MoneyPoint");
    point.GetTransform().SetLocalPosition({0, 1.8f, 0});
    // The pack's target is a child of the farmer, so it travels along when the farmer moves.
    auto& loader = farmer.AddComponent<FarmerMoneyLoader>(&point.GetTransform());
    auto config = std::make_shared<FarmConfig>();
    config->MoneyTweenHeight = 1.0f;
    config->MoneyTweenDuration = 0.4f;
    loader.Construct(config);
    engine::GameObject& pack = pump.TestScene().CreateGameObject("Pack");
    Money& money = pack.AddComponent<Money>();
    pack.GetTransform().SetPosition({3, 0, 3});
    bool arrived = false;
    loader.LoadMoneyVisual(money, [&] { arrived = true; });
    farmer.GetTransform().SetPosition({1, 0, 0});  // the farmer walks on meanwhile
    // Longer than the 0.4 s flight, so one step completes it. The pack ends at (1, 0, 0) + (0,
    // 1.8, 0), the money point's position after the farmer has moved, not the one at launch.
    TweenManager::Shared().Update(0.5f, 0.5f);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(glm::length(pack.GetTransform().Position() - glm::vec3(1, 1.8f, 0)), 0.0f, 1e-4f);
    TweenManager::Shared().KillAll();
}

}  // namespace
}  // namespace game

#include "engine/rx/Subject.h"

namespace game {
namespace {

TEST(FarmerBackpackControllerTests, GoodsInFlightAtQuitLandAndAreSavedAtOnce) {
    Farmer f(5);
    f.RunNextFrame();
    engine::rx::Subject<int> quit;
    // The controller is given the way to finish flights as a function. On the quit signal the
    // goods in the air must land first, so that the save includes them.
    f.controller->SettleOnQuit(quit.AsObservable(), [&] { f.backpack->CompleteFlights(); });
    f.controller->LoadGoodsVisual(f.Spawn(EGoods::Egg));
    f.Fly(0.1f);
    // Only 0.1 s of the 0.5 s flight has passed, so the egg is not yet counted and the quit really
    // meets it in the air.
    ASSERT_EQ(f.Saved(EGoods::Egg), 0);
    quit.OnNext(1);
    EXPECT_EQ(f.Saved(EGoods::Egg), 1);
    EXPECT_EQ(f.backpack->Count(), 1);
    EXPECT_EQ(f.backpack->Reserved(), 0);
    ASSERT_FALSE(f.manager->saves.empty());
    // The landing may add an ordinary save of its own, so the test looks at the last entry: the
    // forced one must come after the egg was counted.
    EXPECT_TRUE(f.manager->saves.back());  // forced
    f.Fly(2.0f);
    EXPECT_EQ(f.backpack->Count(), 1);  // the flight is over, nothing lands twice
}

}  // namespace
}  // namespace game
