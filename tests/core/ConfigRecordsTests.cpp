/*
 * Fills configuration records in code and checks how their lookups answer. Each test builds its
 * own records, so the tests share no state and can run in any order. The placement, boost and
 * price lookups are tried with a hit and with a miss, because they treat a miss differently: a
 * fallback name, an exception, or false with a price of zero. The popup test runs a table of level
 * lists, and the last test checks that a change signal reaches its subscriber.
 */
#include "core/config/AdsConfig.h"
#include "core/config/BoostsConfig.h"
#include "core/config/EditorConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/IapConfig.h"
#include "core/config/OffersConfig.h"
#include "core/config/UiConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>

using game::EIapProduct;

TEST(ConfigRecords, CodeDefaultsOfNewRecords) {
    game::UiConfig ui;
    EXPECT_FLOAT_EQ(ui.BonusForUpgradeShowDelay, 45);
    EXPECT_FLOAT_EQ(ui.BonusForUpgradeHideDelay, 6);
    EXPECT_FLOAT_EQ(ui.BonusForUpgradeProgressOffset, 0.7f);
    EXPECT_FLOAT_EQ(ui.BonusForUpgradeAnimationDuration, 1);
    EXPECT_FLOAT_EQ(ui.BonusForUpgradeAnimationDefaultSize, 0.8f);
    EXPECT_FLOAT_EQ(ui.BonusForUpgradeAnimationIncreaseSize, 0.9f);
    EXPECT_EQ(game::EditorConfig{}.TargetFPS, 60);
}

TEST(ConfigRecords, GetPlacementFallsBackToTheEnumerationName) {
    game::AdsConfig ads;
    ads.Placements[game::EAdsPlacement::Boost] = "boost_popup";
    EXPECT_EQ(ads.GetPlacement(game::EAdsPlacement::Boost), "boost_popup");
    // Gameplay has no stored placement, so the enumerator's own name comes back instead of an
    // empty string.
    EXPECT_EQ(ads.GetPlacement(game::EAdsPlacement::Gameplay), "Gameplay");
    EXPECT_EQ(ads.GetPlacement(game::EAdsPlacement::Upgrade_SawCount), "Upgrade_SawCount");
}

TEST(ConfigRecords, GetBoostDataFindsTheFirstOfItsType) {
    game::BoostsConfig boosts;
    // Both entries have the same type, so the result shows that list order decides and that a
    // later duplicate is ignored.
    boosts.Boosters = {{game::EBoost::BladeSize, "Wide", "", "", ""}, {game::EBoost::BladeSize, "Second", "", "", ""}};
    EXPECT_EQ(boosts.GetBoostData(game::EBoost::BladeSize).Name, "Wide");
    try {
        boosts.GetBoostData(game::EBoost::MaxDamage);
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        // The message carries the enumerator's name, so renaming MaxDamage changes this text too.
        EXPECT_STREQ(e.what(), "Boost data of type MaxDamage not found in config!");
    }
}

namespace {

game::PopupOfferCallData Entry(int level, EIapProduct product, bool cycled, int interval) {
    return {level, product, cycled, interval};
}

}  // namespace

TEST(ConfigRecords, IsLevelHasPopupWalksEntriesInOrder) {
    struct Case {
        const char* name;
        std::vector<game::PopupOfferCallData> entries;
        int level;
        bool expected;
        EIapProduct product;
    };
    const auto A = EIapProduct::PopupCyberOffer;
    const auto B = EIapProduct::PopupDiscountCyberOffer;
    // A cycled entry repeats from its own level at its interval: with level 5 and interval 3,
    // level 8 matches (8 - 5 = 3) and 11 matches (6 = 2 * 3), while 7 does not (2). A cycled entry
    // that has been reached ends the search even when it answers false, so B is not looked at in
    // the first case. A plain entry matches its exact level and otherwise lets the search go on.
    const Case cases[] = {
        {"cycled first entry decides", {Entry(5, A, true, 3), Entry(8, B, false, 0)}, 8, true, A},
        {"cycled off-beat answers false with its product", {Entry(5, A, true, 3)}, 7, false, A},
        {"below every entry", {Entry(5, A, true, 3), Entry(8, B, false, 0)}, 2, false, EIapProduct::None},
        {"exact level of a plain entry", {Entry(5, A, false, 0), Entry(8, B, false, 0)}, 8, true, B},
        {"plain entry passed over, list ends", {Entry(5, A, false, 0)}, 6, false, EIapProduct::None},
        {"interval 0 never repeats", {Entry(5, A, true, 0)}, 9, false, A},
        {"interval 0 on its own level", {Entry(5, A, true, 0)}, 5, true, A},
        {"cycled on the beat", {Entry(5, A, true, 3)}, 11, true, A},
    };
    game::OffersConfig offers;
    for (const auto& c : cases) {
        offers.PopupProductByLevel = c.entries;
        // Starts at a product that no case expects, so the check also proves that the call writes
        // the output when it answers false.
        EIapProduct product = EIapProduct::NoAds;
        EXPECT_EQ(offers.IsLevelHasPopup(c.level, product), c.expected) << c.name;
        EXPECT_EQ(product, c.product) << c.name;
    }
}

TEST(ConfigRecords, IapPriceVariantPicksTheNewTableOnlyWhereItHasTheProduct) {
    game::IapConfig iap;
    iap.Products[EIapProduct::NoAds] = {"noads", 3.99f};
    iap.Products[EIapProduct::HCcy_20] = {"gems20", 0.99f};
    iap.ProductsNew[EIapProduct::NoAds] = {"noads.b", 4.99f};
    game::IIapConfig& config = iap;

    std::string bundle;
    EXPECT_TRUE(config.TryGetBundle(EIapProduct::NoAds, bundle));
    EXPECT_EQ(bundle, "noads");
    config.SetPricesAB(true);
    EXPECT_TRUE(config.TryGetBundle(EIapProduct::NoAds, bundle));
    EXPECT_EQ(bundle, "noads.b");
    EXPECT_FLOAT_EQ(config.GetPrice(EIapProduct::NoAds), 4.99f);
    // The new table has no entry for this product, so the price comes from the base table even
    // with the new prices switched on.
    EXPECT_FLOAT_EQ(config.GetPrice(EIapProduct::HCcy_20), 0.99f);
    EXPECT_FLOAT_EQ(config.GetPrice(EIapProduct::BoostMagnet), 0.0f);
    EXPECT_FALSE(config.TryGetBundle(EIapProduct::BoostMagnet, bundle));

    game::IapData data;
    EXPECT_TRUE(config.TryGetProductData(EIapProduct::NoAds, data));
    EXPECT_EQ(data.Bundle, "noads");  // the base table only

    // The reverse lookup knows the bundles of both tables: this one stands in the new table, the
    // next in the base table.
    EXPECT_EQ(config.BundleToId("noads.b"), EIapProduct::NoAds);
    EXPECT_EQ(config.BundleToId("gems20"), EIapProduct::HCcy_20);
    EXPECT_THROW(config.BundleToId("unknown"), std::invalid_argument);
}

TEST(ConfigRecords, HeroConfigOnChangedReachesSubscribers) {
    game::HeroConfig hero;
    int raised = 0;
    auto subscription = hero.OnChanged.Subscribe([&](const engine::rx::Unit&) { ++raised; });
    hero.OnChanged.OnNext();
    EXPECT_EQ(raised, 1);
}
