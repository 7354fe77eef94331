/*
 * Checks how a market sells stacked goods to buyers and how the hero supplies it and collects the
 * money. An arriving buyer gets a demand limited by the goods on the piles; each sale adds the
 * price to a remainder, and every full ten coins become a pack that flies to the heap. The hero
 * tests put a second controller on the same profile, heap and events, and tick it separately. The
 * doubles can hold flights until a test lands them, so counts can be checked before and after
 * arrival. Make or MakeHero comes first.
 */
#include "core/config/FarmConfig.h"
#include "core/config/GoodsConfig.h"
#include "core/controller/GameEvents.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "farm/market/IMarketQueue.h"
#include "farm/market/IMarketView.h"
#include "farm/market/MarketController.h"
#include "farm/market/MarketDemand.h"
#include "farm/market/MarketHeroController.h"
#include "farm/money/IMoneyHeapFacade.h"
#include "farm/money/Money.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/avatars/IFarmerMoneyLoader.h"
#include "hero/facade/IHeroFarmer.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBuildingBase.h"
#include "tests/support/fakes/FakeFarmStack.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"
#include "tests/support/fakes/FakeHeroTrunk.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRewardEffect.h"

#include <gtest/gtest.h>

#include <deque>

namespace game {
namespace {

using testing::FakeFarmStack;

// Plays the buyers' side: a test fires arrived to bring a buyer, and the other members record what
// the controller did in response.
class RecordingQueue final : public IMarketQueue {
public:
    engine::rx::ReactiveCommand<>& OnBuyerArrived() override { return arrived; }
    void SetActive(bool state) override { active = state; }
    void FinishBuyerService() override { ++finished; }
    void LoadVisual(Goods& goods) override { sold.push_back(goods.Type()); }

    engine::rx::ReactiveCommand<> arrived;
    bool active = false;
    int finished = 0;
    std::vector<EGoods> sold;
};

class PointView final : public IMarketView {
public:
    explicit PointView(engine::Transform& t) : point(t) {}
    engine::Transform& MoneySpawnPoint() override { return point; }
    engine::Transform& point;
};

// A heap whose packs land when told (or at once).
class HeldHeap final : public IMoneyHeapFacade {
public:
    explicit HeldHeap(engine::Scene& scene) : _scene(scene) {}
    int Count() const override { return static_cast<int>(standing.size()); }
    void Push() override { standing.push_back(&_scene.CreateGameObject("Pack").AddComponent<Money>()); }
    // Unless hold is set, the pack lands and its callback runs before this returns.
    void PushVisual(Money& money, std::function<void()> callback) override {
        flying.push_back({&money, std::move(callback)});
        if (!hold) Land();
    }
    // Hands back the newest standing pack, or null when none stands, even if some are still
    // flying.
    Money* Pop() override {
        if (standing.empty()) return nullptr;
        Money* m = standing.back();
        standing.pop_back();
        return m;
    }
    void ResetHeap() override { standing.clear(); }
    void Land() {
        // The list is moved out before the callbacks run, because a callback may push another
        // pack, and growing the vector being walked would invalidate the loop. Each pack stands
        // before its callback is called, so the callback already finds it in Count.
        auto now = std::move(flying);
        flying.clear();
        for (auto& [m, cb] : now) {
            standing.push_back(m);
            if (cb) cb();
        }
    }
    bool hold = false;
    std::vector<Money*> standing;
    std::vector<std::pair<Money*, std::function<void()>>> flying;

private:
    engine::Scene& _scene;
};

class Market : public ::testing::Test {
protected:
    void SetUp() override {
        farm->SellDelay = 0.5f;
        farm->MoneyInPack = 10;
        farm->MaxGoodsDemand = 3;
        farm->MoneyUnloadDelay = 0.2f;
        farm->MarketUnloadDelay = 0.25f;
        // Price 7 against packs of 10 means no single sale fills a pack, so the carried remainder
        // shows in the results.
        goodsConfig->Goods[EGoods::Egg].Price = 7;
        goodsConfig->Goods[EGoods::Milk].Price = 7;
    }

    MarketController& Make() {
        MarketController::Collaborators s;
        s.gameProfile = profile;
        s.buildingBase = building;
        s.goodsConfig = goodsConfig;
        s.farmConfig = farm;
        s.moneyHeap = heap;
        s.spawnMoney = [this](glm::vec3) { return &scene.CreateGameObject("Pack").AddComponent<Money>(); };
        s.gameEvents = events;
        s.gcLevel = level;
        s.marketQueue = queue;
        s.view = view;
        s.gameProfileManager = saves;
        s.farmStacks = {eggs, milk};
        s.deltaTime = [this] { return dt; };
        // Plays a draw from 0 to n - 1. With wish at 1000 and n = 3 it gives 2, the top of the
        // range; with wish at 0 it gives the bottom.
        s.random = [this](int n) { return std::min(wish, n - 1); };
        controller = std::make_shared<MarketController>(std::move(s));
        controller->Initialize();
        return *controller;
    }
    // Goods standing on the piles, saved as such.
    void Stock(int egg, int milkCount) {
        for (int i = 0; i < egg; ++i) eggs->Push();
        for (int i = 0; i < milkCount; ++i) milk->Push();
        // Pushing fills the pile and this raises the saved count by the same number, so the two
        // agree. Needs Make to have run, as Content is the controller's.
        controller->Content(EGoods::Egg).SetValue(controller->Content(EGoods::Egg).Value() + egg);
        controller->Content(EGoods::Milk).SetValue(controller->Content(EGoods::Milk).Value() + milkCount);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) controller->Tick();
    }
    // Counts packs earned but not yet collected, including those still flying to the heap, so it
    // can be ahead of heap->Count().
    int Packs() { return controller->ProductAmount().Value(); }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    testing::FakeGoodsSpawner spawner{scene, glm::vec3(0.3f)};
    std::shared_ptr<FarmConfig> farm = std::make_shared<FarmConfig>();
    std::shared_ptr<GoodsConfig> goodsConfig = std::make_shared<GoodsConfig>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeBuildingBase> building =
        std::make_shared<testing::FakeBuildingBase>(EBuilding::Market);
    std::shared_ptr<FakeFarmStack> eggs = std::make_shared<FakeFarmStack>(EGoods::Egg, spawner);
    std::shared_ptr<FakeFarmStack> milk = std::make_shared<FakeFarmStack>(EGoods::Milk, spawner);
    std::shared_ptr<HeldHeap> heap = std::make_shared<HeldHeap>(scene);
    std::shared_ptr<GameEvents> events = std::make_shared<GameEvents>();
    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    std::shared_ptr<RecordingQueue> queue = std::make_shared<RecordingQueue>();
    std::shared_ptr<PointView> view = std::make_shared<PointView>(scene.CreateGameObject("MoneySpawn").GetTransform());
    std::shared_ptr<testing::FakeProfileManager> saves = std::make_shared<testing::FakeProfileManager>();
    std::shared_ptr<MarketController> controller;
    // Equal to SellDelay, so by default one tick is one sale.
    float dt = 0.5f;
    int wish = 1000;  // the random draw: clamped to the largest allowed
};

TEST_F(Market, EachSaleAddsItsPriceToTheRemainderAndPaysWholePacks) {
    Make();
    int landed = 0;
    auto sub = events->OnMarketMoneyLoad.Subscribe([&](const engine::rx::Unit&) { ++landed; });
    Stock(3, 0);
    queue->arrived.Execute();
    ASSERT_EQ(controller->Demand(), 3);
    struct Row {
        int packs, remainder;
    };
    // Worked through: 7 coins give no pack; 7 + 7 = 14 gives one and leaves 4; 4 + 7 = 11 gives
    // one more and leaves 1.
    const Row table[] = {{0, 7}, {1, 4}, {1, 1}};
    int before = 0;
    for (std::size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE("sale " + std::to_string(i + 1));
        Tick();
        EXPECT_EQ(Packs() - before, table[i].packs);
        EXPECT_EQ(controller->MoneyRemainder(), table[i].remainder);
        before = Packs();
    }
    EXPECT_EQ(queue->sold, (std::vector<EGoods>{EGoods::Egg, EGoods::Egg, EGoods::Egg}));
    EXPECT_EQ(queue->finished, 1);
    EXPECT_FALSE(controller->HasBuyer());
    EXPECT_EQ(profile->MarketContent[EGoods::Egg]->Value(), 0);
    // The two packs fly onto the heap one per MoneyUnloadDelay (the first already during the
    // third sale's tick), each announced when it lands.
    dt = farm->MoneyUnloadDelay;
    Tick(2);
    EXPECT_EQ(heap->Count(), 2);
    EXPECT_EQ(landed, 2);
    sub.Dispose();
}

TEST_F(Market, TheDemandIsCappedByTheGoodsOnThePiles) {
    Make();
    // Two goods hold the demand below the MaxGoodsDemand of 3. The lowest draw still gives a
    // demand of 1, not 0, and the second arrival replaces the demand set by the first.
    Stock(1, 1);
    queue->arrived.Execute();
    EXPECT_EQ(controller->Demand(), 2);
    wish = 0;
    queue->arrived.Execute();
    EXPECT_EQ(controller->Demand(), 1);
}

TEST_F(Market, EmptyPilesLeaveTheBuyerWaitingUntilAGoodsLands) {
    Make();
    queue->arrived.Execute();
    EXPECT_EQ(controller->Demand(), 0);
    Tick(4);
    EXPECT_TRUE(queue->sold.empty());
    Goods& egg = spawner.Spawn(glm::vec3(0), EGoods::Egg);
    // holdFlights is off, so the egg lands within this call. The landing raises the saved count
    // and gives the waiting buyer a demand, with no new arrival.
    controller->LoadGoodsVisual(egg);
    EXPECT_EQ(profile->MarketContent[EGoods::Egg]->Value(), 1);
    EXPECT_EQ(controller->Demand(), 1);
    Tick();
    EXPECT_EQ(queue->sold.size(), 1u);
}

TEST_F(Market, ABuyerThatEmptiesThePilesLeavesAndTheNextGetsNothing) {
    Make();
    Stock(0, 2);
    queue->arrived.Execute();
    Tick(2);
    EXPECT_EQ(queue->finished, 1);
    queue->arrived.Execute();
    // Nothing is left, so the demand is 0, yet the buyer counts as present. HasBuyer and a
    // positive demand are separate conditions.
    EXPECT_EQ(controller->Demand(), 0);
    EXPECT_TRUE(controller->HasBuyer());
}

TEST_F(Market, NoSaleWithoutABuyer) {
    Make();
    Stock(3, 0);
    Tick(10);
    EXPECT_TRUE(queue->sold.empty());
    EXPECT_EQ(eggs->Count(), 3);
}

TEST_F(Market, ALockedMarketNeitherSellsNorSpawns) {
    // Locked before Make, so Initialize meets a locked building and must leave the queue inactive.
    building->unlocked.SetValue(false);
    Make();
    EXPECT_FALSE(queue->active);
    Stock(2, 0);
    queue->arrived.Execute();
    Tick(4);
    EXPECT_TRUE(queue->sold.empty());
    building->unlocked.SetValue(true);
    EXPECT_TRUE(queue->active);
    // No second arrival is fired: the buyer who came while the market was locked is served once it
    // opens.
    Tick();
    EXPECT_EQ(queue->sold.size(), 1u);
}

TEST_F(Market, ThePilesAndHeapAreRebuiltFromTheSavedCountsOnceAfterStart) {
    profile->MarketContent[EGoods::Egg] = std::make_shared<engine::rx::ReactiveProperty<int>>(3);
    profile->MarketContent[EGoods::Milk] = std::make_shared<engine::rx::ReactiveProperty<int>>(1);
    profile->Buildings[EBuilding::Market] = std::make_shared<BuildingProfile>(false);
    profile->Buildings[EBuilding::Market]->ProductAmount.SetValue(2);
    Make();
    EXPECT_EQ(eggs->Count(), 0);  // not before the level has loaded
    level->loadingComplete.Execute(engine::rx::Unit{});
    EXPECT_EQ(eggs->Count(), 3);
    EXPECT_EQ(milk->Count(), 1);
    EXPECT_EQ(heap->Count(), 2);
    // A second completion must not stack the saved goods again; pushing them once more would give
    // 6 eggs, 2 milk and 4 packs.
    level->loadingComplete.Execute(engine::rx::Unit{});  // a travel
    EXPECT_EQ(eggs->Count(), 3);
    EXPECT_EQ(milk->Count(), 1);
    EXPECT_EQ(heap->Count(), 2);
}

TEST_F(Market, GoodsStillFlyingOntoThePilesCountAtQuit) {
    Make();
    eggs->holdFlights = true;
    controller->LoadGoodsVisual(spawner.Spawn(glm::vec3(0), EGoods::Egg));
    controller->LoadGoodsVisual(spawner.Spawn(glm::vec3(0), EGoods::Egg));
    EXPECT_EQ(controller->Content(EGoods::Egg).Value(), 0);
    const int forced = saves->forced;
    // Counts both held eggs at once, 0 to 2, and forces one save. The flights still land later and
    // must not be counted again, or the total would reach 4.
    controller->SettleForQuit();
    EXPECT_EQ(controller->Content(EGoods::Egg).Value(), 2);
    EXPECT_EQ(saves->forced, forced + 1);
    eggs->Land();  // a late landing counts nothing twice
    EXPECT_EQ(controller->Content(EGoods::Egg).Value(), 2);
}

// A component that asks for no goods but still tracks claims by type: claiming Egg leaves Milk
// free.
TEST(MarketDemandTest, WantsNothingGivesNothingAndKeepsOneClaimPerType) {
    engine::testing::FramePump pump;
    engine::GameObject& go = pump.TestScene().CreateGameObject("Market");
    auto& demand = go.AddComponent<MarketDemand>(nullptr);
    int amount = -1;
    EXPECT_EQ(demand.GetDemand(amount), EGoods::None);
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(demand.Product(), EGoods::None);
    EXPECT_EQ(demand.UnloadProduct(), nullptr);
    EXPECT_FALSE(demand.IsTypeOccupied(EGoods::Egg));
    demand.SetTypeOccupiedState(true, EGoods::Egg);
    EXPECT_TRUE(demand.IsTypeOccupied(EGoods::Egg));
    EXPECT_FALSE(demand.IsTypeOccupied(EGoods::Milk));
    EXPECT_FALSE(demand.CanLoad(EGoods::Egg));
    EXPECT_EQ(&demand.InteractPoint(), &go.GetTransform());
}

// --- The hero at the market

class HeldLoader final : public IFarmerMoneyLoader {
public:
    // Only queues: the money counts as on its way until a test calls Land.
    void LoadMoneyVisual(Money& money, std::function<void()> callback) override {
        flying.push_back({&money, std::move(callback)});
    }
    void Land() {
        auto now = std::move(flying);
        flying.clear();
        // Called with no check, so each caller has to pass a real callback; an empty std::function
        // would throw.
        for (auto& [m, cb] : now) cb();
    }
    std::vector<std::pair<Money*, std::function<void()>>> flying;
};

// Carries goods without owning them, newest last; a visual load calls back before it returns.
class CarryingBackpack final : public IFarmerBackpack {
public:
    engine::rx::ReactiveCommand<>& OnStart() override { return _onStart; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const override { return _empty; }
    int FreeSpace() const override { return 10 - Count(); }
    int Count() const override { return static_cast<int>(carried.size()); }
    void LoadGoods(Goods& g) override { carried.push_back(&g); }
    void LoadGoodsVisual(Goods& g, std::function<void()> cb) override {
        carried.push_back(&g);
        if (cb) cb();
    }
    Goods* UnloadGoods(EGoods type) override {
        for (auto it = carried.rbegin(); it != carried.rend(); ++it)
            if ((*it)->Type() == type) {
                Goods* g = *it;
                // A reverse iterator's base is one element further on, so next(it).base() is the
                // forward iterator to the same element. With {Egg, Hay, Egg, Milk} and Egg wanted,
                // it stands on index 2, it.base() is index 3 and next(it).base() is index 2. The
                // pointer is copied first, as erasing invalidates the iterator.
                carried.erase(std::next(it).base());
                return g;
            }
        return nullptr;
    }
    Goods* UnloadGoods() override {
        if (carried.empty()) return nullptr;
        Goods* g = carried.back();
        carried.pop_back();
        return g;
    }
    bool HasGoods(EGoods type) const override {
        for (Goods* g : carried)
            if (g->Type() == type) return true;
        return false;
    }
    void Clear() override { carried.clear(); }
    std::vector<Goods*> carried;

private:
    engine::rx::ReactiveCommand<> _onStart;
    engine::rx::ReactiveProperty<bool> _empty{true};
};

class MarketFarmer final : public IHeroFarmer {
public:
    IFarmerBackpack* FarmerBackpack() const override { return &backpack; }
    IFarmerMoneyLoader* FarmerMoneyLoader() const override { return &loader; }
    void LoadGoodsVisual(Goods& goods) override { backpack.LoadGoods(goods); }
    Goods* UnloadGoods(EGoods type) override { return backpack.UnloadGoods(type); }
    Goods* UnloadGoods() override { return backpack.UnloadGoods(); }
    void Clear() override { backpack.Clear(); }
    // mutable because the const accessors above return non-const pointers to these members.
    mutable CarryingBackpack backpack;
    mutable HeldLoader loader;
};

class MarketHero : public Market {
protected:
    // Make runs first, as the hero controller takes the market controller and shares its profile,
    // heap and events. The farmer starts inside the zone, and both controllers read the same dt.
    MarketHeroController& MakeHero() {
        Make();
        building->inside.SetValue(true);
        MarketHeroController::Collaborators s;
        s.gameEvents = events;
        s.gameProfile = profile;
        s.buildingBase = building;
        s.farmConfig = farm;
        s.moneyHeap = heap;
        s.releaseMoney = [this](Money&) { ++released; };
        s.hero = hero;
        s.heroTrunk = trunk;
        s.marketController = controller;
        s.gameController = wallet;
        s.uiGetRewardEffect = labels;
        s.deltaTime = [this] { return dt; };
        heroController = std::make_shared<MarketHeroController>(std::move(s));
        return *heroController;
    }
    void SetPacks(int n) {
        // Held by reference, so filling a missing entry stores it in the profile. Only the saved
        // count changes; a test that wants packs to take must push them onto the heap too.
        auto& entry = profile->Buildings[EBuilding::Market];
        if (!entry) entry = std::make_shared<BuildingProfile>(false);
        entry->ProductAmount.SetValue(n);
    }

    std::shared_ptr<MarketFarmer> hero = std::make_shared<MarketFarmer>();
    std::shared_ptr<testing::FakeHeroTrunk> trunk = std::make_shared<testing::FakeHeroTrunk>();
    std::shared_ptr<testing::FakeGameController> wallet = std::make_shared<testing::FakeGameController>();
    std::shared_ptr<testing::FakeRewardEffect> labels = std::make_shared<testing::FakeRewardEffect>();
    std::shared_ptr<MarketHeroController> heroController;
    int released = 0;
};

TEST_F(MarketHero, WithAnEmptyBackpackItStillCollectsEachPackForMoneyInPack) {
    MakeHero();
    SetPacks(2);
    heap->Push();
    heap->Push();
    int taken = 0;
    auto sub = events->OnBuyerMoneyTaken.Subscribe([&](const engine::rx::Unit&) { ++taken; });
    dt = 0.01f;
    heroController->Tick();  // the first at once
    EXPECT_EQ(hero->loader.flying.size(), 1u);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(Packs(), 2);  // counted off on arrival
    // Arrival does the accounting together: one pack off the count, 10 coins to the wallet, a
    // label, and the money object released.
    hero->loader.Land();
    EXPECT_EQ(Packs(), 1);
    EXPECT_EQ(wallet->soft, 10);
    EXPECT_EQ(labels->labels, std::vector<int>{10});
    EXPECT_EQ(released, 1);
    heroController->Tick();  // 0.01 of 0.2 s
    EXPECT_TRUE(hero->loader.flying.empty());
    sub.Dispose();
}

TEST_F(MarketHero, PacksStillFlyingOntoTheHeapAreTriedAgainAfterTheDelay) {
    MakeHero();
    heap->hold = true;
    Stock(2, 0);
    queue->arrived.Execute();
    dt = farm->SellDelay;
    Tick(2);  // 14 coins: one pack, flying to the heap
    ASSERT_EQ(Packs(), 1);
    dt = farm->MoneyUnloadDelay;
    Tick();
    ASSERT_EQ(heap->flying.size(), 1u);
    // One pack is earned, but Pop finds none standing, so nothing is taken. The failed try still
    // starts the 0.2 s wait, which the two half-delay ticks below run out.
    heroController->Tick();
    EXPECT_TRUE(hero->loader.flying.empty());
    heap->Land();
    dt = farm->MoneyUnloadDelay / 2;
    heroController->Tick();
    EXPECT_TRUE(hero->loader.flying.empty());  // waits out the delay
    heroController->Tick();
    EXPECT_EQ(hero->loader.flying.size(), 1u);
}

TEST_F(MarketHero, HandsOverOneGoodsOfEachSellableTypePerDelay) {
    MakeHero();
    for (EGoods type : {EGoods::Egg, EGoods::Egg, EGoods::Milk, EGoods::Hay})
        hero->backpack.carried.push_back(&spawner.Spawn(glm::vec3(0), type));
    std::vector<EGoods> loaded;
    auto sub = events->OnMarketGoodsLoad.Subscribe([&](EGoods t) { loaded.push_back(t); });
    dt = 0.125f;
    // The first tick moves one egg and one milk. At 0.25 s the second egg follows alone, as the
    // milk is gone. Hay has no pile among farmStacks, so it is left in the backpack.
    heroController->Tick();
    EXPECT_EQ(loaded, (std::vector<EGoods>{EGoods::Egg, EGoods::Milk}));
    heroController->Tick();
    EXPECT_EQ(loaded.size(), 2u);  // 0.125 of 0.25 s
    heroController->Tick();
    EXPECT_EQ(loaded.size(), 3u);
    EXPECT_EQ(eggs->Count(), 2);
    EXPECT_EQ(milk->Count(), 1);
    ASSERT_EQ(hero->backpack.carried.size(), 1u);  // the hay stays with the farmer
    EXPECT_EQ(hero->backpack.carried[0]->Type(), EGoods::Hay);
    sub.Dispose();
}

TEST_F(MarketHero, OutsideTheZoneNothingMoves) {
    MakeHero();
    building->inside.SetValue(false);
    // A pack and an egg are both ready to move, and a first tick inside the zone would take them
    // at once, so only the zone can be holding them back.
    SetPacks(1);
    heap->Push();
    hero->backpack.carried.push_back(&spawner.Spawn(glm::vec3(0), EGoods::Egg));
    heroController->Tick();
    EXPECT_TRUE(hero->loader.flying.empty());
    EXPECT_EQ(eggs->Count(), 0);
}

TEST_F(MarketHero, PacksFlyingToTheFarmerArePaidAtQuit) {
    MakeHero();
    SetPacks(1);
    heap->Push();
    heroController->Tick();
    ASSERT_EQ(hero->loader.flying.size(), 1u);
    // The pack in flight is paid now, 10 coins and one off the count. Its later landing must add
    // nothing, or the wallet would show 20.
    heroController->SettleForQuit();
    EXPECT_EQ(wallet->soft, 10);
    EXPECT_EQ(Packs(), 0);
    hero->loader.Land();
    EXPECT_EQ(wallet->soft, 10);
}

}  // namespace
}  // namespace game
