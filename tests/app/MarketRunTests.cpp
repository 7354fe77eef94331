// The market in the game as main starts it: buyers queue in their colours, the farmer's eggs go
// onto the pile, the front buyer's sales pay packs onto the heap, the farmer collects them as
// coins, and the piles and heap show exactly the saved counts after a restart and a travel.

#include "core/config/FarmConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "farm/buildings/Zone.h"
#include "farm/buyers/BuyerFacade.h"
#include "farm/goods/Goods.h"
#include "farm/market/MarketQueue.h"
#include "farm/money/MoneyHeapFacade.h"
#include "farm/stacks/FarmStackFacade.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/facade/HeroFacade.h"
#include "hero/prefab/HeroPrefab.h"
#include "tests/app/game_run_fixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace game {
namespace {

class MarketRun : public GameRunFixture {
protected:
    void SetUp() override {
        // A player who reached the third island, so the market is open.
        prefs.SetInt("GameProfile_LevelNumber", 1);
        prefs.SetInt("GameProfile_MaxLevelReached", 3);
        Seed();
        ASSERT_NO_FATAL_FAILURE(StartGame());
        scene = PlatformScene();
        ASSERT_NE(scene, nullptr);
        hero = scene->Find(HeroPrefab::Name, true);
        ASSERT_NE(hero, nullptr);
        platform = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Platform);
        profile = platform->Resolve<GameProfile>();
        farm = platform->Resolve<FarmConfig>();
        market = scene->Find("Building_Market", true);
        ASSERT_NE(market, nullptr);
        queue = market->GetComponent<MarketQueue>();
        ASSERT_NE(queue, nullptr);
    }
    virtual void Seed() {}

    int Pile(EGoods type) {
        for (auto* pile : market->GetComponentsInChildren<FarmStackFacade>(true))
            if (pile->Type() == type) return pile->Count();
        return -1;
    }
    int Heap() { return market->GetComponentInChildren<MoneyHeapFacade>(true)->Count(); }
    int Packs() { return profile->Buildings[EBuilding::Market]->ProductAmount.Value(); }
    void ToTheMarket() {
        Zone* zone = nullptr;
        for (auto* z : market->GetComponentsInChildren<Zone>(true))
            if (z->GetGameObject().Name() == "Zone") zone = z;
        ASSERT_NE(zone, nullptr);
        const glm::vec3 at = zone->GetTransform().Position();
        hero->GetTransform().SetPosition({at.x, 0.0f, at.z});
    }

    engine::Scene* scene = nullptr;
    engine::GameObject* hero = nullptr;
    engine::GameObject* market = nullptr;
    MarketQueue* queue = nullptr;
    engine::di::Container* platform = nullptr;
    std::shared_ptr<GameProfile> profile;
    std::shared_ptr<FarmConfig> farm;
};

TEST_F(MarketRun, BuyersInDifferentColoursQueueAndStepUp) {
    ASSERT_TRUE(pump.PumpUntil([&] { return queue->WaitingCount() >= 3; }, 60 * 20));
    engine::GameObject* pool = scene->Find("BuyerPool", true);
    ASSERT_NE(pool, nullptr);
    std::set<std::tuple<float, float, float>> colours;
    for (auto* buyer : pool->GetComponentsInChildren<BuyerFacade>(false))
        colours.insert(std::make_tuple(buyer->Colour().r, buyer->Colour().g, buyer->Colour().b));
    EXPECT_GE(colours.size(), 3u);
    // The front buyer walked to the market point and arrived.
    auto* front = dynamic_cast<BuyerFacade*>(queue->Front());
    ASSERT_NE(front, nullptr);
    const glm::vec3 slot = queue->SlotPosition(0);
    const glm::vec3 at = front->GetTransform().Position();
    EXPECT_LT(glm::length(glm::vec2(at.x - slot.x, at.z - slot.z)), 0.5f);
}

// The pool hands a despawned buyer out again first: it must start exactly like one never used,
// with nothing kept from its last visit (goods, colour, path, walking speed).
TEST_F(MarketRun, ABuyerBackFromThePoolStartsLikeOneNeverUsed) {
    queue->SetActive(false);  // the test takes its buyers itself
    auto pool = platform->Resolve<BuyerFacade::Pool>();
    auto goods = platform->Resolve<Goods::Pool>();
    ASSERT_GE(pool->NumInactive(), 2u);
    const std::size_t total = pool->NumTotal();
    // High above the island, where nothing is in their way (buyers do not fall).
    const glm::vec3 start{0, 40, 0};
    BuyerFacade& used = pool->Spawn(start, {1, 0, 0, 1});
    pump.Pump(3);
    used.Backpack().LoadGoods(goods->Spawn(start, EGoods::Egg));
    ASSERT_EQ(used.Backpack().Count(), 1);
    used.MoveTo(start + glm::vec3(8, 0, 0));
    pump.Pump(120);
    ASSERT_GT(glm::length(used.GetTransform().Position() - start), 1.0f);
    used.Backpack().Clear();
    used.SetActive(false);
    pool->Despawn(used);

    const glm::vec4 blue{0, 0, 1, 1};
    const glm::vec3 a = start + glm::vec3(0, 0, 20), b = start - glm::vec3(0, 0, 20);
    BuyerFacade& again = pool->Spawn(a, blue);
    EXPECT_EQ(&again, &used);
    BuyerFacade& fresh = pool->Spawn(b, blue);
    ASSERT_NE(&fresh, &used);
    EXPECT_EQ(pool->NumTotal(), total);
    auto bodyColour = [](BuyerFacade& buyer) -> glm::vec4 {
        for (auto* r : buyer.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->GetGameObject().Name() == "Body" && r->GetMaterial())
                if (const glm::vec4* c = r->GetMaterial()->GetColor("uColor")) return *c;
        return glm::vec4(-1);
    };
    for (BuyerFacade* buyer : {&again, &fresh}) {
        EXPECT_EQ(buyer->Backpack().Count(), 0);
        EXPECT_EQ(buyer->Colour(), blue);
        EXPECT_EQ(bodyColour(*buyer), blue);
    }
    EXPECT_EQ(bodyColour(used), blue);  // its own material: the blue did not reach the others
    again.MoveTo(a + glm::vec3(8, 0, 0));
    fresh.MoveTo(b + glm::vec3(8, 0, 0));
    for (int frame = 0; frame < 120; ++frame) {
        pump.Pump(1);
        if (frame == 0) EXPECT_EQ(again.Backpack().FreeSpace(), fresh.Backpack().FreeSpace());  // started
        const glm::vec3 wentAgain = again.GetTransform().Position() - a;
        const glm::vec3 wentFresh = fresh.GetTransform().Position() - b;
        ASSERT_NEAR(glm::length(wentAgain - wentFresh), 0.0f, 1e-4f) << "frame " << frame;
    }
    EXPECT_GT(again.GetTransform().Position().x - a.x, 1.0f);
}

class MarketSellRun : public MarketRun {
protected:
    void Seed() override {
        prefs.SetInt("GameProfile_ActiveAvatar", static_cast<int>(EAvatar::Farmer));
        prefs.SetString("GameProfile_FarmerBackpackContent", R"({"Keys":[1,2,3,4,5,6,7],"Values":[0,4,0,0,0,0,0]})");
    }
};

TEST_F(MarketSellRun, TheFarmersEggsAreSoldAndEveryCollectedPackPaysMoneyInPack) {
    profile->AcitveAvatar.SetValue(EAvatar::Farmer);
    pump.Pump(3);
    const std::int64_t before = profile->SoftCurrency.Value();
    ToTheMarket();
    // Four eggs at 8 coins: 32 coins, six packs of 5 (2 coins stay as the remainder).
    auto earned = [&] { return profile->SoftCurrency.Value() - before; };
    ASSERT_TRUE(pump.PumpUntil([&] { return earned() >= 6 * farm->MoneyInPack; }, 60 * 90)) << earned();
    pump.PumpSeconds(3.0);
    EXPECT_EQ(earned(), 6 * farm->MoneyInPack);
    EXPECT_EQ(profile->MarketContent[EGoods::Egg]->Value(), 0);
    EXPECT_EQ(Pile(EGoods::Egg), 0);
    EXPECT_EQ(Packs(), 0);
    EXPECT_EQ(Heap(), 0);
    EXPECT_EQ(profile->FarmerBackpackContent[EGoods::Egg], 0);
}

// Buildings 1..13 with the market's (11) two packs.
std::string BuildingsWithMarketPacks(int packs) {
    std::string values;
    for (int type = 1; type <= 13; ++type) {
        if (type > 1) values += ",";
        values +=
            R"({"IsBought":{"value":false},"RemainToBuy":{"value":0},"CrudeAmount":{"value":0},"ProductAmount":{"value":)" +
            std::to_string(type == 11 ? packs : 0) + "}}";
    }
    return R"({"Keys":[1,2,3,4,5,6,7,8,9,10,11,12,13],"Values":[)" + values + "]}";
}

class MarketRestart : public MarketRun {
protected:
    void Seed() override {
        prefs.SetString("GameProfile_MarketContent", R"({"Keys":[1,2,3,4,5,6,7],"Values":[0,3,2,0,0,0,0]})");
        prefs.SetString("GameProfile_Buildings", BuildingsWithMarketPacks(2));
    }
};

TEST_F(MarketRestart, ThePilesAndTheHeapShowTheSavedCountsAfterARestartAndATravel) {
    // Nobody buys while the test looks: the queue stays empty.
    queue->SetActive(false);
    pump.Pump(2);
    EXPECT_EQ(Pile(EGoods::Egg), 3);
    EXPECT_EQ(Pile(EGoods::Milk), 2);
    EXPECT_EQ(Heap(), 2);
    auto level = GameScenes::SceneContainer(pump.App(), game->Config().Scenes->Main)->Resolve<IGcLevel>();
    level->GoToIsland(2);
    ASSERT_TRUE(pump.PumpUntil([&] { return level->IsLevelLoaded(); }, 60 * 30));
    pump.Pump(5);
    EXPECT_EQ(Pile(EGoods::Egg), 3);
    EXPECT_EQ(Pile(EGoods::Milk), 2);
    EXPECT_EQ(Heap(), 2);
    EXPECT_EQ(profile->MarketContent[EGoods::Egg]->Value(), 3);
    EXPECT_EQ(Packs(), 2);
}

}  // namespace
}  // namespace game
