/*
 * Checks how employees are spawned and how one of them finds work, fetches goods and delivers
 * them. EmployeeSpawner is tested on its own; the rest runs a real EmployeeDemand, and in two
 * tests a real EmployeeFSM, against simple buildings, a backpack and a mover. A job has a fixed
 * order: SearchTarget picks a target and a source, CanExecuteDemand confirms the job,
 * TryGetDemandProduct fills the backpack one goods a call, and TryReturnDemandCrude hands them
 * over at the target. The claimed flag in each building keeps employees apart.
 */
#include "core/config/FarmConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "farm/buildings/IBuildingDemand.h"
#include "farm/employees/EmployeeDemand.h"
#include "farm/employees/EmployeeFSM.h"
#include "farm/employees/EmployeeFacade.h"
#include "farm/employees/EmployeeSpawner.h"
#include "farm/employees/IEmployeeMover.h"
#include "farm/goods/Goods.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"

#include <gtest/gtest.h>

#include <deque>

namespace game {
namespace {

// --- Spawning

TEST(EmployeeSpawnerTest, MakesTheCountAtStartAtItsOffsetsAndTheDifferenceAfterEachPurchase) {
    engine::testing::FramePump pump;
    auto upgrade = std::make_shared<testing::FakeGcUpgrade>();
    upgrade->values[EUpgrade::EmployeeCount] = 3;
    auto config = std::make_shared<FarmConfig>();
    config->SpawnOffset = {1.5f, 0, 0};
    std::vector<glm::vec3> made;
    engine::GameObject& go = pump.TestScene().CreateGameObject("Spawner");
    go.GetTransform().SetPosition({2, 0, -4});
    auto& spawner = go.AddComponent<EmployeeSpawner>();
    spawner.Construct(
        [&](glm::vec3 at) -> IEmployeeFacade* {
            made.push_back(at);
            return nullptr;
        },
        upgrade, config);
    pump.Pump(1);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0], glm::vec3(2, 0, -4));
    // Employee i stands at 2 + 1.5 * i, so the first three are at 2, 3.5 and 5. The one bought
    // later goes on with i = 3, at 6.5, instead of starting over at the first place.
    EXPECT_EQ(made[2], glm::vec3(5, 0, -4));
    upgrade->Raise(EUpgrade::EmployeeCount, 4);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[3], glm::vec3(6.5f, 0, -4));
    // Only a count above what has already been made spawns anyone; lowering it to 2 removes
    // nobody, so Count stays at 4.
    upgrade->Raise(EUpgrade::EmployeeCount, 4);  // unchanged
    upgrade->Raise(EUpgrade::EmployeeCount, 2);  // lowered
    upgrade->Raise(EUpgrade::EmployeeSpeed, 9);  // another upgrade
    EXPECT_EQ(made.size(), 4u);
    EXPECT_EQ(spawner.Count(), 4);
}

// --- Work

class StockBuilding final : public IBuildingDemand {
public:
    StockBuilding(EBuilding type, EGoods product, testing::FakeGoodsSpawner& spawner, engine::Transform& point)
        : type(type), product(product), _spawner(spawner), _point(point) {}
    EBuilding Type() const override { return type; }
    EGoods Product() const override { return product; }
    engine::Transform& InteractPoint() const override { return _point; }
    int ProductAmount() const override { return stock; }
    // A claimed building answers None and 0 even when it wants goods, so other employees pass it
    // by. Deliveries do not lower wants, so a test has to change it by hand.
    EGoods GetDemand(int& amount) const override {
        amount = claimed ? 0 : wants;
        return claimed || wants == 0 ? EGoods::None : crude;
    }
    Goods* UnloadProduct() override {
        if (stock <= 0) return nullptr;
        --stock;
        return &_spawner.Spawn(glm::vec3(0), product);
    }
    void LoadCrude(Goods&) override { ++loaded; }

    EBuilding type;
    EGoods product;
    EGoods crude = EGoods::Hay;
    int wants = 0, stock = 0, loaded = 0;
    bool claimed = false, canLoad = true;

private:
    testing::FakeGoodsSpawner& _spawner;
    engine::Transform& _point;
};

class CountingBackpack final : public IFarmerBackpack {
public:
    engine::rx::ReactiveCommand<>& OnStart() override { return _onStart; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const override { return _empty; }
    int FreeSpace() const override { return capacity - Count(); }
    int Count() const override { return static_cast<int>(goods.size()); }
    // A goods that does not fit is dropped silently, so a caller that takes from a source without
    // checking FreeSpace loses it; the source's stock then shows the loss.
    void LoadGoods(Goods& g) override {
        if (FreeSpace() > 0) goods.push_back(&g);
    }
    // The goods lands at once, and the callback is not called.
    void LoadGoodsVisual(Goods& g, std::function<void()>) override { LoadGoods(g); }
    Goods* UnloadGoods(EGoods) override { return UnloadGoods(); }
    Goods* UnloadGoods() override {
        if (goods.empty()) return nullptr;
        Goods* g = goods.back();
        goods.pop_back();
        return g;
    }
    bool HasGoods(EGoods) const override { return !goods.empty(); }
    void Clear() override { goods.clear(); }
    int capacity = 10;
    std::vector<Goods*> goods;

private:
    engine::rx::ReactiveCommand<> _onStart;
    engine::rx::ReactiveProperty<bool> _empty{true};
};

// A mover that arrives wherever it is sent on the next tick.
class TeleportMover final : public IEmployeeMover {
public:
    float SqrStopDistance() const override { return 0.25f; }
    bool IsDesiredStopped() const override { return true; }
    bool IsStopped() const override { return true; }
    glm::vec3 Position() const override { return at; }
    float Speed() const override { return 0; }
    void ResetVelocity() override {}
    void MoveTo(glm::vec3 position) override { at = position; }
    // Far from every building point, so no job starts with the employee already there.
    glm::vec3 at{100, 0, 100};
};

class Employees : public ::testing::Test {
protected:
    void SetUp() override {
        // The work order: the henhouse is asked first, then the barn. Both want 5 hay, but the
        // capacity of 3 limits a single trip.
        config->EmployeePriority = {EBuilding::Henhouse, EBuilding::Barn};
        config->SearchDemandDelay = 0.5f;
        upgrade->values[EUpgrade::EmployeeCapacity] = 3;
        hayPoint.SetPosition({0, 1, 0});
        henPoint.SetPosition({10, 1, 0});
        barnPoint.SetPosition({10, 1, 10});
        henhouse.wants = 5;
        barn.wants = 5;
        hayloft.stock = 10;
    }
    std::shared_ptr<EmployeeDemand> MakeDemand(std::shared_ptr<CountingBackpack> backpack) {
        // Non-owning handles: the buildings are members or locals of the test, so the shared_ptr
        // must never delete them.
        auto handle = [](IBuildingDemand& b) { return std::shared_ptr<IBuildingDemand>(std::shared_ptr<void>(), &b); };
        // The claim lives in the building itself, so every demand made here sees the claims of the
        // others. The casts are valid because each building handed in is a StockBuilding.
        DemandClaims claims;
        claims.isClaimed = [](IBuildingDemand& b, EGoods) { return static_cast<StockBuilding&>(b).claimed; };
        claims.setClaim = [](IBuildingDemand& b, bool state, EGoods) {
            static_cast<StockBuilding&>(b).claimed = state;
        };
        claims.canLoad = [](IBuildingDemand& b, EGoods) { return static_cast<StockBuilding&>(b).canLoad; };
        auto demand = std::make_shared<EmployeeDemand>(EmployeeDemand::Collaborators{
            {handle(hayloft), handle(henhouse), handle(barn)}, config, backpack, upgrade, claims});
        demand->Initialize();
        return demand;
    }
    std::shared_ptr<EmployeeFSM> MakeFsm(std::shared_ptr<EmployeeDemand> demand,
                                         std::shared_ptr<CountingBackpack> backpack,
                                         std::shared_ptr<TeleportMover> mover) {
        // dt is read through this at each call, so a test can change it midway.
        return std::make_shared<EmployeeFSM>(
            EmployeeFSM::Collaborators{mover, nullptr, demand, backpack, config, [this] { return dt; }});
    }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    testing::FakeGoodsSpawner spawner{scene, glm::vec3(0.3f)};
    engine::Transform& hayPoint = scene.CreateGameObject("Hayloft").GetTransform();
    engine::Transform& henPoint = scene.CreateGameObject("Henhouse").GetTransform();
    engine::Transform& barnPoint = scene.CreateGameObject("Barn").GetTransform();
    // Declared after spawner and the points, which the buildings hold by reference.
    StockBuilding hayloft{EBuilding::Hayloft, EGoods::Hay, spawner, hayPoint};
    StockBuilding henhouse{EBuilding::Henhouse, EGoods::Egg, spawner, henPoint};
    StockBuilding barn{EBuilding::Barn, EGoods::Milk, spawner, barnPoint};
    std::shared_ptr<FarmConfig> config = std::make_shared<FarmConfig>();
    std::shared_ptr<testing::FakeGcUpgrade> upgrade = std::make_shared<testing::FakeGcUpgrade>();
    float dt = 0.25f;
};

TEST_F(Employees, TheFirstSearchComesSearchDemandDelayAfterEnteringTheSearch) {
    auto backpack = std::make_shared<CountingBackpack>();
    auto mover = std::make_shared<TeleportMover>();
    auto fsm = MakeFsm(MakeDemand(backpack), backpack, mover);
    fsm->Tick();  // None -> Idle
    fsm->Tick();  // Idle -> SearchTarget; 0.25 of the 0.5 s go by
    EXPECT_EQ(fsm->State(), EEmployeeState::SearchTarget);
    // Reaching 0.5 s only makes the search due; it happens on the tick after. The claim is made in
    // that later tick, before the employee moves off, so a second one can't choose the same
    // building meanwhile.
    fsm->Tick();  // 0.5 s have gone by
    EXPECT_FALSE(henhouse.claimed);
    fsm->Tick();  // searches and takes the job
    EXPECT_TRUE(henhouse.claimed);
    EXPECT_EQ(fsm->State(), EEmployeeState::SearchTarget);
    fsm->Tick();
    EXPECT_EQ(fsm->State(), EEmployeeState::MoveToCrude);
}

TEST_F(Employees, ADemandOfFiveWithCapacityThreeFetchesAndDeliversThreeOnePerTick) {
    auto backpack = std::make_shared<CountingBackpack>();
    auto mover = std::make_shared<TeleportMover>();
    auto demand = MakeDemand(backpack);
    auto fsm = MakeFsm(demand, backpack, mover);
    ASSERT_TRUE(pump.PumpUntil(
        [&] {
            fsm->Tick();
            return fsm->State() == EEmployeeState::TakeGoods;
        },
        20));
    // The tick that arrives takes the first one.
    EXPECT_EQ(backpack->Count(), 1);
    // The job is for the smaller of 5 wanted and a capacity of 3, less the one just taken.
    EXPECT_EQ(demand->CurrentDemandCount(), 2);
    std::vector<int> carried;
    // The size limit ends the loop if the state never changes. Three is reached on the second
    // tick, and the third only changes state, hence the repeated 3.
    while (fsm->State() == EEmployeeState::TakeGoods && carried.size() < 10) {
        fsm->Tick();
        carried.push_back(backpack->Count());
    }
    EXPECT_EQ(carried, (std::vector<int>{2, 3, 3}));  // the next tick leaves for the henhouse
    EXPECT_EQ(hayloft.stock, 7);
    std::vector<int> delivered;
    while (fsm->State() != EEmployeeState::Idle && delivered.size() < 10) {
        fsm->Tick();
        delivered.push_back(henhouse.loaded);
    }
    // Three are delivered although five were wanted: the job ends when the backpack is empty, and
    // the claim is released so that the building can be served again.
    EXPECT_EQ(delivered.back(), 3);
    EXPECT_FALSE(henhouse.claimed);
}

TEST_F(Employees, ASourceRunningDryKeepsTheEmployeeWaitingAtIt) {
    hayloft.stock = 2;
    auto backpack = std::make_shared<CountingBackpack>();
    auto demand = MakeDemand(backpack);
    EGoods goods;
    ASSERT_TRUE(demand->SearchTarget(goods));
    ASSERT_TRUE(demand->CanExecuteDemand(goods));
    int remaining = 0;
    EXPECT_TRUE(demand->TryGetDemandProduct(remaining));
    EXPECT_TRUE(demand->TryGetDemandProduct(remaining));
    // Two of three are fetched when the stock runs out. A false with 1 remaining and TakeEnded
    // still false means wait, not give up; one more in stock finishes the job.
    EXPECT_FALSE(demand->TryGetDemandProduct(remaining));
    EXPECT_EQ(remaining, 1);
    EXPECT_FALSE(demand->TakeEnded());  // it waits
    hayloft.stock = 1;
    EXPECT_TRUE(demand->TryGetDemandProduct(remaining));
    EXPECT_EQ(remaining, 0);
    EXPECT_TRUE(demand->TakeEnded());
    EXPECT_EQ(backpack->Count(), 3);
}

TEST_F(Employees, AFullBackpackEndsTheTakeWithoutTakingFromTheSource) {
    auto backpack = std::make_shared<CountingBackpack>();
    // Smaller than the upgrade's 3, so the backpack fills before the job's count is met.
    backpack->capacity = 2;
    auto demand = MakeDemand(backpack);
    EGoods goods;
    ASSERT_TRUE(demand->SearchTarget(goods) && demand->CanExecuteDemand(goods));
    int remaining = 0;
    demand->TryGetDemandProduct(remaining);
    demand->TryGetDemandProduct(remaining);
    // Room is checked before the source is touched: the stock stays at 10 - 2 = 8, and the take
    // counts as ended, since waiting at the source would not make room.
    EXPECT_FALSE(demand->TryGetDemandProduct(remaining));
    EXPECT_TRUE(demand->TakeEnded());
    EXPECT_EQ(hayloft.stock, 8);  // nothing counted off and dropped
    EXPECT_EQ(backpack->Count(), 2);
}

TEST_F(Employees, TwoEmployeesNeverServeOneBuildingAtOnce) {
    auto first = MakeDemand(std::make_shared<CountingBackpack>());
    auto second = MakeDemand(std::make_shared<CountingBackpack>());
    EGoods goods;
    ASSERT_TRUE(first->SearchTarget(goods) && first->CanExecuteDemand(goods));
    EXPECT_EQ(first->Target(), &henhouse);
    // A claimed building reports no demand: the second takes the next one in the work order.
    ASSERT_TRUE(second->SearchTarget(goods));
    EXPECT_EQ(second->Target(), &barn);
    // The henhouse is claimed and the barn now wants nothing, so no target is left.
    barn.wants = 0;
    EXPECT_FALSE(second->SearchTarget(goods));
}

TEST_F(Employees, ATargetThatCannotTakeGoodsKeepsThemInTheBackpack) {
    auto backpack = std::make_shared<CountingBackpack>();
    auto demand = MakeDemand(backpack);
    EGoods goods;
    ASSERT_TRUE(demand->SearchTarget(goods) && demand->CanExecuteDemand(goods));
    int remaining = 0;
    demand->TryGetDemandProduct(remaining);
    henhouse.canLoad = false;
    EXPECT_FALSE(demand->TryReturnDemandCrude(remaining));
    // The remaining number is what is still carried, 1, not the 3 of the job. The claim goes once
    // the backpack is empty, even though two of the three goods were never fetched.
    EXPECT_EQ(remaining, 1);
    EXPECT_EQ(henhouse.loaded, 0);
    henhouse.canLoad = true;
    EXPECT_TRUE(demand->TryReturnDemandCrude(remaining));
    EXPECT_EQ(remaining, 0);
    EXPECT_FALSE(henhouse.claimed);
}

TEST_F(Employees, AnEmptySourceSendsTheSearchOnToTheNextBuilding) {
    // Declared before demand, so it outlives the demand that gets a non-owning handle to it.
    StockBuilding dairy{EBuilding::Factory, EGoods::Corn, spawner, hayPoint};
    barn.crude = EGoods::Corn;
    hayloft.stock = 0;
    dairy.stock = 2;
    auto handle = [](IBuildingDemand& b) { return std::shared_ptr<IBuildingDemand>(std::shared_ptr<void>(), &b); };
    auto demand = std::make_shared<EmployeeDemand>(
        EmployeeDemand::Collaborators{{handle(hayloft), handle(henhouse), handle(barn), handle(dairy)},
                                      config,
                                      std::make_shared<CountingBackpack>(),
                                      upgrade,
                                      {}});
    demand->Initialize();
    EGoods goods;
    // The henhouse comes first and wants hay, but the hayloft has none. The barn's corn can be had
    // from the dairy's 2, so the search settles on that pair instead of failing at the first
    // building.
    ASSERT_TRUE(demand->SearchTarget(goods));
    EXPECT_EQ(goods, EGoods::Corn);
    EXPECT_EQ(demand->Target(), &barn);
    EXPECT_EQ(demand->Source(), &dairy);
}

}  // namespace
}  // namespace game
