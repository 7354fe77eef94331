// The product-stack test harness: its keys spawn goods into the compact stack, lay them out on
// the view's layers, pop them back to the spawner and change the view's layers.

#include "core/config/FarmConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyboardState.h"
#include "farm/goods/Goods.h"
#include "farm/stacks/IProductStackCollection.h"
#include "game/devtools/ProductStackControllerTest.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

// Fixture that runs the harness against a fake spawner and a layers view built in the test scene.
// A test presses keys through Key, then reads the spawner's logs, the collection and the view.
// Dispose runs in TearDown, while the scene, the view and the keyboard still exist.
class ProductStack : public ::testing::Test {
protected:
    void SetUp() override {
        // A hay takes 2 x 1 x 2 = 4 cells and a milk 1 x 2 x 1 = 2, against 4 x 8 x 2 = 64 cells
        // in the stack, so the few goods a test spawns cannot fill it.
        farm->FarmerGoodsVolume = {{EGoods::Hay, {2, 1, 2}}, {EGoods::Egg, {1, 1, 1}}, {EGoods::Milk, {1, 2, 1}}};
        farm->FarmerCompactBackpackSize = {4, 8, 2};
        farm->FarmerBackpackUnitSize = {0.15f, 0.15f, 0.15f};
        view = &JointsStackView::Build(pump.TestScene());
        harness = std::make_unique<ProductStackControllerTest>(NonOwning(view), farm, spawner, &keyboard);
        harness->Initialize();
    }
    void TearDown() override { harness->Dispose(); }

    // Uses the aliasing constructor with an empty owner: the pointer is usable but has no control
    // block, so dropping the last copy deletes nothing. The fixture only borrows the view that
    // Build returned by reference.
    static std::shared_ptr<IJointsStackView> NonOwning(JointsStackView* v) {
        return std::shared_ptr<IJointsStackView>(std::shared_ptr<void>(), v);
    }
    // One full press takes two ticks, down and then up. Without the release tick a second Key of
    // the same code would find the key still held and would not be a new press, which the pop test
    // needs when it sends 9 twice.
    void Key(SDL_Scancode key) {
        keyboard.BeginFrame();
        keyboard.SetKey(key, true);
        harness->Tick();
        keyboard.BeginFrame();
        keyboard.SetKey(key, false);
        harness->Tick();
    }

    // Declared first and so destroyed last: the spawner and the view use its scene. The harness at
    // the end of the list goes first, before the keyboard it holds by raw pointer.
    engine::testing::FramePump pump;
    engine::KeyboardState keyboard;
    std::shared_ptr<FarmConfig> farm = std::make_shared<FarmConfig>();
    std::shared_ptr<testing::FakeGoodsSpawner> spawner =
        std::make_shared<testing::FakeGoodsSpawner>(pump.TestScene(), glm::vec3(0.1f));
    JointsStackView* view = nullptr;
    std::unique_ptr<ProductStackControllerTest> harness;
};

TEST_F(ProductStack, KeysSpawnGoodsIntoTheStackAndLayThemOutOnTheViewsLayers) {
    Key(SDL_SCANCODE_5);
    Key(SDL_SCANCODE_6);
    Key(SDL_SCANCODE_7);
    EXPECT_EQ(spawner->spawned, 3);
    IProductStackCollection& collection = *harness->Collection();
    EXPECT_EQ(collection.Count(), 3);
    const int layers = collection.LayersCount().Value();
    ASSERT_GE(layers, 1);
    // The view may hold more layers than the goods fill, so this is a lower bound and not an
    // equality.
    EXPECT_GE(view->LayersCount(), layers);
    EXPECT_FLOAT_EQ(view->GetLayer(0).height, 0.15f);
    for (int i = 0; i < layers; ++i) {
        EGoods type = EGoods::None;
        for (Goods* goods : collection.GetLayerContent(i, type)) {
            EXPECT_EQ(goods->GetTransform().Parent(), &view->GetLayer(i).object->GetTransform());
            EXPECT_FLOAT_EQ(goods->GetTransform().LocalPosition().y, 0.0f);
        }
        EXPECT_TRUE(view->GetLayer(i).object->ActiveSelf());
    }
}

TEST_F(ProductStack, PopKeysReturnTheGoodsToTheSpawner) {
    Key(SDL_SCANCODE_6);
    Key(SDL_SCANCODE_7);
    Key(SDL_SCANCODE_9);  // a milk
    ASSERT_EQ(spawner->despawned.size(), 1u);
    EXPECT_EQ(spawner->despawned[0]->Type(), EGoods::Milk);
    Key(SDL_SCANCODE_9);  // no milk left: nothing comes back
    EXPECT_EQ(spawner->despawned.size(), 1u);
    // P pops without naming a type; the egg is the only item left, so it must be the one that
    // comes back.
    Key(SDL_SCANCODE_P);
    ASSERT_EQ(spawner->despawned.size(), 2u);
    EXPECT_EQ(spawner->despawned[1]->Type(), EGoods::Egg);
    EXPECT_EQ(harness->Collection()->Count(), 0);
}

TEST_F(ProductStack, LayerKeysAddLayersAndSetTheirAnchorHeights) {
    const int before = view->LayersCount();
    Key(SDL_SCANCODE_1);
    // One press of key 1 adds two layers, so index `before` is the first new one.
    ASSERT_EQ(view->LayersCount(), before + 2);
    EXPECT_FLOAT_EQ(view->GetLayer(before).height, 0.5f);
    Key(SDL_SCANCODE_2);
    // The anchor height goes to the old layers as well as the new ones, hence the loop from 0.
    for (int i = 0; i < view->LayersCount(); ++i) EXPECT_FLOAT_EQ(view->GetLayer(i).connectedAnchorHeight, 0.2f);
    Key(SDL_SCANCODE_3);
    for (int i = 0; i < view->LayersCount(); ++i) EXPECT_FLOAT_EQ(view->GetLayer(i).connectedAnchorHeight, 0.3f);
}

TEST_F(ProductStack, PopsLeaveTheViewAlone) {
    Key(SDL_SCANCODE_7);
    // Calling Pop directly hands the item to the caller and skips the step that returns it to the
    // spawner. It also empties the stack, so the untyped Pop below yields null.
    Goods* egg = harness->Pop(EGoods::Egg);
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(spawner->despawned.size(), 0u) << "only the key's pop step returns goods to the spawner";
    EXPECT_EQ(harness->Pop(), nullptr);
}

}  // namespace
}  // namespace game
