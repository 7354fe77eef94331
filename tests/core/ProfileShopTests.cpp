// Skin ownership, the lent skin and the stored forms of the shop and offer parts.

#include "core/profile/OfferProfile.h"
#include "core/profile/ShopProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// These tests drive the shop and offer parts directly, with no save file. The first ones buy and
// lend skins and check how a purchase changes the ownership map, the lent skin and the purchase
// event. The later ones play the part of storage: OnBeforeSerialize fills the stored list, the
// list is copied to a second object, and OnAfterDeserialize must rebuild the live state from that
// list alone.
TEST(ProfileShop, ANewShopOwnsOnlyTheDefaultSkin) {
    ShopProfile shop;
    EXPECT_TRUE(shop.IsSkinPurchased(ESkin::Default));
    EXPECT_FALSE(shop.IsSkinPurchased(ESkin::Skin01));
    EXPECT_FALSE(shop.IsSkinPurchased(ESkin::Cybertrack));
    EXPECT_EQ(shop.SkinPurchased.count(ESkin::None), 0u);
    EXPECT_EQ(shop.SkinPurchased.size(), 7u);
}

TEST(ProfileShop, BuyingTheLentSkinOwnsItAndEndsTheLoan) {
    ShopProfile shop;
    std::vector<ESkin> bought;
    auto sub = shop.SkinPurchasedEvent->Subscribe([&](ESkin s) { bought.push_back(s); });
    shop.GiveSkinTemporary(ESkin::Skin03);

    shop.PurchaseSkin(ESkin::Skin03);

    EXPECT_TRUE(shop.IsSkinPurchased(ESkin::Skin03));
    EXPECT_EQ(shop.TempSkin, ESkin::None);
    EXPECT_EQ(bought, std::vector<ESkin>{ESkin::Skin03});
}

TEST(ProfileShop, BuyingAnotherSkinKeepsTheLoan) {
    ShopProfile shop;
    shop.GiveSkinTemporary(ESkin::Skin03);
    shop.PurchaseSkin(ESkin::Skin01);
    EXPECT_TRUE(shop.IsSkinPurchased(ESkin::Skin01));
    EXPECT_EQ(shop.TempSkin, ESkin::Skin03);
}

TEST(ProfileShop, ASkinWithoutAStoredPairReadsAsNotOwned) {
    ShopProfile shop;
    // Skin01 is listed twice, true and then false, so three pairs leave two entries. Default has
    // no pair and reads as not owned, although a new shop owns it.
    shop.StoredSkinsInfo() = {{ESkin::Skin01, true}, {ESkin::Skin02, false}, {ESkin::Skin01, false}};

    shop.OnAfterDeserialize();

    EXPECT_FALSE(shop.IsSkinPurchased(ESkin::Default));
    EXPECT_FALSE(shop.IsSkinPurchased(ESkin::Skin01));  // the later pair wins
    EXPECT_EQ(shop.SkinPurchased.size(), 2u);
    ASSERT_NE(shop.SkinPurchasedEvent, nullptr);
}

TEST(ProfileShop, TheStoredFormHoldsOnePairPerSkin) {
    ShopProfile shop;
    shop.PurchaseSkin(ESkin::Skin05);
    shop.OnBeforeSerialize();
    ShopProfile read;
    // Only the pairs cross over, so equal maps prove that the unowned skins are stored too.
    read.StoredSkinsInfo() = shop.StoredSkinsInfo();
    read.OnAfterDeserialize();
    EXPECT_EQ(read.SkinPurchased, shop.SkinPurchased);
}

TEST(ProfileOffer, BoostsSurviveTheStoredFormInOrder) {
    OfferProfile offer;
    offer.Boosts->Add(EBoost::MaxDamage);
    offer.Boosts->Add(EBoost::GatherArea);
    offer.OnBeforeSerialize();

    OfferProfile read;
    read.Boosts = nullptr;  // absent in an older stored form
    read.StoredBoosts() = offer.StoredBoosts();
    read.OnAfterDeserialize();

    ASSERT_NE(read.Boosts, nullptr);
    // Items() is compared as a list, so a reversed order would fail.
    EXPECT_EQ(read.Boosts->Items(), (std::vector<EBoost>{EBoost::MaxDamage, EBoost::GatherArea}));
}

}  // namespace
}  // namespace game
