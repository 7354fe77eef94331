/*
 * Checks the hay stack, where a controller keeps the counts and the order of types and a view
 * draws them. Push with a callback argument reserves a slot, starts a flight in the view and
 * counts the piece only when it lands; the other forms of Push count it at once. Total is
 * collected plus reserved, which is also the slot of the next piece. HayStacks chooses the current
 * view, and the controller redraws the whole stack when that changes. The last tests cover the
 * layout's arithmetic alone.
 */
#include "engine/rx/Subject.h"
#include "tests/support/FramePump.h"
#include "world/hay/Hay.h"
#include "world/hay/HayStackController.h"
#include "world/hay/HayStackFacade.h"
#include "world/hay/HayStackLayout.h"
#include "world/hay/HayStacks.h"
#include "world/hay/IHayStackView.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace game {
namespace {

// Records what the controller asks of its view; flights land when the test says so.
class FakeView final : public IHayStackView {
public:
    engine::rx::Observable<IHayStackView*> OnEnabled() const override { return enabled; }
    bool IsActive() const override { return active; }
    glm::vec3 GetHayUnloadPos(int n) const override { return glm::vec3(0, n, 0); }
    glm::vec3 CalcHayStackTopPosition(int n) const override { return glm::vec3(0, 2 * n, 0); }
    void SetupHayStackCube(int collected, const std::vector<EGrass>& types) override {
        lastCollected = collected;
        lastTypes = types;
    }
    // Keeps the landing callback instead of running it, so a test decides when and in what order
    // flights land, even after the controller is gone.
    void StartLoadAnimation(Hay&, int index, engine::tween::Callback<void()> done) override {
        flightIndexes.push_back(index);
        flights.push_back(std::move(done));
    }
    bool TryUnloadHay(Hay*& hay) override {
        hay = nullptr;
        return false;
    }
    void Load(EGrass, int index) override { loads.push_back(index); }
    void Load(Hay&, int index) override { loads.push_back(index); }
    void SetFullState(bool) override {}
    void SetInfiniteTrunkState(bool) override {}
    void RedrawTopLayer() override { ++redraws; }

    engine::rx::Subject<IHayStackView*> enabled;
    bool active = true;
    int lastCollected = -1;
    std::vector<EGrass> lastTypes;
    std::vector<int> flightIndexes, loads;
    std::vector<std::function<void()>> flights;
    int redraws = 0;
};

class HayStack : public ::testing::Test {
protected:
    void SetUp() override {
        stacks = std::make_shared<HayStacks>(std::vector<std::shared_ptr<IHayStackView>>{view, other});
        // Set before Initialize, so that view is the only active one when the stack looks for its
        // first view.
        other->active = false;
        stacks->Initialize();
        controller = std::make_shared<HayStackController>(stacks);
        controller->Initialize();
    }
    Hay& Piece(EGrass type) {
        auto& o = scene.CreateGameObject("Hay");
        Hay& h = o.AddComponent<Hay>();
        h.Type = type;
        return h;
    }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    std::shared_ptr<FakeView> view = std::make_shared<FakeView>(), other = std::make_shared<FakeView>();
    std::shared_ptr<HayStacks> stacks;
    std::shared_ptr<HayStackController> controller;
};

TEST_F(HayStack, TwoPushesInOneFrameTakeConsecutiveSlotsAndCountInFlight) {
    controller->Push(EGrass::Blue);
    int landed = 0;
    controller->Push(Piece(EGrass::Green), [&] { ++landed; });
    controller->Push(Piece(EGrass::Red), [&] { ++landed; });
    // Slot 0 is taken by the blue piece. The second flight gets 2 and not 1 because the first is
    // already reserved, though it hasn't landed.
    EXPECT_EQ(view->flightIndexes, (std::vector<int>{1, 2}));
    EXPECT_EQ(controller->Total(), 3);
    EXPECT_EQ(controller->HayUnloadPos(), glm::vec3(0, 3, 0));
    view->flights[1]();
    view->flights[0]();
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(controller->Collected(), 3);
    EXPECT_EQ(controller->Reserved(), 0);
    EXPECT_EQ(view->lastTypes, (std::vector<EGrass>{EGrass::Blue, EGrass::Red, EGrass::Green}));  // landing order
}

// Disposed or destroyed: a piece landing afterwards neither counts nor calls back.
class HayStackEnded : public HayStack, public ::testing::WithParamInterface<bool> {};
TEST_P(HayStackEnded, FlightsLandingAfterTheEndDoNothing) {
    const bool destroyed = GetParam();
    int landed = 0;
    controller->Push(Piece(EGrass::Green), [&] { ++landed; });
    if (destroyed)
        controller.reset();
    else
        controller->Dispose();
    view->lastCollected = -1;
    // The view still holds the callback, and after reset the controller no longer exists; the call
    // must notice that without touching it.
    view->flights.at(0)();
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(view->lastCollected, -1);  // no redraw
    if (!destroyed) {
        EXPECT_EQ(controller->Collected(), 0);
        EXPECT_EQ(controller->Reserved(), 1);
    }
}
INSTANTIATE_TEST_SUITE_P(DisposedOrDestroyed, HayStackEnded, ::testing::Bool());

TEST_F(HayStack, PopIsLastInFirstOutByType) {
    controller->Push(EGrass::Green);
    controller->Push(EGrass::Yellow);
    // Without a callback argument the piece is counted at once, so the loop below can pop it;
    // passing nullptr, as the reset test does, starts a flight.
    controller->Push(Piece(EGrass::Red));
    EGrass type;
    for (EGrass expected : {EGrass::Red, EGrass::Yellow, EGrass::Green}) {
        controller->Pop(type);
        EXPECT_EQ(type, expected);
    }
    EXPECT_EQ(controller->Pop(type), nullptr);
    EXPECT_EQ(type, EGrass::None);
    EXPECT_EQ(controller->Total(), 0);
}

TEST_F(HayStack, PopWithoutTypeEntriesReturnsNoneAndKeepsTheCount) {
    // Raises the count alone and adds no types, so Pop finds nothing to name and must not lower
    // the count.
    controller->AddCollected(5);
    EGrass type = EGrass::Green;
    EXPECT_EQ(controller->Pop(type), nullptr);
    EXPECT_EQ(type, EGrass::None);
    EXPECT_EQ(controller->Total(), 5);
}

TEST_F(HayStack, ResetDropsTheTypesButKeepsHayInFlight) {
    controller->Push(EGrass::Green);
    controller->Push(EGrass::Green);
    controller->Push(Piece(EGrass::Red), nullptr);
    // Clears the two counted pieces but not the reserved one: Total goes from 3 to 1.
    controller->ResetHayStack();
    EXPECT_EQ(controller->Total(), 1);
    EXPECT_TRUE(view->lastTypes.empty());
    controller->Push(Piece(EGrass::Blue), nullptr);
    EXPECT_EQ(view->flightIndexes.back(), 1);  // index 0 plus the one in flight
    view->flights[0]();
    EXPECT_EQ(view->lastTypes, std::vector<EGrass>{EGrass::Red});
}

TEST_F(HayStack, SwitchingViewsRedrawsTheSameStackOnTheNewOne) {
    controller->Push(EGrass::Green);
    controller->Push(EGrass::Blue);
    // other still reports itself inactive; the event alone makes the switch.
    other->enabled.OnNext(other.get());
    EXPECT_EQ(stacks->View(), other.get());
    EXPECT_EQ(other->lastCollected, 2);
    EXPECT_EQ(other->lastTypes, (std::vector<EGrass>{EGrass::Green, EGrass::Blue}));
    EXPECT_EQ(other->redraws, 1);
}

// The vehicle's scene may still be waking when its context starts: the first view enabled wins.
TEST(HayStackViews, WithoutAnActiveViewTheFirstOneEnabledBecomesTheView) {
    auto v = std::make_shared<FakeView>();
    v->active = false;
    HayStacks stacks({v});
    stacks.Initialize();
    EXPECT_EQ(stacks.View(), nullptr);
    v->enabled.OnNext(v.get());
    EXPECT_EQ(stacks.View(), v.get());
}

TEST(HayStackLayoutSlots, ThreeByTwoLayerFillsAlongXThenZThenUp) {
    HayStackLayout layout(3, 2);
    // A slot is layer, x, z. A layer holds 3 * 2 = 6 cubes, so index 6 opens layer 1.
    const HayStackLayout::Slot expected[] = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 0, 1},
                                             {0, 1, 1}, {0, 2, 1}, {1, 0, 0}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(layout.SlotOf(i), expected[i]) << i;
    // The layer is centred on the origin: three unit cubes start at x = -1, two at z = -0.5, and y
    // is a cube's middle.
    EXPECT_EQ(layout.LocalStackPos(0, glm::vec3(1)), glm::vec3(-1.0f, 0.5f, -0.5f));
    EXPECT_EQ(layout.LocalStackPos(6, glm::vec3(1)), glm::vec3(-1.0f, 1.5f, -0.5f));
}

TEST(HayStackLayoutSlots, CubeScaleShrinksBetweenTheCountsAndIsDefinedWhenEmpty) {
    const glm::vec2 s(1.0f, 0.5f), h(10.0f, 100.0f);
    struct Case {
        int n;
        float scale;
    };
    // Between the counts it is the stack's height that is interpolated: from 10 * 1 = 10 to 100 *
    // 0.5 = 50, so 55 pieces, halfway, stand 30 high and each gets 30 / 55. Zero pieces give 1
    // rather than a division by zero.
    for (Case c : {Case{5, 1.0f}, Case{55, 30.0f / 55.0f}, Case{200, 0.5f}, Case{0, 1.0f}})
        EXPECT_NEAR(HayStackLayout::CalcCubeScaleY(c.n, s, h), c.scale, 1e-5) << c.n;
}

}  // namespace
}  // namespace game
