// The skin shop over the real screen from its layout and the real wallet: the items in the
// designer's order, buying, previewing, taking, centring and the vehicle put back on closing.

#include "core/config/GameplayConfig.h"
#include "core/controller/GameController.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "farm/buildings/Buildings.h"
#include "hero/facade/IHeroSkins.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeUiNavigator.h"
#include "ui/shop/UiShopController.h"
#include "ui/shop/UiShopScreen.h"
#include "ui/shop/UiShopSkinsCollector.h"
#include "ui/shop/UiSkinView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

// The empty owner makes the pointer share no ownership, so releasing the last copy deletes
// nothing. The object behind it must outlive whoever holds the pointer, as the screen, the hero
// and the navigator do for the controller.
template <typename T>
std::shared_ptr<T> NonOwning(T* p) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), p);
}

// Records what the shop asks of the vehicle. SetSkin stands for a preview and SetUsedSkin for the
// return to the worn skin, so a test can tell the two apart by shown and putBack.
class HeroSkins final : public IHeroSkins {
public:
    void SetSkin(ESkin type) override {
        shown = type;
        previews.push_back(type);
    }
    // Goes back to this class's own used field, not to the profile. No test writes that field, so
    // putting back ends on Default; the counter proves that the call came and how many times.
    void SetUsedSkin() override {
        shown = used;
        ++putBack;
    }
    void SetCurrentSkinMainColor(const Color&) override {}
    engine::MeshRenderer* GetVehicleMeshRenderer() const override { return nullptr; }
    ESkin used = ESkin::Default;
    ESkin shown = ESkin::Default;
    std::vector<ESkin> previews;
    int putBack = 0;
};

// Each row is skin, price, order. Sorted by the last column the rows give Default 0, Skin02 1,
// Skin01 2, Skin03 3, Cybertrack 4, Skin05 5, Skin04 6, which is the sequence the order test
// expects. Changing a price or an order here changes the numbers in the tests below.
SkinsConfig Skins() {
    SkinsConfig skins;
    skins.Default = ESkin::Default;
    // Orders out of the enumeration's order: the shop follows Order.
    const std::vector<std::tuple<ESkin, int, int>> rows = {
        {ESkin::Default, 0, 0}, {ESkin::Skin01, 5, 2},  {ESkin::Skin02, 8, 1},     {ESkin::Skin03, 12, 3},
        {ESkin::Skin04, 16, 6}, {ESkin::Skin05, 22, 5}, {ESkin::Cybertrack, 40, 4}};
    for (const auto& [skin, price, order] : rows) {
        SkinConfig c;
        c.Price = price;
        c.Order = order;
        skins.SkinConfigs[skin] = c;
    }
    return skins;
}

// Joins the real controller, screen and wallet to a profile that already owns and wears the
// default skin. Nothing is shown until a test calls Open, so a test can still change the profile
// before the items are made.
class Shop : public ::testing::Test {
protected:
    Shop() : ui(pump.App(), nullptr, nullptr, nullptr) {
        // A fixed size gives the layout the same dimensions on every machine; the centring tests
        // depend on how many items fit into the view.
        ui.SetHeadlessScreenSize({1080, 1920});
        screen = UiShopScreen::Build(pump.TestScene());
        // Owned and worn before Initialize, so the controller starts with a valid worn skin and
        // Default is never offered for sale.
        profile->Shop->PurchaseSkin(ESkin::Default);
        profile->UsedSkin.SetValue(ESkin::Default);
        controller = std::make_unique<UiShopController>(
            UiShopController::Deps{NonOwning<IUiShopScreen>(screen), NonOwning<IHeroSkins>(&hero), wallet, profile,
                                   Skins(), buildings, NonOwning<IUiNavigator>(&navigator), nullptr});
        controller->Initialize();
    }
    // Runs before the members are destroyed, so the controller lets go while the screen, the hero
    // and the navigator it only borrows still exist.
    ~Shop() override { controller->Dispose(); }

    // Shows the screen directly, without the navigator, then runs one frame before the test reads
    // it. The first call is also what makes the items.
    void Open() {
        screen->ShowHide(true);
        pump.Pump(1);
    }
    // Finds the item by skin rather than by position, so tests do not depend on the order. The
    // cast relies on the items being UiSkinView objects. Before the first Open the list is empty
    // and this throws, which fails the test instead of returning a bad reference.
    UiSkinView& Item(ESkin skin) {
        for (IUiSkinView* item : controller->Items())
            if (item->Skin() == skin) return *static_cast<UiSkinView*>(item);
        throw std::runtime_error("no item");
    }
    // Tells whether the button is offered at all; whether it can be pressed is a separate question
    // that tests ask through Interactable.
    bool BuyShown(ESkin skin) { return Item(skin).GetParts().buyButton->GetGameObject().ActiveSelf(); }
    bool TakeShown(ESkin skin) { return Item(skin).GetParts().selectButton->GetGameObject().ActiveSelf(); }
    // Reads the colour from the Image on the icon button's own object, to be compared with the
    // style's default, preview and selected colours.
    glm::vec4 IconLook(ESkin skin) {
        return Item(skin).GetParts().iconButton->GetGameObject().GetComponent<engine::ui::Image>()->Color();
    }

    // The order of these members matters: ui is built from pump, profiles from profile, wallet
    // from profiles and gameplay, buildings from level. The controller comes last and so is
    // destroyed first.
    engine::testing::FramePump pump;
    engine::ui::UiSystem ui;
    UiShopScreen* screen = nullptr;
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeProfileManager> profiles = std::make_shared<testing::FakeProfileManager>(profile);
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<GameController> wallet = std::make_shared<GameController>(profiles, gameplay);
    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(level);
    testing::FakeUiNavigator navigator;
    HeroSkins hero;
    std::unique_ptr<UiShopController> controller;
};

TEST_F(Shop, TheItemsAreMadeOnceWhenTheShopFirstOpensInTheDesignersOrder) {
    EXPECT_TRUE(controller->Items().empty());
    Open();
    std::vector<ESkin> order;
    for (IUiSkinView* item : controller->Items()) order.push_back(item->Skin());
    EXPECT_EQ(order, (std::vector<ESkin>{ESkin::Default, ESkin::Skin02, ESkin::Skin01, ESkin::Skin03, ESkin::Cybertrack,
                                         ESkin::Skin05, ESkin::Skin04}));
    EXPECT_EQ(Item(ESkin::Skin03).GetParts().price->GetText(), "12");
    // Closing and opening again must reuse the items: both the controller and the collector still
    // count 7, not 14.
    screen->ShowHide(false);
    Open();
    EXPECT_EQ(controller->Items().size(), 7u);
    EXPECT_EQ(screen->GetParts().collector->Items().size(), 7u);
}

TEST_F(Shop, TheWornSkinIsSelectedOwnedOnesOfferTakeTheOthersBuy) {
    // Bought before Open, so the three states are checked as the items are first made: worn, owned
    // but not worn, and not owned.
    profile->Shop->PurchaseSkin(ESkin::Skin02);
    Open();
    EXPECT_EQ(Item(ESkin::Default).State(), EShopItemState::Selected);
    EXPECT_TRUE(TakeShown(ESkin::Default));
    // The worn skin keeps its select button visible as a label, but pressing it would change
    // nothing, so it is disabled.
    EXPECT_FALSE(Item(ESkin::Default).GetParts().selectButton->Interactable());
    EXPECT_EQ(Item(ESkin::Default).GetParts().selectText->GetText(), Item(ESkin::Default).GetStyle().selectedString);
    EXPECT_EQ(Item(ESkin::Skin02).State(), EShopItemState::Bought);
    EXPECT_TRUE(Item(ESkin::Skin02).GetParts().selectButton->Interactable());
    EXPECT_EQ(Item(ESkin::Skin02).GetParts().selectText->GetText(), Item(ESkin::Skin02).GetStyle().takeString);
    EXPECT_FALSE(BuyShown(ESkin::Skin02));
    EXPECT_EQ(Item(ESkin::Skin01).State(), EShopItemState::None);
    EXPECT_TRUE(BuyShown(ESkin::Skin01));
    EXPECT_FALSE(TakeShown(ESkin::Skin01));
}

struct BuyCase {
    const char* name;
    int gems;
    bool affordable;
};

class ShopBuy : public Shop, public ::testing::WithParamInterface<BuyCase> {};

// Skin01 costs 5. With 5 gems the purchase goes through and leaves 0, with 9 it leaves 4, and with
// 4 the click on the disabled button must change neither the gems nor the ownership.
TEST_P(ShopBuy, TheBuyButtonIsActiveOnlyWhenTheGemsReachThePrice) {
    profile->HardCurrency.SetValue(GetParam().gems);
    Open();
    UiSkinView& skin = Item(ESkin::Skin01);  // price 5
    EXPECT_EQ(skin.GetParts().buyButton->Interactable(), GetParam().affordable);
    // Compares two truths, so it checks both directions: the price is white when affordable and
    // some other colour when not.
    EXPECT_EQ(skin.GetParts().price->Color() == glm::vec4(1.0f), GetParam().affordable);
    skin.GetParts().buyButton->Click();
    if (GetParam().affordable) {
        EXPECT_EQ(profile->HardCurrency.Value(), GetParam().gems - 5);
        EXPECT_TRUE(profile->Shop->IsSkinPurchased(ESkin::Skin01));
        EXPECT_EQ(profile->UsedSkin.Value(), ESkin::Skin01);
        EXPECT_GE(profiles->forced, 1) << "a purchase is saved at once";
    } else {
        EXPECT_EQ(profile->HardCurrency.Value(), GetParam().gems);
        EXPECT_FALSE(profile->Shop->IsSkinPurchased(ESkin::Skin01));
    }
}

// The case names contain spaces, which GoogleTest does not accept in a test name, so they pass
// through CaseName.
INSTANTIATE_TEST_SUITE_P(Gems, ShopBuy,
                         ::testing::Values(BuyCase{"exactly the price", 5, true}, BuyCase{"one short", 4, false},
                                           BuyCase{"more", 9, true}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(Shop, AShortWalletBuysNothingEvenWhenThePressGetsThrough) {
    profile->HardCurrency.SetValue(4);
    Open();
    UiSkinView& skin = Item(ESkin::Skin01);
    // Forces the button on to get past the first barrier. With 4 gems against a price of 5 the
    // purchase itself must still refuse, leaving the gems, the ownership and the worn skin as they
    // were.
    skin.GetParts().buyButton->SetInteractable(true);
    skin.GetParts().buyButton->Click();
    EXPECT_EQ(profile->HardCurrency.Value(), 4);
    EXPECT_FALSE(profile->Shop->IsSkinPurchased(ESkin::Skin01));
    EXPECT_EQ(profile->UsedSkin.Value(), ESkin::Default);
}

TEST_F(Shop, ABoughtSkinIsWornAtOnceAndThePreviousOneTurnsBought) {
    profile->HardCurrency.SetValue(5);
    Open();
    Item(ESkin::Skin01).GetParts().buyButton->Click();
    // Both items change state without the shop being reopened: the purchase spends all 5 gems,
    // wears Skin01 and turns Default from selected to bought.
    EXPECT_EQ(Item(ESkin::Skin01).State(), EShopItemState::Selected);
    EXPECT_FALSE(Item(ESkin::Skin01).GetParts().selectButton->Interactable());
    EXPECT_TRUE(TakeShown(ESkin::Skin01));
    EXPECT_EQ(Item(ESkin::Default).State(), EShopItemState::Bought);
    EXPECT_FALSE(Item(ESkin::Skin02).GetParts().buyButton->Interactable()) << "no gems left";
}

TEST_F(Shop, APreviewChangesTheVehicleUntilTheShopClosesAndSavesNothing) {
    Open();
    Item(ESkin::Cybertrack).GetParts().iconButton->Click();
    EXPECT_EQ(hero.shown, ESkin::Cybertrack);
    EXPECT_EQ(profile->UsedSkin.Value(), ESkin::Default);
    // Three looks exist side by side during a preview: the previewed skin, the worn one and an
    // untouched one. The worn skin keeps its selected look although the vehicle shows another.
    EXPECT_EQ(IconLook(ESkin::Cybertrack), Item(ESkin::Cybertrack).GetStyle().iconPreview.color);
    EXPECT_EQ(IconLook(ESkin::Default), Item(ESkin::Default).GetStyle().iconSelected.color);
    EXPECT_EQ(IconLook(ESkin::Skin01), Item(ESkin::Skin01).GetStyle().iconDefault.color);
    EXPECT_TRUE(profiles->saves.empty());
    // The close button only sets the navigator to no screen. The fake does not hide anything, so
    // the test hides the screen itself, and that hiding is what puts the vehicle back.
    screen->GetParts().close->Click();
    EXPECT_EQ(navigator.screen.Value(), EScreen::None);
    screen->ShowHide(false);  // the navigator hides it
    EXPECT_EQ(hero.putBack, 1);
    EXPECT_EQ(hero.shown, ESkin::Default);
}

TEST_F(Shop, TakingAnOwnedSkinWearsIt) {
    profile->Shop->PurchaseSkin(ESkin::Skin03);
    Open();
    Item(ESkin::Skin03).GetParts().selectButton->Click();
    EXPECT_EQ(profile->UsedSkin.Value(), ESkin::Skin03);
    EXPECT_EQ(Item(ESkin::Skin03).State(), EShopItemState::Selected);
    EXPECT_EQ(Item(ESkin::Default).State(), EShopItemState::Bought);
    // Taking costs nothing and uses the throttled save, unlike a purchase, which forces one.
    EXPECT_EQ(profiles->throttled, 1) << "taken with the throttled save";
}

TEST_F(Shop, EnteringTheShopZoneCentresOnTheWornSkinUnlessTheShopIsLocked) {
    Open();
    profile->Shop->PurchaseSkin(ESkin::Skin04);
    profile->UsedSkin.SetValue(ESkin::Skin04);  // the last item
    screen->GetParts().scroll->SetHorizontalNormalizedPosition(0.0f);
    // Requiring level 3 locks the shop for this profile, so entering the zone must leave the strip
    // at 0.
    gameplay->UnlockBuildingByLevel[EBuilding::Shop] = 3;
    buildings->Active.SetValue(EBuilding::Shop);
    EXPECT_NEAR(screen->GetParts().scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    // Leaving first turns the next SetValue into a new entry. With the requirement cleared, the
    // strip moves to Skin04 at index 6, the far end of its travel.
    buildings->Active.SetValue(EBuilding::None);
    gameplay->UnlockBuildingByLevel.clear();
    buildings->Active.SetValue(EBuilding::Shop);
    EXPECT_NEAR(screen->GetParts().scroll->HorizontalNormalizedPosition(), 1.0f, 1e-4f);
}

struct CentreCase {
    int index;
    float position;
};

class ShopCentre : public Shop, public ::testing::WithParamInterface<CentreCase> {};

// Seven skins, four to a view: three positions of travel.
TEST_P(ShopCentre, CentringPutsTheIndexOnTheStripsTravel) {
    Open();
    // Calls the screen directly, so only the arithmetic is under test: index divided by three,
    // limited to 1. Index 2 gives 2/3, while 3 and 6 both give 1.
    screen->CenterOn(GetParam().index);
    EXPECT_NEAR(screen->GetParts().scroll->HorizontalNormalizedPosition(), GetParam().position, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Indexes, ShopCentre,
                         ::testing::Values(CentreCase{0, 0.0f}, CentreCase{1, 1.0f / 3.0f}, CentreCase{2, 2.0f / 3.0f},
                                           CentreCase{3, 1.0f}, CentreCase{6, 1.0f}),
                         [](const auto& info) { return engine::testing::CaseName("index", info.param.index); });

}  // namespace
}  // namespace game
