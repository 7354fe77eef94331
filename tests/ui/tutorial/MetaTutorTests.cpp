/*
 * Walks MetaTutor through the farm tutorial by feeding it game events and reading back the step
 * stored in the profile, the hints wished for and the effects on hayloft, currency and screens. A
 * test first sets the level, currency or a saved step, then calls Start, which builds the tutor
 * from the shared sources and initializes it. After that an event moves the tutor on only if it
 * belongs to the current step and names the right goods, upgrade or hint. The profile is the
 * shared state, so a step written there before Start acts as a resumed tutorial.
 */
#include "core/config/TutorialConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/GameEvents.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "farm/goods/Goods.h"
#include "farm/hayloft/IHayloftFacade.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeGcUpgrade.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeTutorialHints.h"
#include "tests/support/fakes/FakeUiNavigator.h"
#include "ui/tutorial/MetaTutor.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using S = EMetaTutorStep;
using H = ETutorialHint;

// Keeps the load amounts in order, so a test can check both the amount and that it was loaded just
// once.
struct CountingHayloft final : IHayloftFacade {
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const override { return full; }
    bool LoadVisual(Goods&, std::function<void()>) override { return false; }
    void Load(int delta) override { loads.push_back(delta); }
    engine::rx::ReactiveProperty<bool> full{false};
    std::vector<int> loads;
};

// The held set decides what HasGoods and Count answer; the empty flag is separate and does not
// follow it.
struct HoldingBackpack final : IFarmerBackpack {
    engine::rx::ReactiveCommand<>& OnStart() override { return start; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const override { return empty; }
    int FreeSpace() const override { return 10; }
    int Count() const override { return static_cast<int>(held.size()); }
    void LoadGoods(Goods&) override {}
    void LoadGoodsVisual(Goods&, std::function<void()>) override {}
    Goods* UnloadGoods(EGoods) override { return nullptr; }
    Goods* UnloadGoods() override { return nullptr; }
    bool HasGoods(EGoods type) const override { return held.count(type) > 0; }
    void Clear() override { held.clear(); }
    engine::rx::ReactiveCommand<> start;
    engine::rx::ReactiveProperty<bool> empty{true};
    std::set<EGoods> held;
};

class FarmTutorial : public ::testing::Test {
protected:
    FarmTutorial() {
        config->MetaStartFromLevel = 3;
        UpgradeConfig chicken;
        chicken.Levels.resize(3);
        // Index 1 carries the 25 that the walk-through expects to be paid out as hard currency.
        chicken.Levels[1].Price = 25;
        // Stored by copy, so the levels have to be filled in before this line.
        upgrades->Upgrades[EUpgrade::HenhouseChickenAmount] = chicken;
        // Equal to MetaStartFromLevel, so unless a test changes it the tutorial begins as soon as
        // Start is called.
        profile->LevelNumber.SetValue(3);
    }
    // Kept apart from the constructor, so a test can still change the profile before the tutor
    // first reads it.
    void Start() {
        MetaTutor::Sources s;
        s.hints = hints;
        s.profileManager = manager;
        s.profile = profile;
        s.config = config;
        s.upgrades = upgrades;
        s.events = events;
        s.level = level;
        s.upgrade = upgrade;
        s.navigator = navigator;
        s.hayloft = hayloft;
        // Passed as a function, so the answer follows the farmer flag at the time of the call and
        // is null while there is no avatar.
        s.backpack = [this]() -> IFarmerBackpack* { return farmer ? &backpack : nullptr; };
        tutor = std::make_unique<MetaTutor>(s);
        tutor->Initialize();
    }
    S Step() const { return profile->Tutorial->MetaTutorStep; }
    Goods& Make(EGoods type) {
        auto& goods = pump.TestScene().CreateGameObject("Goods").AddComponent<Goods>();
        goods.Setup(type);
        return goods;
    }
    // Replaces whatever was held and then raises the change event. The set must be filled first,
    // because the event carries no goods and the tutor has to look into the backpack itself.
    void Carry(EGoods type) {
        backpack.held = {type};
        events->OnFarmerBackpackChange.Execute();
    }
    bool On(H hint) const { return hints->IsActive(hint); }

    engine::testing::FramePump pump;
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeProfileManager> manager = std::make_shared<testing::FakeProfileManager>(profile);
    std::shared_ptr<testing::FakeTutorialHints> hints = std::make_shared<testing::FakeTutorialHints>();
    std::shared_ptr<TutorialConfig> config = std::make_shared<TutorialConfig>();
    std::shared_ptr<UpgradesConfig> upgrades = std::make_shared<UpgradesConfig>();
    std::shared_ptr<GameEvents> events = std::make_shared<GameEvents>();
    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    std::shared_ptr<testing::FakeGcUpgrade> upgrade = std::make_shared<testing::FakeGcUpgrade>();
    std::shared_ptr<testing::FakeUiNavigator> navigator = std::make_shared<testing::FakeUiNavigator>();
    std::shared_ptr<CountingHayloft> hayloft = std::make_shared<CountingHayloft>();
    HoldingBackpack backpack;
    bool farmer = true;
    // Declared last, so it is destroyed before the backpack it can reach by raw pointer.
    std::unique_ptr<MetaTutor> tutor;
};

TEST_F(FarmTutorial, TheWholeWalkThroughMovesOneStepPerEventAndWishesEachStepsHint) {
    // Starting from 5, one reward of 25 gives exactly 30, and a second payment would show as 55.
    profile->HardCurrency.SetValue(5);
    Start();
    EXPECT_EQ(Step(), S::TakeHay);  // already at the start level
    EXPECT_EQ(hayloft->loads, std::vector<int>{10});
    EXPECT_TRUE(On(H::ToHayloft));
    Carry(EGoods::Hay);
    EXPECT_EQ(Step(), S::GiveHay);
    EXPECT_FALSE(On(H::ToHayloft));
    EXPECT_TRUE(On(H::ToHenhouse));
    events->OnCrudeLoaded.Execute(&Make(EGoods::Hay));
    EXPECT_EQ(Step(), S::WaitForEgg);
    EXPECT_FALSE(On(H::ToHenhouse));
    events->OnProduced.Execute(&Make(EGoods::Egg));
    EXPECT_EQ(Step(), S::TakeEgg);
    // ToHenhouse serves two steps: it was off during the wait and comes back now that there is an
    // egg to fetch.
    EXPECT_TRUE(On(H::ToHenhouse));
    Carry(EGoods::Egg);
    EXPECT_EQ(Step(), S::SellEgg);
    EXPECT_TRUE(On(H::ToMarket));
    events->OnMarketGoodsLoad.Execute(EGoods::Egg);
    EXPECT_EQ(Step(), S::WaitMoney);
    EXPECT_FALSE(On(H::ToMarket));
    events->OnMarketMoneyLoad.Execute();
    EXPECT_EQ(Step(), S::TakeMoney);
    EXPECT_TRUE(On(H::ToMarket));
    events->OnBuyerMoneyTaken.Execute();
    EXPECT_EQ(Step(), S::GoToFarmUpgrade);
    EXPECT_EQ(profile->HardCurrency.Value(), 30);  // the chicken's level-1 price, once
    EXPECT_TRUE(On(H::ToFarmUpgrade));
    navigator->Open(EScreen::FarmUpgrade);
    EXPECT_EQ(Step(), S::BuyHenhouseUpgrade);
    EXPECT_TRUE(On(H::BuyHenhouseUpgrade));
    upgrade->Raise(EUpgrade::HenhouseChickenAmount, 2);
    EXPECT_EQ(Step(), S::LookAtNewChicken);
    EXPECT_EQ(navigator->screen.Value(), EScreen::None);  // the farm upgrade screen closes
    EXPECT_TRUE(On(H::LookAtNewChicken));
    // The end of a different camera hint must not finish this step.
    events->OnCameraHintComplete.Execute(H::ToMapCamera);
    EXPECT_EQ(Step(), S::LookAtNewChicken);
    events->OnCameraHintComplete.Execute(H::LookAtNewChicken);
    EXPECT_EQ(Step(), S::Completed);
    for (H hint :
         {H::ToHayloft, H::ToHenhouse, H::ToMarket, H::ToFarmUpgrade, H::BuyHenhouseUpgrade, H::LookAtNewChicken})
        EXPECT_FALSE(On(hint));
    EXPECT_EQ(profile->HardCurrency.Value(), 30);
    // Eleven steps are entered, from TakeHay up to and including Completed; the None before them
    // is not counted.
    EXPECT_EQ(manager->throttled, 11);  // one save a step
    EXPECT_EQ(manager->forced, 0);
    // Completed is final.
    level->loadingComplete.Execute({});
    events->OnCameraHintComplete.Execute(H::LookAtNewChicken);
    EXPECT_EQ(Step(), S::Completed);
}

TEST_F(FarmTutorial, BelowTheStartLevelItWaitsThenLoadsTheHayloft) {
    // Replaces the constructor's 3 before Start. Raising it to 3 later reaches the limit and must
    // begin the tutorial without a new Start.
    profile->LevelNumber.SetValue(2);
    Start();
    EXPECT_EQ(Step(), S::None);
    EXPECT_TRUE(hayloft->loads.empty());
    profile->LevelNumber.SetValue(3);
    EXPECT_EQ(Step(), S::TakeHay);
    EXPECT_EQ(hayloft->loads, std::vector<int>{10});
}

TEST_F(FarmTutorial, WithoutTheFarmerAvatarABackpackChangeDoesNotCount) {
    farmer = false;
    Start();
    // The hay is really held, so only the absent avatar can keep the step at TakeHay.
    backpack.held = {EGoods::Hay};
    events->OnFarmerBackpackChange.Execute();
    EXPECT_EQ(Step(), S::TakeHay);
}

TEST_F(FarmTutorial, OtherGoodsNeverMoveTheFarmSteps) {
    Start();
    Carry(EGoods::Milk);
    EXPECT_EQ(Step(), S::TakeHay);
    Carry(EGoods::Hay);
    // The step is GiveHay by now, so this tests the goods and not the step: milk is refused, and
    // the hay after it is accepted.
    events->OnCrudeLoaded.Execute(&Make(EGoods::Milk));
    EXPECT_EQ(Step(), S::GiveHay);
    events->OnCrudeLoaded.Execute(&Make(EGoods::Hay));
    events->OnProduced.Execute(&Make(EGoods::Milk));
    EXPECT_EQ(Step(), S::WaitForEgg);
    // An event of a later step is ignored in this one.
    events->OnMarketGoodsLoad.Execute(EGoods::Egg);
    events->OnBuyerMoneyTaken.Execute();
    EXPECT_EQ(Step(), S::WaitForEgg);
}

TEST_F(FarmTutorial, ABuyOfAnotherFarmUpgradeDoesNotAdvance) {
    // Starting from a saved step spares the test the events that lead up to it.
    profile->Tutorial->MetaTutorStep = S::BuyHenhouseUpgrade;
    Start();
    upgrade->Raise(EUpgrade::HayloftCapacity, 2);
    EXPECT_EQ(Step(), S::BuyHenhouseUpgrade);
}

TEST_F(FarmTutorial, AResumedStepShowsItsHintsAtTheNextLoadingComplete) {
    profile->Tutorial->MetaTutorStep = S::SellEgg;
    Start();
    EXPECT_FALSE(On(H::ToMarket));
    // Hay is loaded on reaching TakeHay, and a resume at SellEgg is already past that.
    EXPECT_TRUE(hayloft->loads.empty());
    level->loadingComplete.Execute({});
    EXPECT_TRUE(On(H::ToMarket));
    EXPECT_EQ(hints->refreshes, 1);
}

TEST_F(FarmTutorial, OnlyTheFirstMoneyLoadInItsStepCountsForTheLifeOfTheScene) {
    profile->Tutorial->MetaTutorStep = S::SellEgg;
    Start();
    events->OnMarketMoneyLoad.Execute();  // before its step: ignored, and the trigger stays
    events->OnMarketGoodsLoad.Execute(EGoods::Egg);
    ASSERT_EQ(Step(), S::WaitMoney);
    events->OnMarketMoneyLoad.Execute();
    EXPECT_EQ(Step(), S::TakeMoney);
    // The step is already TakeMoney, so another load must neither move it on nor set it back.
    events->OnMarketMoneyLoad.Execute();
    EXPECT_EQ(Step(), S::TakeMoney);
}

}  // namespace
}  // namespace game
