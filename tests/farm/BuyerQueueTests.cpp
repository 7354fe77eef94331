/*
 * Checks how a buyer steers to a point or along a path, and how the market queue spawns, lines up,
 * serves and releases buyers. The steering tests tick a real BuyerController and move its
 * transform by hand. The queue tests run a real MarketQueue against fake buyers whose goods land
 * only when told to, and pass it the elapsed time directly. A served buyer goes from the front of
 * the queue to the leavers and from there to despawning, so finishing, ticking and releasing have
 * to come in that order.
 */
#include "core/config/FarmConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "farm/buyers/BuyerController.h"
#include "farm/buyers/BuyerFacade.h"
#include "farm/goods/Goods.h"
#include "farm/market/MarketQueue.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/walkers/IActorAnimator.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGoodsSpawner.h"

#include <gtest/gtest.h>

#include <deque>

namespace game {
namespace {

// --- Buyers

class BuyerSteering : public ::testing::Test {
protected:
    engine::Transform& Point(glm::vec3 at) {
        engine::Transform& t = scene.CreateGameObject("Point").GetTransform();
        t.SetPosition(at);
        return t;
    }
    // Walks the buyer one tick along its steer at `speed` units per tick.
    void Walk(int ticks, float speed = 0.1f) {
        // Steer is read after Tick so that each step uses the fresh direction; a zero steer leaves
        // the position exactly as it was. At 0.1 a tick, 40 ticks cover at most 4 units.
        for (int i = 0; i < ticks; ++i) {
            controller.Tick();
            self.SetPosition(self.Position() + controller.Steer() * speed);
        }
    }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    engine::Transform& self = scene.CreateGameObject("Buyer").GetTransform();
    BuyerController controller{self};
};

TEST_F(BuyerSteering, StopsOnTheNextTickWithinAbout0_39) {
    // The stop distance lies between the two targets used here: 0.38 counts as arrived, which
    // zeroes the steer and drops the target, while 0.4 still gives a full-length steer along x.
    controller.MoveTo({0.38f, 0, 0});
    controller.Tick();
    EXPECT_EQ(controller.Steer(), glm::vec3(0.0f));
    EXPECT_FALSE(controller.Target().has_value());
    controller.MoveTo({0.4f, 0, 0});
    controller.Tick();
    EXPECT_NEAR(controller.Steer().x, 1.0f, 1e-5f);
}

TEST_F(BuyerSteering, APathOfOnePointIsWalkedToAndStoodOn) {
    controller.MoveByPath({engine::Ref<engine::Transform>(&Point({0, 0, 3}))});
    Walk(40);
    EXPECT_NEAR(self.Position().z, 3.0f, 0.4f);
    EXPECT_EQ(controller.Steer(), glm::vec3(0.0f));
    const glm::vec3 at = self.Position();
    Walk(20);
    EXPECT_EQ(self.Position(), at);
}

TEST_F(BuyerSteering, AtThePathsLastPointItStands) {
    controller.MoveByPath(
        {engine::Ref<engine::Transform>(&Point({0, 0, 2})), engine::Ref<engine::Transform>(&Point({2, 0, 2}))});
    // The two legs are 2 units each, about 40 ticks, so 60 leave time to stand. The index stays on
    // the last point, 1, and neither wraps nor runs past the end.
    Walk(60);
    EXPECT_EQ(controller.PathIndex(), 1);
    EXPECT_NEAR(self.Position().x, 2.0f, 0.4f);
    EXPECT_EQ(controller.Steer(), glm::vec3(0.0f));
}

class NoAnimator final : public IActorAnimator {
public:
    engine::rx::ReactiveCommand<glm::vec3>& OnVelocityChange() override { return v; }
    void SetSpeedRate(float) override {}
    void Reset() override {}
    void Play(const std::string& name) override { played.push_back(name); }
    engine::rx::ReactiveCommand<glm::vec3> v;
    std::vector<std::string> played;
};

TEST_F(BuyerSteering, AReusedBuyerForgetsTheRestOfItsOldPath) {
    // An aliasing shared_ptr with no owner: it points at the fixture's controller but never
    // deletes it, since the controller is a plain member.
    auto handle = std::shared_ptr<IBuyerController>(std::shared_ptr<void>(), &controller);
    auto animator = std::make_shared<NoAnimator>();
    BuyerFacade& buyer = self.GetGameObject().AddComponent<BuyerFacade>();
    buyer.Construct(handle, nullptr, animator, nullptr);
    // Released by the leave zone half way along the way out.
    controller.MoveByPath(
        {engine::Ref<engine::Transform>(&Point({0, 0, 2})), engine::Ref<engine::Transform>(&Point({0, 0, 8}))});
    // After 17 ticks the buyer is 0.3 short of the first point and turns to the second, so at 25
    // it is under way to z = 8 when it is switched off.
    Walk(25);
    ASSERT_EQ(controller.PathIndex(), 1);
    buyer.SetActive(false);

    buyer.OnSpawned({5, 0, 0}, {1, 0, 0, 1});
    EXPECT_TRUE(controller.IsActive().Value());
    EXPECT_EQ(buyer.Colour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(animator->played.back(), BuyerFacade::WalkState);
    // With the old path still in place the buyer would head on for z = 8 instead of stopping near
    // 2.
    buyer.MoveTo({5, 0, 2});  // its queue slot
    Walk(40);
    EXPECT_NEAR(self.Position().z, 2.0f, 0.4f);
    EXPECT_EQ(controller.Steer(), glm::vec3(0.0f));
}

// --- The queue

class HeldBackpack final : public IFarmerBackpack {
public:
    engine::rx::ReactiveCommand<>& OnStart() override { return _onStart; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const override { return _empty; }
    // Goods in flight already take up room: with a capacity of 4, one landed and two flying, 1 is
    // free. That lets the queue see when another one would not fit.
    int FreeSpace() const override { return capacity - count - static_cast<int>(flying.size()); }
    int Count() const override { return count; }
    void LoadGoods(Goods&) override { ++count; }
    void LoadGoodsVisual(Goods&, std::function<void()> cb) override { flying.push_back(std::move(cb)); }
    Goods* UnloadGoods(EGoods) override { return nullptr; }
    Goods* UnloadGoods() override { return nullptr; }
    bool HasGoods(EGoods) const override { return count > 0; }
    void Clear() override {
        count = 0;
        ++clears;
    }
    void LandOne() {
        // There has to be a goods in flight. The callback is taken out and the goods counted
        // before it runs, so the backpack is already up to date inside it.
        auto cb = std::move(flying.front());
        flying.pop_front();
        ++count;
        if (cb) cb();
    }
    int capacity = 4, count = 0, clears = 0;
    std::deque<std::function<void()>> flying;

private:
    engine::rx::ReactiveCommand<> _onStart;
    engine::rx::ReactiveProperty<bool> _empty{true};
};

class FakeBuyer final : public IBuyerFacade {
public:
    void SetActive(bool state) override { active = state; }
    void MoveTo(glm::vec3 target) override { moves.push_back(target); }
    void MoveByPath(const BuyerPath& p) override { path = p.size(); }
    IFarmerBackpack& Backpack() override { return backpack; }
    void PlayPushAnimation() override { ++pushes; }
    void PlayEmoji() override { ++emojis; }

    glm::vec3 position{0.0f};
    glm::vec4 colour{0.0f};
    bool active = false;
    std::vector<glm::vec3> moves;
    std::size_t path = 0;
    int pushes = 0, emojis = 0;
    HeldBackpack backpack;
};

class Queue : public ::testing::Test {
protected:
    void SetUp() override {
        farm->BuyerSpawnDelay = 1.0f;
        farm->BuyerMaxQueueLength = 3;
        farm->BuyerQueuePositionOffset = 1.5f;
        farm->BuyerEmojiRate = 1.0f;
        farm->BuyerColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        spawn.SetPosition({0, 0, -10});
        market.SetPosition({0, 0, -2});
        exitPoint.SetPosition({5, 0, 0});
        MarketQueue::Setup setup;
        setup.buyerPath = {engine::Ref<engine::Transform>(&exitPoint)};
        setup.spawnPoint = engine::Ref<engine::Transform>(&spawn);
        setup.marketPoint = engine::Ref<engine::Transform>(&market);
        queue = &scene.CreateGameObject("Queue").AddComponent<MarketQueue>(std::move(setup));
        MarketQueue::Services s;
        s.farmConfig = farm;
        // The queue gets a raw pointer and the vector goes on growing, which works because each
        // buyer is its own heap allocation and does not move with the vector.
        s.spawn = [this](glm::vec3 at, glm::vec4 colour) {
            buyers.emplace_back(std::make_unique<FakeBuyer>());
            buyers.back()->position = at;
            buyers.back()->colour = colour;
            buyers.back()->active = true;
            return buyers.back().get();
        };
        s.despawn = [this](IBuyerFacade& b) { despawned.push_back(&b); };
        s.releaseGoods = [this](Goods&) { ++releasedGoods; };
        // Frames report no elapsed time, so pumping never moves the spawn timer; only the explicit
        // Tick calls do.
        s.deltaTime = [] { return 0.0f; };
        queue->Construct(std::move(s));
        pump.Pump(1);  // starts it
        arrivals = queue->OnBuyerArrived().Subscribe([this](const engine::rx::Unit&) { ++arrived; });
    }
    void TearDown() override { arrivals.Dispose(); }
    Goods& AGoods() { return spawner.Spawn(glm::vec3(0), EGoods::Egg); }

    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    testing::FakeGoodsSpawner spawner{scene, glm::vec3(0.3f)};
    engine::Transform& spawn = scene.CreateGameObject("Spawn").GetTransform();
    engine::Transform& market = scene.CreateGameObject("MarketPoint").GetTransform();
    engine::Transform& exitPoint = scene.CreateGameObject("Exit").GetTransform();
    std::shared_ptr<FarmConfig> farm = std::make_shared<FarmConfig>();
    MarketQueue* queue = nullptr;
    std::vector<std::unique_ptr<FakeBuyer>> buyers;
    std::vector<IBuyerFacade*> despawned;
    int releasedGoods = 0;
    int arrived = 0;
    engine::rx::Disposable arrivals;
};

TEST_F(Queue, BuyersComeOneBySpawnDelayInListColoursAndWalkToTheirSlots) {
    queue->SetActive(true);
    queue->Tick(0.0f);  // the first at once
    queue->Tick(0.5f);
    // 0.5 + 0.5 makes up the spawn delay of 1.0, which brings the second buyer. Its slot is one
    // offset of 1.5 behind the market point: -2 - 1.5 = -3.5.
    queue->Tick(0.5f);
    ASSERT_EQ(buyers.size(), 2u);
    EXPECT_EQ(buyers[0]->position, spawn.Position());
    EXPECT_EQ(buyers[0]->moves.back(), glm::vec3(0, 0, -2));
    EXPECT_EQ(buyers[1]->moves.back(), glm::vec3(0, 0, -3.5f));
    // Colours follow the list from wherever it started.
    auto index = [this](glm::vec4 c) {
        for (std::size_t i = 0; i < farm->BuyerColors.size(); ++i)
            if (farm->BuyerColors[i] == c) return static_cast<int>(i);
        return -1;
    };
    // Wraps after the last colour: a first index of 2 calls for 0 next. An unlisted second colour
    // gives -1, which the right side can't equal.
    EXPECT_EQ(index(buyers[1]->colour), (index(buyers[0]->colour) + 1) % 3);
}

TEST_F(Queue, AFullQueueSpawnsNothingAndItsTimerStandsStill) {
    queue->SetActive(true);
    for (int i = 0; i < 10; ++i) queue->Tick(1.0f);
    EXPECT_EQ(buyers.size(), 3u);
    const float timer = queue->SpawnTimer();
    queue->Tick(5.0f);
    EXPECT_EQ(buyers.size(), 3u);
    EXPECT_EQ(queue->SpawnTimer(), timer);
}

TEST_F(Queue, AnInactiveQueueSpawnsNobody) {
    queue->Tick(5.0f);
    EXPECT_TRUE(buyers.empty());
}

TEST_F(Queue, AnArrivalWithAnEmptyQueueIsIgnored) {
    queue->HandleMarketPointEnter();
    EXPECT_EQ(arrived, 0);
    queue->SetActive(true);
    queue->Tick(0.0f);
    queue->HandleMarketPointEnter();
    EXPECT_EQ(arrived, 1);
}

TEST_F(Queue, TheServedBuyerLeavesOnlyWhenEveryGoodsSoldToItHasLanded) {
    queue->SetActive(true);
    queue->Tick(1.0f);
    queue->Tick(1.0f);
    FakeBuyer& front = *buyers[0];
    FakeBuyer& second = *buyers[1];
    queue->LoadVisual(AGoods());
    queue->LoadVisual(AGoods());
    // Service is finished while both goods are still flying, so the buyer can only be marked as
    // done; a later Tick lets it go once the count in flight is zero.
    queue->FinishBuyerService();
    EXPECT_EQ(queue->GoodsInFlight(), 2);
    front.backpack.LandOne();
    queue->Tick(0.0f);
    EXPECT_EQ(queue->Front(), &front);  // one goods still flying
    front.backpack.LandOne();
    queue->Tick(0.0f);
    EXPECT_EQ(queue->Front(), &second);
    EXPECT_EQ(queue->LeavingCount(), 1);
    EXPECT_EQ(front.path, 1u);
    EXPECT_EQ(front.pushes, 1);
    EXPECT_EQ(front.emojis, 1);                           // a rate of 1 always plays
    EXPECT_EQ(second.moves.back(), glm::vec3(0, 0, -2));  // stepped up to the market point

    // Releasing empties the leaver's backpack and switches it off as well as despawning it; a
    // second call finds no leaver and must do nothing.
    queue->ReleaseLeaver();
    EXPECT_EQ(despawned, std::vector<IBuyerFacade*>{&front});
    EXPECT_EQ(front.backpack.clears, 1);
    EXPECT_FALSE(front.active);
    queue->ReleaseLeaver();  // nobody else is leaving
    EXPECT_EQ(despawned.size(), 1u);
}

TEST_F(Queue, AGoodsWithNoRoomInTheBuyerGoesBackAndDoesNotHoldItUp) {
    queue->SetActive(true);
    queue->Tick(1.0f);
    // No free space at all, so the goods goes straight to releaseGoods and is not counted as in
    // flight; if it were, no landing would ever bring the count back to zero and the buyer would
    // stay.
    buyers[0]->backpack.capacity = 0;
    queue->LoadVisual(AGoods());
    EXPECT_EQ(releasedGoods, 1);
    EXPECT_EQ(queue->GoodsInFlight(), 0);
    queue->FinishBuyerService();
    queue->Tick(0.0f);
    EXPECT_EQ(queue->LeavingCount(), 1);
}

TEST_F(Queue, SlotsRunFromTheMarketPointBackTowardsTheSpawnPoint) {
    EXPECT_EQ(queue->SlotPosition(0), glm::vec3(0, 0, -2));
    // Slot 2 lies two offsets back: -2 - 2 * 1.5 = -5. When both points coincide there is no
    // direction to normalise, and dividing by the zero length would give NaN positions.
    EXPECT_EQ(queue->SlotPosition(2), glm::vec3(0, 0, -5));
    spawn.SetPosition(market.Position());
    EXPECT_EQ(queue->SlotPosition(2), glm::vec3(0, 0, -2));  // no direction: all at the point
}

}  // namespace
}  // namespace game
