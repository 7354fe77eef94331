/*
 * Exercises a pile of goods through its facade, with a fake spawner supplying the goods and the
 * shared tween manager moving them. The Pile rig wires view, controller and facade in one scene;
 * tests push or pop through the facade and read positions back from the view. Two counts matter
 * throughout: goods that stand in the pile, and goods still flying to a slot they have reserved.
 * Flights advance when a test calls Fly, so what happens before and after a landing can be checked
 * separately.
 */
#include "core/config/FarmConfig.h"
#include "engine/tween/TweenManager.h"
#include "farm/stacks/FarmStackController.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::TweenManager;

// The view and the facade are components owned by the scene inside pump, so the raw pointers are
// valid as long as the rig is. The config is filled in before the view receives it.
struct Pile {
    engine::testing::FramePump pump;
    std::shared_ptr<testing::FakeGoodsSpawner> spawner;
    std::shared_ptr<FarmConfig> config = std::make_shared<FarmConfig>();
    FarmStackView* view = nullptr;
    FarmStackFacade* facade = nullptr;
    std::shared_ptr<FarmStackController> controller;

    Pile(glm::ivec2 base, glm::vec3 goodsSize, bool center, glm::vec3 offset = glm::vec3(0)) {
        engine::Scene& scene = pump.TestScene();
        spawner = std::make_shared<testing::FakeGoodsSpawner>(scene, goodsSize);
        config->BackpackTweenHeight = 1.0f;
        config->BackpackTweenDuration = 0.5f;
        engine::GameObject& go = scene.CreateGameObject("Pile");
        view = &go.AddComponent<FarmStackView>();
        view->Configure(base, EGoods::Hay, offset, glm::vec3(0), center);
        view->Construct(config, spawner);
        // The pile's view lives as long as its object; the test holds it without owning it.
        std::shared_ptr<IFarmStackView> viewHandle(std::shared_ptr<void>(), view);
        // Controller and facade share the one handle to the view, whose deleter-free ownership
        // leaves destruction to the scene.
        controller = std::make_shared<FarmStackController>(viewHandle);
        facade = &go.AddComponent<FarmStackFacade>();
        facade->Construct(controller, viewHandle);
    }
    // Runs before the members are destroyed, so no tween is left pointing at goods of a scene that
    // is gone.
    ~Pile() { TweenManager::Shared().KillAll(); }

    // Steps the tweens directly without pumping a frame. Flights last 0.5 s here, so Fly(0.5f) is
    // just enough to land them.
    void Fly(float seconds) { TweenManager::Shared().Update(seconds, seconds); }
};

TEST(FarmStackTests, HeightCountsStartedLayers) {
    // Layer area 4 (2 x 2), goods 0.5 high.
    struct Case {
        int count;
        float height;
    };
    // Height is the number of started layers times 0.5: five goods fill one layer of 4 and start a
    // second, giving 1.0. A fresh pile per case keeps the counts independent.
    for (Case c : {Case{0, 0.0f}, Case{1, 0.5f}, Case{4, 0.5f}, Case{5, 1.0f}, Case{8, 1.0f}, Case{9, 1.5f}}) {
        Pile pile({2, 2}, {0.4f, 0.5f, 0.4f}, false);
        for (int i = 0; i < c.count; ++i) pile.facade->Push();
        EXPECT_FLOAT_EQ(pile.facade->Height(), c.height) << c.count << " goods";
        EXPECT_EQ(pile.facade->Count(), c.count);
    }
}

TEST(FarmStackTests, SlotsStepRowsAlongMinusXAndGoodsAlongMinusZ) {
    Pile pile({3, 2}, {1.0f, 0.5f, 2.0f}, false, {0.5f, 0.0f, 0.25f});
    struct Case {
        int slot;
        glm::vec3 pos;
    };
    // A step is the goods' size plus the offset: 2 + 0.25 = 2.25 along z and 1 + 0.5 = 1.5 along
    // x. With 3 goods to a row and 2 rows to a layer, slot 3 opens the second row and slot 6 the
    // second layer. Slot 7 is thus one step along z at height 0.5. The pile is empty, so positions
    // follow from the slot number alone.
    for (Case c : {Case{0, {0, 0, 0}}, Case{1, {0, 0, -2.25f}}, Case{2, {0, 0, -4.5f}}, Case{3, {-1.5f, 0, 0}},
                   Case{6, {0, 0.5f, 0}}, Case{7, {0, 0.5f, -2.25f}}}) {
        glm::vec3 p = pile.view->SlotPosition(c.slot);
        EXPECT_NEAR(p.x, c.pos.x, 1e-5) << "slot " << c.slot;
        EXPECT_NEAR(p.y, c.pos.y, 1e-5) << "slot " << c.slot;
        EXPECT_NEAR(p.z, c.pos.z, 1e-5) << "slot " << c.slot;
    }
}

TEST(FarmStackTests, UnfilledRowIsCentredAgainstAFullOne) {
    Pile pile({3, 3}, {1.0f, 1.0f, 1.0f}, true);
    for (int i = 0; i < 4; ++i) pile.facade->Push();
    // Four goods: the fourth alone in row 2, shifted by one full step along the row (to the middle).
    EXPECT_NEAR(pile.view->ContentAt(3)->GetTransform().LocalPosition().z, -1.0f, 1e-5);
    EXPECT_NEAR(pile.view->ContentAt(3)->GetTransform().LocalPosition().x, -1.0f, 1e-5);
    // The fifth goods also moves the fourth, from -1 to -0.5, since the shift depends on how many
    // share the row: (3 - 1) / 2 = 1 step for one, (3 - 2) / 2 = 0.5 for two.
    pile.facade->Push();
    // Five: two in the row, shifted by half a step.
    EXPECT_NEAR(pile.view->ContentAt(3)->GetTransform().LocalPosition().z, -0.5f, 1e-5);
    EXPECT_NEAR(pile.view->ContentAt(4)->GetTransform().LocalPosition().z, -1.5f, 1e-5);
    // The full first row never moves.
    EXPECT_NEAR(pile.view->ContentAt(1)->GetTransform().LocalPosition().z, -1.0f, 1e-5);
}

TEST(FarmStackTests, FlyingGoodsReserveSuccessiveSlotsAndCountOnLanding) {
    Pile pile({2, 2}, {1, 1, 1}, false);
    pile.facade->Push();
    Goods& a = pile.spawner->Spawn({5, 0, 5}, EGoods::Hay);
    Goods& b = pile.spawner->Spawn({5, 0, 5}, EGoods::Hay);
    int landed = 0;
    pile.facade->PushVisual(a, [&] { ++landed; });
    pile.facade->PushVisual(b, [&] { ++landed; });
    // Count covers the standing goods, Total adds the two in flight: 1 + 2 = 3.
    EXPECT_EQ(pile.facade->Count(), 1);
    EXPECT_EQ(pile.controller->Total(), 3);
    // A pop while both fly returns the standing goods, never one in flight.
    Goods* popped = pile.facade->Pop();
    ASSERT_NE(popped, nullptr);
    EXPECT_NE(popped, &a);
    EXPECT_NE(popped, &b);
    // Two goods are still on their way, yet the pile has none standing, so there is nothing to
    // hand out.
    EXPECT_EQ(pile.facade->Pop(), nullptr);
    pile.Fly(0.5f);
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(pile.facade->Count(), 2);
    // Each flew to the slot it reserved (1 and 2); landing re-packs the last goods, so with the
    // first one popped meanwhile they end on slots 0 and 1.
    EXPECT_NEAR(a.GetTransform().LocalPosition().z, 0.0f, 1e-5);
    EXPECT_NEAR(b.GetTransform().LocalPosition().z, -1.0f, 1e-5);
}

TEST(FarmStackTests, PopOnAPileWhoseOnlyGoodsStillFliesReturnsNothing) {
    Pile pile({2, 2}, {1, 1, 1}, false);
    pile.facade->PushVisual(pile.spawner->Spawn({3, 0, 0}, EGoods::Hay));
    EXPECT_EQ(pile.facade->Pop(), nullptr);
    // Twice the flight time, so the goods has landed and can now be popped.
    pile.Fly(1.0f);
    EXPECT_NE(pile.facade->Pop(), nullptr);
}

TEST(FarmStackTests, ResetReturnsStandingGoodsNewestFirstAndFlightsStillCount) {
    Pile pile({2, 2}, {1, 1, 1}, false);
    pile.facade->Push();
    pile.facade->Push();
    Goods* first = pile.view->ContentAt(0);
    Goods* second = pile.view->ContentAt(1);
    pile.facade->PushVisual(pile.spawner->Spawn({3, 0, 0}, EGoods::Hay));
    // Empties the fake's record so that the checks below see what the reset itself gives back.
    pile.spawner->despawned.clear();
    pile.facade->ResetStack();
    EXPECT_EQ(pile.facade->Count(), 0);
    ASSERT_EQ(pile.spawner->despawned.size(), 2u);
    EXPECT_EQ(pile.spawner->despawned[0], second);
    EXPECT_EQ(pile.spawner->despawned[1], first);
    // The reset does not cancel a flight that began before it: the goods still lands and becomes
    // the first of the emptied pile.
    pile.Fly(1.0f);
    EXPECT_EQ(pile.facade->Count(), 1);
}

}  // namespace
}  // namespace game
