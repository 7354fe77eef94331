/*
 * Builds the table that ties each layout name to the view schemas expected in it. Most entries
 * hold just a name and schemas; the two upgrade screens also carry a function that reads the
 * record through the screen itself. A caller walks the entries and uses built where it is set.
 */
#include "ui/UiLayoutCatalog.h"

#include "ui/dev/DevFeatureViews.h"
#include "ui/dev/DevHudViews.h"
#include "ui/hud/AdsTimerViews.h"
#include "ui/hud/HudBonusForUpgradeView.h"
#include "ui/hud/HudCurrencyView.h"
#include "ui/hud/HudLevelProgressView.h"
#include "ui/hud/HudLevelView.h"
#include "ui/hud/HudTrunkView.h"
#include "ui/hud/HudView.h"
#include "ui/map/UiMapScreen.h"
#include "ui/screens/ResetPopup.h"
#include "ui/screens/UiNoInternetScreen.h"
#include "ui/screens/UiRateUsScreen.h"
#include "ui/screens/UiSettingsBase.h"
#include "ui/screens/UiUpgradeElementView.h"
#include "ui/screens/UiUpgradeScreen.h"
#include "ui/shop/UiShopScreen.h"
#include "ui/store/UiOfferScreen.h"
#include "ui/store/UiPopupOfferScreen.h"
#include "ui/tutorial/TutorialHintsPrefab.h"

namespace game {

namespace {

// Adapts a screen's Read to the signature of UiLayoutEntry::built. A failed read comes back as
// nullopt, with the errors object passed on to Read; a good one is cut down to its layout part.
template <typename Screen>
std::optional<UiLayoutRecord> WithRows(engine::RecordErrors& errors) {
    std::optional<UpgradeScreenRecord> record = Screen::Read(errors);
    if (!record) return std::nullopt;
    return record->layout;
}

}  // namespace

// The list is made afresh on each call, so a caller may change its copy. Where one layout serves
// several views, all their schemas stand in one entry: dev_hud names the same three that
// DevHudView::Build loads, so a view added there belongs here too.
std::vector<UiLayoutEntry> UiLayoutCatalog() {
    return {
        {"hud_root", {HudView::Schema()}},
        {"hud_progress", {HudLevelProgressView::Schema()}},
        {"hud_trunk", {HudTrunkView::Schema()}},
        {"hud_level", {HudLevelView::Schema()}},
        {"hud_bonus", {HudBonusForUpgradeView::Schema()}},
        {"hud_ads_timer", {HudAdsTimerView::Schema()}},
        {"hud_currency", {HudCurrencyView::Schema()}},
        {"settings_v15", {UiSettingsBase::Schema("UiSettingsV15", false)}},
        {"settings_v16", {UiSettingsBase::Schema("UiSettingsV16", true)}},
        {"no_internet", {UiNoInternetScreen::Schema()}},
        {"rate_us", {UiRateUsScreen::Schema()}},
        {"reset_popup", {ResetPopup::Schema()}},
        {UiUpgradeScreen::kLayout, {UiUpgradeScreen::Schema()}, WithRows<UiUpgradeScreen>},
        {UiFarmUpgradeScreen::kLayout, {UiFarmUpgradeScreen::Schema()}, WithRows<UiFarmUpgradeScreen>},
        {"upgrade_element", {UiUpgradeElementView::Schema()}},
        {"tutorial_hints",
         {TutorialHintsPrefab::MoveHintSchema(), TutorialHintsPrefab::ArrowsHintSchema(),
          TutorialHintsPrefab::MapArrowsHintSchema()}},
        {UiMapScreen::kLayout, UiMapScreen::Schema()},
        {UiShopScreen::kLayout, UiShopScreen::Schema()},
        {"dev_hud", {DevHudView::Schema(), DevMenuView::Schema(), DevFeaturesView::Schema()}},
        {"dev_hud_activator", {DevHudActivatorView::Schema()}},
        {UiOfferScreen::kLayout, {UiOfferScreen::Schema()}},
        {UiPopupOfferScreen::kLayout, {UiPopupOfferScreen::Schema()}},
    };
}

}  // namespace game
