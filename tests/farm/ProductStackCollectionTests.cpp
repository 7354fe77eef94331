/*
 * Checks how a compact stack places goods of several box sizes in a grid of cells, and what it
 * does when goods leave or do not fit. All tests but the last build a Grid, push goods that its
 * fake spawner creates in the pump's scene, and compare the outcome with a placement worked out by
 * hand. Grid also subscribes to the rebuild and layer streams, so notifications can be checked
 * beside the end state. The last test loads the shipped configuration instead and fills bare
 * collections up to the top upgrade capacity.
 */
#include "engine/core/Log.h"
#include "engine/rx/CompositeDisposable.h"
#include "farm/stacks/ProductStackCompactCollection.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Member order matters: the spawner takes its scene from the pump, so the pump must be built
// first. The subscriptions come last, so they are destroyed before the collection and the counters
// that their callbacks write to.
struct Grid {
    engine::testing::FramePump pump;
    testing::FakeGoodsSpawner spawner{pump.TestScene(), glm::vec3(0.1f)};
    ProductStackCompactCollection collection;
    int rebuilds = 0;
    std::vector<int> layers;
    engine::rx::CompositeDisposable subs;

    Grid(glm::ivec3 size, std::map<EGoods, glm::ivec3> boxes) : collection(std::move(boxes), size, glm::vec3(0.5f)) {
        subs.Add(collection.OnRebuild().Subscribe([this] { ++rebuilds; }));
        // Subscribing delivers the current value at once, so layers starts with 0 before the first
        // push.
        subs.Add(collection.LayersCount().Subscribe([this](int n) { layers.push_back(n); }));
    }
    // A refused push marks the test as failed but lets it run on. A test that expects a refusal
    // must call collection.Push itself.
    Goods& Push(EGoods type) {
        Goods& g = spawner.Spawn(glm::vec3(0), type);
        EXPECT_TRUE(collection.Push(g));
        return g;
    }
};

const std::map<EGoods, glm::ivec3> kUnits{
    {EGoods::Hay, {1, 1, 1}}, {EGoods::Egg, {1, 1, 1}}, {EGoods::Milk, {1, 1, 1}}};

TEST(ProductStackCompactCollectionTests, FillsRowsThenLayersAndCountsLayersByBaseCell) {
    Grid grid({2, 2, 2}, kUnits);
    std::vector<Goods*> goods;
    for (int i = 0; i < 5; ++i) goods.push_back(&grid.Push(EGoods::Hay));
    // z runs fastest, then x, then y: the 2x2 base layer takes four goods, so the fifth is the
    // first to reach y = 1.
    const std::vector<glm::ivec3> cells{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(grid.collection.PositionAt(i), cells[i]) << i;
    EXPECT_EQ(grid.layers, (std::vector<int>{0, 1, 2}));  // distinct values: 1, 1, 1, 1, 2
    EXPECT_EQ(grid.collection.LayersCount().Value(), 2);
    // Local x and z follow the cell; the height belongs to the joint layer.
    EXPECT_EQ(goods[3]->GetTransform().LocalPosition(), glm::vec3(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(goods[4]->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST(ProductStackCompactCollectionTests, LayersCountAfterEachPush) {
    Grid grid({2, 2, 2}, kUnits);
    std::vector<int> after;
    for (int i = 0; i < 5; ++i) {
        grid.Push(EGoods::Hay);
        after.push_back(grid.collection.LayersCount().Value());
    }
    EXPECT_EQ(after, (std::vector<int>{1, 1, 1, 1, 2}));
}

TEST(ProductStackCompactCollectionTests, BoxTooLongForTheRowMovesToTheNextRow) {
    Grid grid({3, 1, 2}, {{EGoods::Egg, {1, 1, 1}}, {EGoods::Milk, {1, 1, 2}}});
    grid.Push(EGoods::Egg);
    // The 1x1x2 box cannot start at (0,0,1) in a row of two cells, so it goes to x = 1. The search
    // for the next egg starts from the front again and fills the cell that was skipped.
    grid.Push(EGoods::Milk);
    grid.Push(EGoods::Egg);
    EXPECT_EQ(grid.collection.PositionAt(1), glm::ivec3(1, 0, 0));
    EXPECT_EQ(grid.collection.PositionAt(2), glm::ivec3(0, 0, 1));
}

TEST(ProductStackCompactCollectionTests, RemovingByTypeRepacksLaterGoodsInOrder) {
    Grid grid({2, 2, 2}, kUnits);
    grid.Push(EGoods::Egg);
    Goods& second = grid.Push(EGoods::Hay);
    Goods& third = grid.Push(EGoods::Hay);
    EXPECT_EQ(grid.collection.Pop(EGoods::Egg)->Type(), EGoods::Egg);
    // One pop gives two rebuild notices here, with two goods left to repack.
    EXPECT_EQ(grid.rebuilds, 2);
    EXPECT_EQ(grid.collection.PositionAt(0), glm::ivec3(0, 0, 0));
    EXPECT_EQ(grid.collection.PositionAt(1), glm::ivec3(0, 0, 1));
    EXPECT_EQ(second.GetTransform().LocalPosition(), glm::vec3(0.0f));
    // Cell z = 1 times the unit size 0.5 gives 0.5: repacking has to move the transform as well as
    // the cell.
    EXPECT_EQ(third.GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, 0.5f));
    EXPECT_FALSE(grid.collection.IsBusy({1, 0, 0}));
    EXPECT_EQ(grid.collection.Count(), 2);
}

TEST(ProductStackCompactCollectionTests, FullGridRejectsTheNextGoodsWithTheMessage) {
    // The capture has to exist before the refused push writes its message.
    engine::LogCapture capture;
    Grid grid({2, 2, 2}, kUnits);
    for (int i = 0; i < 8; ++i) grid.Push(EGoods::Hay);
    Goods& extra = grid.spawner.Spawn(glm::vec3(0), EGoods::Egg);
    EXPECT_FALSE(grid.collection.Push(extra));
    EXPECT_EQ(grid.collection.Count(), 8);
    // The refused egg must leave no trace in the count of its type.
    EXPECT_EQ(grid.collection.GetGoodsCount(EGoods::Egg), 0);
    EXPECT_TRUE(capture.Contains("Backpack stack is too small! Need to increase size!"));
}

TEST(ProductStackCompactCollectionTests, ABoxNeverOverlapsAGoodsBeyondItsFirstCell) {
    // After an egg and a wide hay bale, the free cell (1,0,0) has the bale behind it in z.
    Grid grid({2, 2, 3}, {{EGoods::Egg, {1, 1, 1}}, {EGoods::Hay, {2, 1, 1}}, {EGoods::Milk, {1, 1, 2}}});
    grid.Push(EGoods::Egg);
    grid.Push(EGoods::Hay);
    ASSERT_EQ(grid.collection.PositionAt(1), glm::ivec3(0, 0, 1));
    // Trace for the 1x1x2 milk on the base layer: (0,0,2) and (1,0,2) would run past the last z,
    // and (1,0,0) would also cover (1,0,1), which the bale holds. The first start that fits is
    // therefore (0,1,0).
    grid.Push(EGoods::Milk);
    EXPECT_EQ(grid.collection.PositionAt(2), glm::ivec3(0, 1, 0));
    EXPECT_FALSE(grid.collection.IsBusy({1, 0, 0}));
}

TEST(ProductStackCompactCollectionTests, UpperPartOfATallBoxIsNoLayerContent) {
    Grid grid({1, 2, 1}, {{EGoods::Milk, {1, 2, 1}}});
    Goods& milk = grid.Push(EGoods::Milk);
    // Starts as a value other than None, so the check below proves that the call writes to this
    // argument.
    EGoods type = EGoods::Hay;
    EXPECT_EQ(grid.collection.GetLayerContent(0, type), std::vector<Goods*>{&milk});
    EXPECT_EQ(type, EGoods::None);
    // The milk covers (0,1,0) but is listed by its base cell alone; the same rule keeps the layer
    // count at 1.
    EXPECT_TRUE(grid.collection.GetLayerContent(1, type).empty());
    EXPECT_EQ(grid.collection.LayersCount().Value(), 1);
    EXPECT_TRUE(grid.collection.IsBusy({0, 1, 0}));
}

TEST(ProductStackCompactCollectionTests, FailedRepackKeepsFormerCellsAndReturnsTheGoods) {
    // 3x1x1, 1x1x2 and three 1x1x1 fill X4 Y1 Z2; after the 1x1x2 goes, the search from its cell
    // finds room for two of the three small boxes only.
    engine::LogCapture capture;
    Grid grid({4, 1, 2}, {{EGoods::Hay, {3, 1, 1}}, {EGoods::Milk, {1, 1, 2}}, {EGoods::Egg, {1, 1, 1}}});
    grid.Push(EGoods::Hay);
    Goods& milk = grid.Push(EGoods::Milk);
    for (int i = 0; i < 3; ++i) grid.Push(EGoods::Egg);
    const std::vector<glm::ivec3> smalls{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(grid.collection.PositionAt(2 + i), smalls[i]);

    // Repacking from (3,0,0) can offer just (3,0,0) and (3,0,1) to three eggs. The pop still
    // succeeds, but the repack is dropped as a whole: the eggs keep their cells and no rebuild
    // notice goes out.
    EXPECT_EQ(grid.collection.Pop(EGoods::Milk), &milk);
    EXPECT_EQ(grid.collection.Count(), 4);
    // Indexes shift down by one because the milk left the list, while the cells stay as they were.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid.collection.PositionAt(1 + i), smalls[i]);
    EXPECT_EQ(grid.rebuilds, 0);
    EXPECT_FALSE(grid.collection.IsBusy({3, 0, 0}));
    EXPECT_FALSE(grid.collection.IsBusy({3, 0, 1}));
    EXPECT_TRUE(grid.collection.IsBusy({2, 0, 1}));
    // The freed cells take the next goods.
    grid.Push(EGoods::Egg);
    EXPECT_EQ(grid.collection.PositionAt(4), glm::ivec3(3, 0, 0));
}

TEST(ProductStackCompactCollectionTests, PopTakesTheNewestAndEmptyPopsGiveNothing) {
    Grid grid({2, 2, 2}, kUnits);
    EXPECT_EQ(grid.collection.Pop(), nullptr);
    grid.Push(EGoods::Hay);
    Goods& egg = grid.Push(EGoods::Egg);
    // The stack is not empty here: asking for a type it does not hold also gives null and leaves
    // the other goods in place.
    EXPECT_EQ(grid.collection.Pop(EGoods::Milk), nullptr);
    EXPECT_EQ(grid.collection.Pop(), &egg);
    grid.collection.Clear();
    EXPECT_EQ(grid.collection.Count(), 0);
    EXPECT_EQ(grid.collection.LayersCount().Value(), 0);
    EXPECT_FALSE(grid.collection.IsBusy({0, 0, 0}));
}

}  // namespace
}  // namespace game

#include "core/config/RootConfigLoader.h"
#include "core/config/UpgradesConfig.h"
#include "engine/core/Random.h"
#include "tests/support/SourceTree.h"

namespace game {
namespace {

// The shipped backpack grid holds the top backpack capacity whatever the farmer carries, in any
// order of arrival and after removals.
TEST(ProductStackCompactCollectionTests, ShippedGridHoldsTheTopCapacityInAnyMix) {
    // Grid size, box sizes and capacity come from the shipped files, so a change to the
    // configuration can fail this test without a change to the code.
    auto root = LoadRootConfig(mowland::testing::SourceTree() / "assets" / "config");
    const auto& farm = *root->Farm;
    const auto& levels = root->Upgrades->Upgrades.at(EUpgrade::FarmerBackpackCapacity).Levels;
    int top = 0;
    // Takes the largest value, not the last one, so the order of the levels does not matter.
    for (const auto& l : levels) top = std::max(top, l.Value);
    ASSERT_GT(top, 0);
    const std::vector<EGoods> carried{EGoods::Hay, EGoods::Egg, EGoods::Milk};
    // The fixed seed gives the same sequence of mixes on a rerun, so a failing round can be
    // reproduced.
    engine::Random random(5);
    engine::testing::FramePump pump;
    testing::FakeGoodsSpawner spawner(pump.TestScene(), glm::vec3(0.1f));
    for (int round = 0; round < 300; ++round) {
        ProductStackCompactCollection c(farm.FarmerGoodsVolume, farm.FarmerCompactBackpackSize,
                                        farm.FarmerBackpackUnitSize);
        int pushes = 0;
        // The count ends the loop, not the number of pushes. In rounds that take goods out, five
        // pushes lose at most one, so the count still rises by at least four and the loop ends.
        while (c.Count() < top) {
            // Some rounds carry one type only, the rest a random mix; some take goods out between.
            const EGoods type = round < 3 ? carried[round] : carried[random.Range(0, static_cast<int>(carried.size()))];
            ASSERT_TRUE(c.Push(spawner.Spawn(glm::vec3(0), type))) << "round " << round << " at " << c.Count();
            // Rounds 3, 7, 11 and so on pop after their fifth, tenth and later fifth pushes. The
            // drawn type may be absent; the pop then gives null and the round simply goes on.
            if (round % 4 == 3 && ++pushes % 5 == 0) c.Pop(carried[random.Range(0, 3)]);
        }
        EXPECT_EQ(c.Count(), top);
    }
}

}  // namespace
}  // namespace game
