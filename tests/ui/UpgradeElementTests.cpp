// The upgrade row against the real upgrade service: its cycle bar, buy, free and max offers.

#include "ui/screens/UiUpgradeElementController.h"
#include "ui/screens/UiUpgradeInstaller.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/upgrade/GcUpgrade.h"
#include "ui/screens/IUiUpgradeElementView.h"

#include "engine/rx/ReactiveCommand.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeAdsManager.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"
#include "tests/support/fakes/FakeScenesManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using namespace testing;

// The wallet of the profile itself, as the game's controller keeps it.
class ProfileWallet final : public IGameController {
public:
    // Shares the profile with the row under test, so a purchase changes the same reactive currency
    // that the row reads, and the row's refresh after buying can be checked.
    explicit ProfileWallet(std::shared_ptr<GameProfile> p) : profile(std::move(p)) {}
    // No building is locked, and the overload below also sets levelRequired to 0, so the caller
    // never reads an unset value.
    bool IsBuildingLocked(EBuilding) const override { return false; }
    bool IsBuildingLocked(EBuilding, int& levelRequired) const override {
        levelRequired = 0;
        return false;
    }
    // Goes through SetValue, so subscribers of the currency hear of the change. The amount is
    // added without a range check.
    void AddSoftCcy(int addon, bool) override { profile->SoftCurrency.SetValue(profile->SoftCurrency.Value() + addon); }
    void AddHardCcy(int addon) override { profile->HardCurrency.SetValue(profile->HardCurrency.Value() + addon); }
    // Takes the whole amount or nothing: 9 against a price of 10 returns false and leaves 9, while
    // 10 against 10 succeeds and leaves 0.
    bool TrySpendHardCcy(int amount) override {
        if (profile->HardCurrency.Value() < amount) return false;
        profile->HardCurrency.SetValue(profile->HardCurrency.Value() - amount);
        return true;
    }
    // The flag makes no difference here; both overloads spend by the same rule.
    bool TrySpendHardCcy(int amount, bool) override { return TrySpendHardCcy(amount); }
    bool TrySpendSoftCcy(int amount) override {
        if (profile->SoftCurrency.Value() < amount) return false;
        profile->SoftCurrency.SetValue(profile->SoftCurrency.Value() - amount);
        return true;
    }
    void PurchaseSkin(ESkin) override {}
    void BorrowSkin(ESkin) override {}
    void ReturnSkin() override {}
    void SetUsedSkin(ESkin) override {}
    std::shared_ptr<GameProfile> profile;
};

// Each setter overwrites one field, so the fields show the row after its latest refresh, not the
// history. The buy and free commands take the place of the player's clicks.
class View final : public IUiUpgradeElementView {
public:
    engine::rx::Observable<engine::rx::Unit> OnBuy() const override { return buy; }
    engine::rx::Observable<engine::rx::Unit> OnFree() const override { return free; }
    void SetPrice(int p) override { price = p; }
    void SetBonusValue(int v) override { bonus = v; }
    void SetFillAmount(float a) override { fill = a; }
    void SetActive(bool a) override { active = a; }
    void SetAdButtonActive(bool a) override { adAvailable = a; }
    // Answers from freeActive, which SetFreeUpgradeButtonActive writes, and not from adAvailable,
    // which SetAdButtonActive writes. Mind the difference when adding a check on either.
    bool IsAdButtonActive() const override { return freeActive; }
    void SetSoftCcyIconActive(bool a) override { softSign = a; }
    void SetHardCcyIconActive(bool a) override { hardSign = a; }
    void SetFreeUpgradeButtonActive(bool a) override { freeActive = a; }
    void SetBuyButtonActive(bool a) override { buyShown = a; }
    // Recorded as freeShown: in these tests this call decides whether the free offer is visible,
    // while freeActive and adAvailable hold its other two states.
    void SetUpgradeButtonActive(bool a) override { freeShown = a; }
    void SetMaxUpgradeBlockActive(bool a) override { maxShown = a; }
    void SetMaxProgressSpriteActive(bool a) override { fullSprite = a; }

    engine::rx::ReactiveCommand<engine::rx::Unit> buy;
    engine::rx::ReactiveCommand<engine::rx::Unit> free;
    // The numbers start at -1, which no test expects, so a setter that was never called cannot
    // pass for a correct value.
    int price = -1;
    int bonus = -1;
    float fill = -1.0f;
    bool active = true, adAvailable = false, softSign = false, hardSign = false, freeActive = false;
    bool buyShown = false, freeShown = false, maxShown = false, fullSprite = false;
};

// Entry i costs 10 * i and carries the bonus 100 + i, so a price and a bonus can't be mistaken for
// each other and each value names its level: price 20 belongs to level 2, bonus 100 to level 0.
// The first entry is free.
UpgradeConfig Table(int levelsInCycle, int count, bool hard = false) {
    UpgradeConfig c;
    c.LevelsInCycle = levelsInCycle;
    c.IsHardCcyPrice = hard;
    for (int i = 0; i < count; ++i) c.Levels.push_back({i == 0 ? 0 : 10 * i, 100 + i});
    return c;
}

// --- The bar's table

struct CycleCase {
    int levelsInCycle;
    int count;
    int cycle;
    int level;
    float fill;
    bool max;
};

class UpgradeCycleBar : public ::testing::TestWithParam<CycleCase> {};

TEST_P(UpgradeCycleBar, FillsByThePositionWithinTheCycle) {
    const CycleCase c = GetParam();
    const UpgradeCyclePosition at = UpgradeCyclePositionOf(c.level, c.levelsInCycle, c.count, c.cycle);
    // Checked on its own because a table with one entry has no steps, and dividing by them would
    // give 0 / 0.
    EXPECT_FALSE(std::isnan(at.fill));
    EXPECT_FLOAT_EQ(at.fill, c.fill);
    EXPECT_EQ(at.max, c.max);
}

// With cycles of 5, level 7 in cycle 1 is 7 - 5 = 2 steps in, so 2 / 5 = 0.4, and level 10 is the
// top, so 1.0 with max. A cycle length of 0 makes the whole table one cycle of count - 1 steps:
// level 3 of 11 entries gives 3 / 10 = 0.3, and the cycle number no longer matters. Tables with
// one entry or none count as full.
INSTANTIATE_TEST_SUITE_P(Table, UpgradeCycleBar,
                         ::testing::Values(CycleCase{5, 16, 0, 0, 0.0f, false}, CycleCase{5, 16, 0, 1, 0.2f, false},
                                           CycleCase{5, 16, 0, 2, 0.4f, false}, CycleCase{5, 16, 0, 3, 0.6f, false},
                                           CycleCase{5, 16, 0, 4, 0.8f, false}, CycleCase{5, 16, 0, 5, 1.0f, true},
                                           CycleCase{5, 16, 1, 7, 0.4f, false}, CycleCase{5, 16, 1, 10, 1.0f, true},
                                           CycleCase{0, 11, 0, 0, 0.0f, false}, CycleCase{0, 11, 0, 3, 0.3f, false},
                                           CycleCase{0, 11, 3, 10, 1.0f, true}, CycleCase{0, 1, 0, 0, 1.0f, true},
                                           CycleCase{0, 0, 0, 0, 1.0f, true}),
                         [](const auto& info) {
                             const CycleCase& c = info.param;
                             return engine::testing::CaseName("cycleLength", c.levelsInCycle, "levels", c.count,
                                                              "cycle", c.cycle, "level", c.level);
                         });

// --- The row against the upgrade service

class UpgradeElement : public ::testing::Test {
protected:
    // Fills the tables and gives each upgrade its own level property at 0 before the service is
    // created and initialized. The row is not made here, so a test can still set the wallet and
    // the level that its first refresh sees.
    void SetUp() override {
        // Sixteen entries are levels 0 to 15, which is three cycles of five steps.
        config->Upgrades[EUpgrade::SawCount] = Table(5, 16);
        config->Upgrades[EUpgrade::ProngsCount] = Table(5, 16);
        // The third argument makes this the one table priced in hard currency.
        config->Upgrades[EUpgrade::TrunkSize] = Table(0, 11, true);
        config->Upgrades[EUpgrade::WheelCount] = Table(0, 1);
        for (const auto& entry : engine::EnumNames<EUpgrade>::Entries)
            profile->Upgrades[entry.value] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
        upgrades = std::make_shared<GcUpgrade>(GcUpgrade::Collaborators{
            profiles, std::make_shared<ProfileWallet>(profile), config, std::make_shared<HeroConfig>(), remote});
        upgrades->Initialize();
    }
    // Creates the row and starts it, after which the view holds the first refresh. The row gets a
    // bare pointer to view, which therefore has to outlive it.
    void Make(EUpgrade type, bool disabled = false) {
        controller = std::make_unique<UiUpgradeElementController>(
            UiUpgradeElementController::Deps{type, disabled, &view, nullptr, profile, config, ads, scenes, upgrades});
        controller->Start();
    }
    int Level(EUpgrade type) { return profile->Upgrades.at(type)->Value(); }

    // The order of the fields matters: profile is read out of profiles, so it follows it, and
    // controller comes after view, so the row is destroyed while its view still exists.
    std::shared_ptr<FakeProfileManager> profiles = std::make_shared<FakeProfileManager>();
    std::shared_ptr<GameProfile> profile = profiles->profile;
    std::shared_ptr<UpgradesConfig> config = std::make_shared<UpgradesConfig>();
    std::shared_ptr<FakeRemoteConfigManager> remote = std::make_shared<FakeRemoteConfigManager>();
    std::shared_ptr<FakeAdsManager> ads = std::make_shared<FakeAdsManager>();
    std::shared_ptr<FakeScenesManager> scenes = std::make_shared<FakeScenesManager>();
    std::shared_ptr<GcUpgrade> upgrades;
    View view;
    std::unique_ptr<UiUpgradeElementController> controller;
};

TEST_F(UpgradeElement, AWalletEqualToThePriceShowsBuyAndBuyingRaisesTheBar) {
    profile->SoftCurrency.SetValue(10);  // level 1 costs 10
    Make(EUpgrade::SawCount);
    // The price belongs to the next level and the bonus to the present one: at level 0 that is 10
    // from entry 1 and 100 from entry 0.
    EXPECT_EQ(view.price, 10);
    EXPECT_EQ(view.bonus, 100);
    EXPECT_TRUE(view.buyShown);
    EXPECT_FALSE(view.freeShown);
    EXPECT_TRUE(view.softSign);
    EXPECT_FALSE(view.hardSign);
    EXPECT_FLOAT_EQ(view.fill, 0.0f);
    // The purchase completes within this call. The wallet goes from 10 to 0, the level becomes 1,
    // the bar 1 / 5 = 0.2, and the next price 20 is out of reach.
    view.buy.Execute();
    EXPECT_EQ(Level(EUpgrade::SawCount), 1);
    EXPECT_EQ(profile->SoftCurrency.Value(), 0);
    EXPECT_FLOAT_EQ(view.fill, 0.2f);
    EXPECT_EQ(view.price, 20);
    // Short of the next price: the free offer, waiting for an ad.
    EXPECT_FALSE(view.buyShown);
    EXPECT_TRUE(view.freeShown);
    EXPECT_TRUE(view.freeActive);
}

TEST_F(UpgradeElement, OneCoinShortOffersTheFreeLevelForTheTypesOwnAd) {
    profile->SoftCurrency.SetValue(9);
    Make(EUpgrade::ProngsCount);
    EXPECT_FALSE(view.buyShown);
    EXPECT_TRUE(view.freeShown);
    EXPECT_FALSE(view.adAvailable);  // no ad loaded: the free button waits
    // The placement goes in before loaded changes, because the change of loaded is what makes the
    // row look at availability again.
    ads->available.insert(EAdsPlacement::Upgrade_ProngsCount);
    ads->loaded.SetValue(true);
    EXPECT_TRUE(view.adAvailable);
    // Asking for the free level only requests the ad, which shown records. Complete then reports
    // the ad as watched, and the level follows without touching the wallet.
    view.free.Execute();
    ASSERT_EQ(ads->shown.size(), 1u);
    EXPECT_EQ(ads->shown[0], EAdsPlacement::Upgrade_ProngsCount);
    ads->Complete(EAdsPlacement::Upgrade_ProngsCount);
    EXPECT_EQ(Level(EUpgrade::ProngsCount), 1);
    EXPECT_EQ(profile->SoftCurrency.Value(), 9);
    EXPECT_FLOAT_EQ(view.fill, 0.2f);
}

TEST_F(UpgradeElement, EarningThePriceTurnsTheFreeOfferIntoTheBuyButton) {
    profile->SoftCurrency.SetValue(9);
    Make(EUpgrade::SawCount);
    EXPECT_FALSE(view.buyShown);
    // The row is already started, so this change has to reach it through its subscription to the
    // currency.
    profile->SoftCurrency.SetValue(10);
    EXPECT_TRUE(view.buyShown);
    EXPECT_FALSE(view.freeShown);
}

TEST_F(UpgradeElement, AnotherTypesFreeUpgradeAdLeavesThisRowUnchanged) {
    Make(EUpgrade::SawCount);
    const float fill = view.fill;
    const int price = view.price;
    // The saw row must ignore a placement that isn't its own. No row was made for the prongs, so
    // their level stays at 0 as well.
    ads->Complete(EAdsPlacement::Upgrade_ProngsCount);
    EXPECT_EQ(Level(EUpgrade::SawCount), 0);
    EXPECT_EQ(Level(EUpgrade::ProngsCount), 0);
    EXPECT_EQ(view.fill, fill);
    EXPECT_EQ(view.price, price);
}

TEST_F(UpgradeElement, TheAdSubscriptionIsMadeAgainAfterAPlatformLoadNotDoubled) {
    Make(EUpgrade::SawCount);
    // A load drops the old subscription and makes a new one. If the old one stayed, the single
    // completion below would give level 2; if no new one were made, it would give 0.
    scenes->platformLoaded.Execute();
    ads->Complete(EAdsPlacement::Upgrade_SawCount);
    EXPECT_EQ(Level(EUpgrade::SawCount), 1);
}

TEST_F(UpgradeElement, TheTopOfTheCycleShowsTheMaxBlockAndTheFullBar) {
    // Enough money for any price in the table, so a missing buy button can only be due to the
    // maximum.
    profile->SoftCurrency.SetValue(1000);
    profile->Upgrades.at(EUpgrade::SawCount)->SetValue(5);
    Make(EUpgrade::SawCount);
    EXPECT_TRUE(view.maxShown);
    EXPECT_TRUE(view.fullSprite);
    EXPECT_FALSE(view.buyShown);
    EXPECT_FALSE(view.freeShown);
    // The next cycle starts the bar again.
    profile->UpgradeCycle.SetValue(1);
    EXPECT_FALSE(view.maxShown);
    EXPECT_FALSE(view.fullSprite);
    // The level is still 5, but cycle 1 starts there, so the bar shows (5 - 5) / 5 = 0. The next
    // price is 60, which the wallet covers.
    EXPECT_FLOAT_EQ(view.fill, 0.0f);
    EXPECT_TRUE(view.buyShown);
}

TEST_F(UpgradeElement, AHardCurrencyPriceReadsTheGemsAndShowsTheGemSign) {
    // Plenty of soft currency next to 9 gems: if the row read the wrong wallet, it would already
    // show the buy button for the price of 10.
    profile->SoftCurrency.SetValue(1000);
    profile->HardCurrency.SetValue(9);
    Make(EUpgrade::TrunkSize);
    EXPECT_TRUE(view.hardSign);
    EXPECT_FALSE(view.softSign);
    EXPECT_FALSE(view.buyShown);
    profile->HardCurrency.SetValue(10);
    EXPECT_TRUE(view.buyShown);
}

TEST_F(UpgradeElement, ASingleLevelTableWithoutCyclesShowsAFullBarAndItsMaxBlock) {
    // One entry leaves no next level to price, so neither offer may appear and the bar counts as
    // full.
    Make(EUpgrade::WheelCount);
    EXPECT_FALSE(std::isnan(view.fill));
    EXPECT_FLOAT_EQ(view.fill, 1.0f);
    EXPECT_TRUE(view.maxShown);
    EXPECT_FALSE(view.buyShown);
    EXPECT_FALSE(view.freeShown);
}

TEST_F(UpgradeElement, TheBackpackRowIsHiddenWithoutTheFarmerSystem) {
    // The farmer system is off by default, and missing flags count as off too. The flag concerns
    // the backpack row; the saw row is enabled without it.
    FeatureFlagsConfig flags;
    EXPECT_TRUE(UiUpgradeInstaller::IsDisabled(EUpgrade::FarmerBackpackCapacity, &flags));
    EXPECT_TRUE(UiUpgradeInstaller::IsDisabled(EUpgrade::FarmerBackpackCapacity, nullptr));
    EXPECT_FALSE(UiUpgradeInstaller::IsDisabled(EUpgrade::SawCount, &flags));
    flags.WithFarmerSystem = true;
    EXPECT_FALSE(UiUpgradeInstaller::IsDisabled(EUpgrade::FarmerBackpackCapacity, &flags));

    // SetUp gives this upgrade a level but no table, so the disabled row also has to get through
    // its refreshes without one.
    Make(EUpgrade::FarmerBackpackCapacity, UiUpgradeInstaller::IsDisabled(EUpgrade::FarmerBackpackCapacity, nullptr));
    EXPECT_FALSE(view.active);
    // Still refreshed, never shown again.
    profile->SoftCurrency.SetValue(5000);
    EXPECT_FALSE(view.active);
}

TEST(UpgradeAdsPlacement, EveryUpgradeHasTheNamedPlacementAndAnOutsideValueThrows) {
    EXPECT_EQ(UpgradeAdsPlacement(EUpgrade::None), EAdsPlacement::Gameplay);
    // Walks the whole enum, so a new upgrade without a placement of the matching name fails here.
    // None is left out because it maps to the general Gameplay placement.
    for (const auto& entry : engine::EnumNames<EUpgrade>::Entries) {
        if (entry.value == EUpgrade::None) continue;
        EXPECT_EQ(engine::EnumName(UpgradeAdsPlacement(entry.value)), "Upgrade_" + std::string(entry.name));
    }
    // A value outside the enum has to throw rather than fall back to some placement, which would
    // show the wrong ad.
    EXPECT_THROW(UpgradeAdsPlacement(static_cast<EUpgrade>(99)), std::out_of_range);
}

}  // namespace
}  // namespace game
