/*
 * Runs a real FarmProduceController, and FarmDemandBase on top of it, against fake views, piles,
 * upgrades and saves, and checks the path from crude to product. Crude goes in through the
 * controller, ticks of 0.1 s run the period down, a finished cycle turns crude into pending
 * products, and these fly to the product pile one by one. The profile's saved amounts, the piles
 * and the view are checked against each other's expected state along the way. Production time
 * passes when a test calls Run, so durations below are whole numbers of ticks.
 */
#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/profile/BuildingProfile.h"
#include "core/profile/GameProfile.h"
#include "core/profile/TutorialProfile.h"
#include "farm/buildings/FarmDemandBase.h"
#include "farm/buildings/IBuyableBuilding.h"
#include "farm/production/FarmProduceController.h"
#include "farm/production/IBuildingProductsView.h"
#include "farm/stacks/IFarmStackFacade.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBuildingBase.h"
#include "tests/support/fakes/FakeFarmStack.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"
#include "tests/support/fakes/FakeProfileManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using FakePile = testing::FakeFarmStack;

struct FakeProductsView final : IBuildingProductsView {
    engine::rx::ReactiveCommand<>& OnLoaded() override { return loaded; }
    void SetTimerActive(bool s) override { timerActive = s; }
    void SetTimerValue(int v) override { timer = v; }
    void SetCrudeCounterActive(bool s) override { counterActive = s; }
    void SetCrudeAmount(int v) override { amount = v; }
    void SetCrudeMax(int v) override { max = v; }
    engine::rx::ReactiveCommand<> loaded;
    bool timerActive = false, counterActive = false;
    // These start at -1 so that an untouched value cannot pass for one set to 0.
    int timer = -1, amount = -1, max = -1;
};

// Declaration order matters. The spawner uses the pump's scene, so pump comes first; subs comes
// last and is destroyed first, while events and produced still exist. The callbacks capture this,
// so the fixture must stay where it was built.
struct Henhouse {
    engine::testing::FramePump pump;
    testing::FakeGoodsSpawner spawnerImpl{pump.TestScene(), glm::vec3(0.2f)};
    // Shares the pointer with an empty owner: the member above keeps the object alive, and
    // releasing this pointer deletes nothing.
    std::shared_ptr<testing::FakeGoodsSpawner> spawner{std::shared_ptr<void>(), &spawnerImpl};
    std::shared_ptr<FakePile> crude = std::make_shared<FakePile>(EGoods::Hay, spawnerImpl);
    std::shared_ptr<FakePile> eggs = std::make_shared<FakePile>(EGoods::Egg, spawnerImpl);
    std::shared_ptr<FakeProductsView> view = std::make_shared<FakeProductsView>();
    std::shared_ptr<testing::FakeGcUpgrade> upgrade = std::make_shared<testing::FakeGcUpgrade>();
    std::shared_ptr<testing::FakeProfileManager> manager = std::make_shared<testing::FakeProfileManager>();
    std::shared_ptr<GameEvents> events = std::make_shared<GameEvents>();
    std::shared_ptr<FarmConfig> config = std::make_shared<FarmConfig>();
    float dt = 0.1f;
    float period = 10.0f;
    std::unique_ptr<FarmProduceController> controller;
    int produced = 0;
    engine::rx::CompositeDisposable subs;

    // Config, upgrade values and profile are filled in before the controller is built, and the
    // view reports loaded after Initialize, so the controller starts from complete data. The
    // animals value bounds the crude eaten per cycle, and capacity bounds both the crude and the
    // product pile.
    Henhouse(int animals, int capacity, int perAnimal = 1, EMetaTutorStep step = EMetaTutorStep::Completed,
             EBuilding type = EBuilding::Henhouse) {
        FarmBuildingConfig b;
        b.CrudeType = EGoods::Hay;
        b.ProductType = EGoods::Egg;
        b.SpeedUpgradeType = EUpgrade::HenhouseChickenAmount;
        b.CapacityUpgradeType = EUpgrade::HenhouseCapacity;
        b.AmountPerAnimalProduce = perAnimal;
        b.ProductAnimationDelay = 0.25f;
        config->BuildingConfigs[type] = b;
        upgrade->values[EUpgrade::HenhouseChickenAmount] = animals;
        upgrade->values[EUpgrade::HenhouseCapacity] = capacity;
        manager->profile->Buildings[type] = std::make_shared<BuildingProfile>(true);
        manager->profile->Tutorial->MetaTutorStep = step;
        FarmProduceController::Collaborators c;
        c.type = type;
        c.gameEvents = events;
        c.gameProfile = manager->profile;
        c.farmConfig = config;
        c.productionTime = [this] { return period; };
        c.view = view;
        c.gameProfileManager = manager;
        c.gcUpgrade = upgrade;
        c.spawner = spawner;
        c.stacks = {crude, eggs};
        c.deltaTime = [this] { return dt; };
        controller = std::make_unique<FarmProduceController>(c);
        controller->Initialize();
        subs.Add(events->OnProduced.Subscribe([this](Goods*) { ++produced; }));
        view->loaded.Execute();
        controller->SetActive(true);
        controller->SetProducePositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    }
    // Looks up the henhouse entry whatever type the constructor was given, so it suits henhouse
    // fixtures; the barn one is checked through its controller.
    BuildingProfile& Profile() { return *manager->profile->Buildings[EBuilding::Henhouse]; }
    void GiveCrude(int n) {
        for (int i = 0; i < n; ++i) controller->LoadCrude(&spawnerImpl.Spawn(glm::vec3(0), EGoods::Hay));
    }
    void Run(float seconds) {
        // Rounds to whole ticks, halves upward: 10 s gives 100 ticks, and 0.05 s is half a tick
        // and gives one.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) controller->Tick();
    }
};

// Crude eaten in a cycle is the smaller of crude and animals, and each piece gives perAnimal
// products. For {3, 5, 2, 0, 6}, three of five animals eat, nothing is left and 3 * 2 = 6. For {5,
// 2, 1, 3, 2}, two eat and three pieces stay. Without animals all four stay and nothing is made.
struct CycleCase {
    int crude, animals, perAnimal;
    int crudeLeft, products;
};

class FarmProduceCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(FarmProduceCycle, OneCycleFeedsEveryAnimalItsCrude) {
    const CycleCase c = GetParam();
    Henhouse h(c.animals, 20, c.perAnimal);
    h.GiveCrude(c.crude);
    h.Run(10.0f);  // exactly one period
    EXPECT_EQ(h.Profile().CrudeAmount.Value(), c.crudeLeft);
    // The sum is compared so that the check holds wherever a product stands, still pending or
    // already in the pile.
    EXPECT_EQ(h.controller->ProductAccumulated() + h.Profile().ProductAmount.Value(), c.products);
    // One product every ProductAnimationDelay.
    h.Run(0.25f * c.products + 0.05f);
    EXPECT_EQ(h.Profile().ProductAmount.Value(), c.products);
    EXPECT_EQ(h.produced, c.products);
    EXPECT_EQ(h.crude->Count(), c.crudeLeft);
}

INSTANTIATE_TEST_SUITE_P(Cycles, FarmProduceCycle,
                         ::testing::Values(CycleCase{3, 5, 2, 0, 6}, CycleCase{5, 2, 1, 3, 2},
                                           CycleCase{4, 0, 1, 4, 0}),
                         [](const auto& info) {
                             const CycleCase& c = info.param;
                             return engine::testing::CaseName(c.crude, "crude", c.animals, "animals", c.perAnimal,
                                                              "each");
                         });

TEST(FarmProduceTests, ProductsSpawnOneByOneRotatingOverTheFeedPoints) {
    Henhouse h(3, 20, 1);
    h.GiveCrude(3);
    h.Run(10.0f);
    // The delay is 0.25 s and a tick 0.1 s. This run and the next two take 1, 2 and 3 ticks, so
    // the checks fall 0.1, 0.3 and 0.6 s after the period ends.
    h.Run(0.05f);
    EXPECT_EQ(h.eggs->arrivals.size(), 1u);  // the first at once
    h.Run(0.2f);
    EXPECT_EQ(h.eggs->arrivals.size(), 2u);
    h.Run(0.3f);
    ASSERT_EQ(h.eggs->arrivals.size(), 3u);
    EXPECT_EQ(h.eggs->arrivals[0], glm::vec3(1, 0, 0));
    EXPECT_EQ(h.eggs->arrivals[1], glm::vec3(2, 0, 0));
    EXPECT_EQ(h.eggs->arrivals[2], glm::vec3(3, 0, 0));
    // A new animal joins: the rotation keeps its place.
    h.controller->SetProducePositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // The first cycle ate all the crude, so the new period begins with this piece. Had the clock
    // run on through the 0.6 s without crude, the period would end 9.4 s into the next run and a
    // fourth egg would already be there at the check for three.
    h.GiveCrude(1);
    h.Run(10.0f);
    h.Run(0.1f);
    EXPECT_EQ(h.eggs->arrivals.size(), 3u);  // a later cycle's first waits out the delay too
    h.Run(0.2f);
    ASSERT_EQ(h.eggs->arrivals.size(), 4u);
    // Three eggs used the three old points and the rotation wrapped, so the fourth goes to the
    // first point and not to the added one.
    EXPECT_EQ(h.eggs->arrivals.back(), glm::vec3(1, 0, 0));
}

TEST(FarmProduceTests, TheTutorialHenhouseFirstPeriodIsThreeSeconds) {
    Henhouse tutorial(1, 20, 1, EMetaTutorStep::GiveHay);
    EXPECT_FLOAT_EQ(tutorial.controller->ProduceTimer(), 3.0f);
    // One animal eats one piece in the short period; the second piece keeps the next period
    // running, which the 9.9 s below relies on.
    tutorial.GiveCrude(2);
    tutorial.Run(3.0f);
    tutorial.Run(0.1f);
    EXPECT_EQ(tutorial.Profile().ProductAmount.Value(), 1);
    EXPECT_NEAR(tutorial.controller->ProduceTimer(), 10.0f - 0.1f, 1e-3f);  // later periods are the remote one
    Henhouse later(1, 20, 1, EMetaTutorStep::WaitForEgg);
    EXPECT_FLOAT_EQ(later.controller->ProduceTimer(), 10.0f);
    Henhouse barn(1, 20, 1, EMetaTutorStep::None, EBuilding::Barn);
    EXPECT_FLOAT_EQ(barn.controller->ProduceTimer(), 10.0f);
}

// Capacity 2 limits the product pile too. Two eggs fill it and the clock stands at a full 10 s:
// another 20 s neither lowers it nor uses the waiting crude. Taking one egg frees a slot, and one
// second later the timer reads 9.
TEST(FarmProduceTests, AFullProductPilePausesWithAFullPeriodWaiting) {
    Henhouse h(2, 2, 1);
    h.GiveCrude(2);
    h.Run(10.0f);
    h.Run(0.5f);
    ASSERT_EQ(h.Profile().ProductAmount.Value(), 2);
    EXPECT_FALSE(h.controller->IsProducing().Value());
    EXPECT_FLOAT_EQ(h.controller->ProduceTimer(), 10.0f);
    h.GiveCrude(1);
    h.Run(20.0f);
    EXPECT_FLOAT_EQ(h.controller->ProduceTimer(), 10.0f);  // paused
    EXPECT_EQ(h.Profile().CrudeAmount.Value(), 1);
    ASSERT_NE(h.controller->UnloadProduct(), nullptr);
    h.Run(1.0f);
    EXPECT_TRUE(h.controller->IsProducing().Value());
    EXPECT_NEAR(h.controller->ProduceTimer(), 9.0f, 1e-3f);
}

TEST(FarmProduceTests, CounterShowsUntilTheCrudeIsFullThenTheTimer) {
    Henhouse h(1, 3, 1);
    EXPECT_EQ(h.view->max, 3);
    EXPECT_TRUE(h.view->counterActive);
    EXPECT_FALSE(h.view->timerActive);
    h.GiveCrude(3);
    EXPECT_EQ(h.view->amount, 3);
    EXPECT_FALSE(h.view->counterActive);
    EXPECT_TRUE(h.view->timerActive);
    h.Run(2.0f);
    EXPECT_EQ(h.view->timer, 8);
    // Three pieces fill a capacity of 3 but not one of 5, so the counter returns although the
    // crude has not changed.
    h.upgrade->Raise(EUpgrade::HenhouseCapacity, 5);
    EXPECT_EQ(h.view->max, 5);
    EXPECT_TRUE(h.view->counterActive);
}

TEST(FarmProduceTests, CrudeInFlightCountsAgainstTheFreeSpaceUntilItLands) {
    Henhouse h(1, 3, 1);
    h.crude->holdFlights = true;
    h.controller->LoadCrudeVisual(&h.spawnerImpl.Spawn(glm::vec3(0), EGoods::Hay));
    // Capacity 3 less one piece in flight leaves 2, while the saved amount stays 0. After landing,
    // the piece counts as stored instead of reserved, so the free space is still 2 and not 1.
    EXPECT_EQ(h.controller->FreeSpace(), 2);
    EXPECT_EQ(h.Profile().CrudeAmount.Value(), 0);
    // Neither a wrong type nor null may take a reservation, or the reserve checked below would
    // exceed 1.
    h.controller->LoadCrudeVisual(&h.spawnerImpl.Spawn(glm::vec3(0), EGoods::Egg));  // wrong type
    h.controller->LoadCrudeVisual(nullptr);
    EXPECT_EQ(h.controller->CrudeReserve(), 1);
    h.crude->Land();
    EXPECT_EQ(h.Profile().CrudeAmount.Value(), 1);
    EXPECT_EQ(h.controller->FreeSpace(), 2);
    EXPECT_FALSE(h.manager->saves.empty());
}

TEST(FarmProduceTests, SavedPilesAreRebuiltWhenTheViewLoads) {
    engine::testing::FramePump pump;
    Henhouse h(1, 10, 1);
    EXPECT_EQ(h.crude->Count(), 0);
    // The constructor has already fired loaded once, with an empty crude pile as the result. The
    // test stores amounts and fires it again, so the piles have to be built from the profile.
    h.Profile().CrudeAmount.SetValue(2);
    h.Profile().ProductAmount.SetValue(3);
    h.view->loaded.Execute();
    EXPECT_EQ(h.crude->Count(), 2);
    EXPECT_EQ(h.eggs->Count(), 3);
}

TEST(FarmProduceTests, QuittingCountsPendingProductsAndCrudeInFlight) {
    Henhouse h(3, 20, 2);
    h.GiveCrude(3);
    // Held before the period ends so that no egg can land: the 6 products have to come from the 2
    // in flight and the 4 pending.
    h.eggs->holdFlights = true;
    h.Run(10.0f);
    h.Run(0.3f);  // two products spawned and flying, four pending
    h.crude->holdFlights = true;
    h.controller->LoadCrudeVisual(&h.spawnerImpl.Spawn(glm::vec3(0), EGoods::Hay));
    h.controller->SettleForQuit();
    EXPECT_EQ(h.Profile().ProductAmount.Value(), 6);
    EXPECT_EQ(h.Profile().CrudeAmount.Value(), 1);
    // Settling has already counted these pieces. If landing added them again, products would read
    // 8 and crude 2.
    h.eggs->Land();  // late landings count nothing twice
    h.crude->Land();
    EXPECT_EQ(h.Profile().ProductAmount.Value(), 6);
    EXPECT_EQ(h.Profile().CrudeAmount.Value(), 1);
}

TEST(FarmProduceTests, UnloadingWithoutProductsGivesNothing) {
    Henhouse h(1, 3, 1);
    EXPECT_EQ(h.controller->UnloadProduct(), nullptr);
}

struct FakeBuyable final : IBuyableBuilding {
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsBought() const override { return bought; }
    engine::rx::ReactiveProperty<bool> bought{true};
};

// The henhouse as employees see it, over a real production controller.
struct HenhouseDemand : Henhouse {
    std::shared_ptr<FakeBuyable> buyable = std::make_shared<FakeBuyable>();
    FarmDemandBase& demand = pump.TestScene().CreateGameObject("Henhouse").AddComponent<FarmDemandBase>();

    explicit HenhouseDemand(int capacity) : Henhouse(1, capacity, 1) {
        config->BuildingConfigs[EBuilding::Henhouse].Price = 15;
        // The last argument wraps the controller without taking ownership, which stays with the
        // unique_ptr in the base, so the component must not be used once that is gone.
        demand.Construct({manager->profile, config, buyable,
                          std::make_shared<testing::FakeBuildingBase>(EBuilding::Henhouse),
                          std::shared_ptr<IFarmProduceController>(std::shared_ptr<void>(), controller.get())});
    }
    EGoods Demand(int& amount) const { return demand.GetDemand(amount); }
};

TEST(FarmDemandTests, ABoughtHenhouseAsksForHayUpToItsCapacity) {
    HenhouseDemand h(10);
    EXPECT_EQ(h.demand.Type(), EBuilding::Henhouse);
    EXPECT_EQ(h.demand.Product(), EGoods::Egg);
    h.GiveCrude(4);
    // Starts at -1 so the check proves that GetDemand wrote the amount, here 10 - 4 = 6.
    int amount = -1;
    EXPECT_EQ(h.Demand(amount), EGoods::Hay);
    EXPECT_EQ(amount, 6);
    EXPECT_TRUE(h.demand.CanLoad());
}

// Each case breaks a single condition for asking: not bought, already claimed, or 3 of 3 crude
// stored.
struct DemandCase {
    const char* name;
    bool bought, occupied;
    int crude;
};

class FarmDemandRefusal : public ::testing::TestWithParam<DemandCase> {};

TEST_P(FarmDemandRefusal, AsksForNothing) {
    const DemandCase c = GetParam();
    HenhouseDemand h(3);
    h.buyable->bought.SetValue(c.bought);
    h.demand.SetOccupiedState(c.occupied);
    h.GiveCrude(c.crude);
    int amount = -1;
    EXPECT_EQ(h.Demand(amount), EGoods::None);
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(h.demand.IsOccupied(), c.occupied);
}

INSTANTIATE_TEST_SUITE_P(Cases, FarmDemandRefusal,
                         ::testing::Values(DemandCase{"NotBought", false, false, 0},
                                           DemandCase{"ClaimedByAnEmployee", true, true, 0},
                                           DemandCase{"Full", true, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FarmDemandTests, HayFlyingInFromTheFarmerDoesNotShrinkTheEmployeesShare) {
    HenhouseDemand h(3);
    h.crude->holdFlights = true;
    h.controller->LoadCrudeVisual(&h.spawnerImpl.Spawn(glm::vec3(0), EGoods::Hay));
    h.controller->LoadCrudeVisual(&h.spawnerImpl.Spawn(glm::vec3(0), EGoods::Hay));
    // FreeSpace subtracts the two flying pieces, 3 - 2 = 1, while the demand counts stored crude
    // alone, 3 - 0 = 3.
    EXPECT_EQ(h.controller->FreeSpace(), 1);
    int amount = -1;
    EXPECT_EQ(h.Demand(amount), EGoods::Hay);
    EXPECT_EQ(amount, 3);
    EXPECT_TRUE(h.demand.CanLoad());
}

TEST(FarmDemandTests, AnEmployeeLoadsHayAtOnceAndTakesEggsOnlyWhenThereAreSome) {
    HenhouseDemand h(3);
    EXPECT_EQ(h.demand.UnloadProduct(), nullptr);
    Goods& hay = h.spawnerImpl.Spawn(glm::vec3(0), EGoods::Hay);
    h.demand.LoadCrude(hay);
    EXPECT_EQ(h.Profile().CrudeAmount.Value(), 1);
    EXPECT_EQ(h.crude->Count(), 1);
    // Setting the amount is half of the setup; firing loaded then builds the pile from it, so the
    // unload has an egg to return. That brings the amount back to 0, and the next unload gives
    // null.
    h.Profile().ProductAmount.SetValue(1);
    h.view->loaded.Execute();  // the pile shows the saved egg
    EXPECT_EQ(h.demand.ProductAmount(), 1);
    EXPECT_NE(h.demand.UnloadProduct(), nullptr);
    EXPECT_EQ(h.demand.ProductAmount(), 0);
    EXPECT_EQ(h.demand.UnloadProduct(), nullptr);
}

}  // namespace
}  // namespace game
