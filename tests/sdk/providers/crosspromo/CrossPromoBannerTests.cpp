/*
 * Plays the cross-promotion banner through the public advertising calls and checks what the view
 * drew, what the analytics received and which priority the source holds. Creatives go from the
 * local data text into the mediator's queue; the source loads one ahead, hands it to the view on a
 * show, marks it as shown and reports it. Refreshes, the load timeout and the top-priority window
 * run on pumped time, so the waits are exact sums of seconds. Settings and creatives have to be
 * written before StartCrossPromo, which reads them.
 */
#include "tests/sdk/providers/crosspromo/CrossPromoFixture.h"

#include "sdk/providers/crosspromo/AdsWaterfall.h"

#include "sdk/core/settings/AdvertisingSettings.h"
#include "tests/support/CaseName.h"

#include <algorithm>

namespace sdk {
namespace {

using P = AdvertisingPriority;
using R = AdActionResultType;
using Strings = std::vector<std::string>;

class CrossPromoBannerTests : public testing::CrossPromoFixture {};

TEST_F(CrossPromoBannerTests, TheMediatorIsTheCrossPromoModule) {
    StartCrossPromo();
    EXPECT_EQ(mediator->MediationName(), "CrossPromo");
    EXPECT_EQ(mediator->MediationVersion(), "1.1.2");
    CrossPromoModuleInstaller installer;
    EXPECT_EQ(installer.Module(), ModuleType::CrossPromo);
    // Checking the number as well as the name makes a reordering of the enum fail here.
    EXPECT_EQ(static_cast<int>(installer.Module()), 10);
    // This is the state before any show: the low priority, with the whole one-second window still
    // to spend.
    EXPECT_EQ(source->Priority(), P::MediationLower);
    EXPECT_FLOAT_EQ(source->RemainingTopPriorityTime(), 1.0f);
}

TEST_F(CrossPromoBannerTests, AShownBannerMarksItsCreativeAndGoesToTheCrossPromotionAnalyticsOnly) {
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay", Recorder());
    EXPECT_EQ(results, std::vector<R>{R::Success});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown, Strings{"Gem Grotto"});
    EXPECT_TRUE(view->visible);
    // The key is built from the prefix, the creative's id and its name, so "cp-1" appears twice.
    EXPECT_EQ(prefs.GetInt("crosspromo_was_show_for_creative_cp-1_cp-1_banner", 0), 1);
    EXPECT_EQ(analytics->names, (Strings{"Visible(on)", "Show", "Impression"}));
    // The params list runs parallel to names, so entry 1 belongs to the Show.
    const CrossPromoAdActionParams& p = analytics->params.at(1);
    EXPECT_EQ(p.MediationName, "CrossPromo");
    EXPECT_EQ(p.AdNetworkName, "Quorlane");
    EXPECT_EQ(p.AdType, AdType::Banner);
    EXPECT_EQ(p.Placement, "Gameplay");
    EXPECT_EQ(p.CreativeId, "cp-1");
    EXPECT_EQ(p.CreativeName, "cp-1_banner");
    EXPECT_EQ(p.AppName, "Gem Grotto");
    EXPECT_EQ(p.CampaignName, "spring");
    EXPECT_EQ(p.PromotedAppId, "com.quorlane.gemgrotto");
    EXPECT_EQ(p.SourceType, "local");
    // Nothing went through the mediation events.
    EXPECT_TRUE(events.empty());
}

TEST_F(CrossPromoBannerTests, HidingTheBannerReportsItClosedAndAClickReportsTheCreative) {
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view && view->click);
    // The view keeps the click handler it was given, and calling it stands for a tap.
    view->click();
    QuorlaneAdvertising::HideBanner();
    EXPECT_FALSE(view->visible);
    EXPECT_EQ(analytics->names, (Strings{"Visible(on)", "Show", "Impression", "Click", "Visible(off)", "Closed"}));
    EXPECT_EQ(analytics->params.at(3).CreativeName, "cp-1_banner");
    // Entry 4 is the Visible(off) report, sent after the click and before Closed.
    EXPECT_FALSE(analytics->params.at(4).Visible);
    // A click on a hidden banner is no click.
    view->click();
    EXPECT_EQ(std::count(analytics->names.begin(), analytics->names.end(), "Click"), 1);
}

TEST_F(CrossPromoBannerTests, TheBannerRefreshesEveryRefreshTimeSecondsWithTheNextCreative) {
    WriteAsset("CrossPromo", "CrossPromoSettings", R"({"SupportedAdModules": 4, "RefreshTime": 5})");
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    pump.PumpSeconds(4.9);
    EXPECT_EQ(view->shown, Strings{"Gem Grotto"});
    pump.PumpSeconds(0.2);
    EXPECT_EQ(view->shown, (Strings{"Gem Grotto", "Star Orchard"}));
    pump.PumpSeconds(10.0);
    EXPECT_EQ(view->shown, (Strings{"Gem Grotto", "Star Orchard", "Coin Quarry", "Gem Grotto"}));
    // The first show comes in as it is; every refresh animates.
    EXPECT_EQ(view->animated, (std::vector<bool>{false, true, true, true}));
    // The fourth show starts a new round: it clears the marks of all three creatives and then
    // marks cp-1 alone, which leaves cp-2 at 0.
    EXPECT_EQ(prefs.GetInt("crosspromo_was_show_for_creative_cp-2_cp-2_banner", 0), 0) << "the wrap cleared it";
    EXPECT_EQ(prefs.GetInt("crosspromo_was_show_for_creative_cp-1_cp-1_banner", 0), 1);
}

// The banner is hidden at 7.1 s and shown again at 17.1 s. The new show draws a creative at once
// and restarts the count, so the next refreshes come 5 and 10 s after it. A timer that had run on
// from the first show would fire at 20 s, only 2.9 s after the second.
TEST_F(CrossPromoBannerTests, AHiddenBannerRefreshesNoMoreAndShownAgainRefreshesFromItsShow) {
    WriteAsset("CrossPromo", "CrossPromoSettings", R"({"SupportedAdModules": 4, "RefreshTime": 5})");
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    pump.PumpSeconds(5.1);
    EXPECT_EQ(view->shown.size(), 2u);
    pump.PumpSeconds(2.0);
    QuorlaneAdvertising::HideBanner();
    pump.PumpSeconds(10.0);
    EXPECT_EQ(view->shown.size(), 2u) << "no refresh while hidden";
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    EXPECT_EQ(view->shown.size(), 3u);
    pump.PumpSeconds(4.9);
    EXPECT_EQ(view->shown.size(), 3u) << "the refresh counts from the new show";
    pump.PumpSeconds(0.2);
    EXPECT_EQ(view->shown.size(), 4u);
    pump.PumpSeconds(5.0);
    EXPECT_EQ(view->shown.size(), 5u);
}

TEST_F(CrossPromoBannerTests, ACreativeOfThisAppOrWithoutAnAndroidIdIsNeverShown) {
    WriteAsset("CrossPromo", "CrossPromoSettings", R"({"SupportedAdModules": 4, "RefreshTime": 1})");
    // The middle two must drop out: one carries this app's own id, and the other an id of blanks,
    // which counts as none.
    WriteCreatives({{"cp-1", "Gem Grotto", "com.quorlane.gemgrotto"},
                    {"cp-own", "Mowland", "com.mowland.game"},
                    {"cp-blank", "Nameless", "  "},
                    {"cp-2", "Star Orchard", "com.quorlane.starorchard"}});
    StartCrossPromo();
    // The filter works before the queue is filled, so the excluded creatives never take a turn.
    EXPECT_EQ(mediator->Queue()->Count(), 2u);
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    pump.PumpSeconds(5.5);
    ASSERT_TRUE(view);
    // The first show and five refreshes within 5.5 s give six entries, with the two usable
    // creatives alternating.
    EXPECT_EQ(view->shown,
              (Strings{"Gem Grotto", "Star Orchard", "Gem Grotto", "Star Orchard", "Gem Grotto", "Star Orchard"}));
}

TEST_F(CrossPromoBannerTests, TheIosIdOfThisAppExcludesACreativeToo) {
    CrossPromoSettings settings;
    PromotionModel p;
    // The Android id belongs to another app, so only the iOS id can decide the result.
    p.AndroidAppId = "com.quorlane.other";
    p.IOSAppId = settings.ApplicationIdentifier;
    EXPECT_FALSE(CrossPromoMediator::IsPromotionUsable(p, settings.ApplicationIdentifier));
    p.IOSAppId = "id1";
    EXPECT_TRUE(CrossPromoMediator::IsPromotionUsable(p, settings.ApplicationIdentifier));
}

// The first creative points to a sprite that cannot be found. The source reports a PlayError for
// it and goes on to the next, so the player sees a banner without noticing the failure.
TEST_F(CrossPromoBannerTests, ACreativeWhosePictureFailsIsPassedOverAndReported) {
    WriteCreatives({{"cp-1", "Gem Grotto", "com.quorlane.gemgrotto", "atlas://ui/ruby"},
                    {"cp-2", "Star Orchard", "com.quorlane.starorchard", "atlas://ui/star"}});
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown, Strings{"Star Orchard"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CrossPromo] Failed to load Sprite ruby"));
    EXPECT_TRUE(log.Contains("Banner image is not loaded."));
    ASSERT_FALSE(analytics->names.empty());
    EXPECT_EQ(analytics->names.front(), "PlayError");
    EXPECT_EQ(analytics->params.front().CreativeId, "cp-1");
    // The failed creative has left the queue, so later rounds do not try it again.
    EXPECT_EQ(mediator->Queue()->Count(), 1u);
}

// The loads and reports write into storage kept from the creatives before: each creative shows
// with its own pictures only and is reported with its own values only, round after round. Two
// creatives, so that the storage of one comes round to the other.
TEST_F(CrossPromoBannerTests, EachRefreshShowsAndReportsOnlyItsOwnCreative) {
    WriteAsset("CrossPromo", "CrossPromoSettings", R"({"SupportedAdModules": 4, "RefreshTime": 5})");
    WriteCreatives(
        {{"cp-1", "Gem Grotto", "com.quorlane.gemgrotto", "atlas://ui/gem", "atlas://ui/star", "atlas://ui/coin"},
         {"cp-2", "Star Orchard Long Enough To Need Its Own Buffer", "com.quorlane.starorchard", "atlas://ui/star",
          "atlas://ui/none", "atlas://ui/none"}});
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    // Seven periods of 5 s after the first show give eight creatives; the extra half second keeps
    // the last refresh clear of the boundary.
    pump.PumpSeconds(5.0 * 7 + 0.5);
    ASSERT_EQ(view->creatives.size(), 8u);
    auto& sprites = engine::ui::SpriteRegistry::Shared();
    const struct {
        const char* id;
        const char* app;
        const char* content;
        const char* background;
        const char* button;
    } expected[] = {{"cp-1", "Gem Grotto", "gem", "star", "coin"},
                    {"cp-2", "Star Orchard Long Enough To Need Its Own Buffer", "star", nullptr, nullptr}};
    // A null name stands for a picture that must be absent, so it maps to a null sprite without a
    // lookup.
    const auto sprite = [&](const char* name) { return name ? sprites.Find(name) : nullptr; };
    const auto of = [&](const std::string& id) -> const auto& {
        for (const auto& want : expected)
            if (want.id == id) return want;
        // GoogleTest's ASSERT macros need a function returning void, so the failure is recorded
        // here and the first entry returned to let the checks go on.
        ADD_FAILURE() << "unknown creative " << id;
        return expected[0];
    };
    for (std::size_t i = 0; i < view->creatives.size(); ++i) {
        SCOPED_TRACE(i);
        const CrossPromoCreative& shown = view->creatives[i];
        // With two creatives, even positions repeat the first and odd positions the second.
        EXPECT_EQ(shown.Promotion.CreativeId, view->creatives[i % 2].Promotion.CreativeId) << "each in its turn";
        const auto& want = of(shown.Promotion.CreativeId);
        EXPECT_EQ(shown.Promotion.AppName, want.app);
        EXPECT_EQ(shown.Content.Named, sprite(want.content));
        EXPECT_EQ(shown.Background.Named, sprite(want.background));
        EXPECT_EQ(shown.DownloadButton.Named, sprite(want.button));
    }
    // Matches the impressions to the drawn creatives in order: the first impression belongs to
    // creatives[0], the second to creatives[1], and so on. Other reports lie between them and are
    // skipped.
    std::size_t impressions = 0;
    for (std::size_t i = 0; i < analytics->names.size(); ++i) {
        if (analytics->names[i] != "Impression") continue;
        SCOPED_TRACE(impressions);
        const CrossPromoAdActionParams& p = analytics->params[i];
        // Guards the index used on the next line; one impression too many ends the test instead of
        // reading past the list.
        ASSERT_LT(impressions, view->creatives.size());
        EXPECT_EQ(p.CreativeId, view->creatives[impressions++].Promotion.CreativeId);
        const auto& want = of(p.CreativeId);
        EXPECT_EQ(p.CreativeName, std::string(want.id) + "_banner");
        EXPECT_EQ(p.AppName, want.app);
        EXPECT_EQ(p.MediationName, "CrossPromo");
        EXPECT_EQ(p.AdNetworkName, "Quorlane");
        EXPECT_TRUE(p.Visible);
        // An ordinary impression has no error text, so anything found here would have come from
        // another report.
        EXPECT_EQ(p.ErrorMessage, "");
    }
    EXPECT_EQ(impressions, 8u);
}

// The first creative has a usable path but only VIDEO art. The content type decides, so it is left
// out of the queue and the second one is shown first.
TEST_F(CrossPromoBannerTests, ACreativeWithoutAPictureArtIsLeftOut) {
    WriteResource("local_crosspromo_data",
                  R"({"CrossPromoBanner": [
                      {"CreativeName": "v", "CreativeId": "cp-v", "AppName": "Video Only",
                       "AndroidAppId": "com.quorlane.video",
                       "ArtInfoModels": [{"ContentType": "VIDEO", "ContentPath": "atlas://ui/gem"}]},
                      {"CreativeName": "i", "CreativeId": "cp-i", "AppName": "Gem Grotto",
                       "AndroidAppId": "com.quorlane.gemgrotto",
                       "ArtInfoModels": [{"ContentType": "IMAGE", "ContentPath": "atlas://ui/gem"}]}]})");
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown, Strings{"Gem Grotto"});
    EXPECT_EQ(mediator->Queue()->Count(), 1u);
}

// Gem Grotto is on screen and Star Orchard is already loaded behind it. Destroying the banner
// drops both, so the creative loaded next is the third, Coin Quarry.
TEST_F(CrossPromoBannerTests, DestroyingTheBannerHidesItAndLoadsAFreshCreative) {
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    source->DestroyBanner();
    EXPECT_FALSE(view->visible);
    EXPECT_FALSE(source->Shown());
    EXPECT_FALSE(source->IsShowing());
    ASSERT_TRUE(source->Loaded());
    EXPECT_EQ(source->Loaded()->Promotion.AppName, "Coin Quarry") << "the one got ready before is dropped too";
}

TEST_F(CrossPromoBannerTests, TheLoadingCycleIsLoggedFromStartToShutdown) {
    StartCrossPromo();
    // Only the end of the log tag is given, so the check does not depend on the name before it.
    EXPECT_TRUE(log.Contains(" Manager] Start loading cycle."));
    EXPECT_TRUE(log.Contains(" Manager] Shutdown loading cycle."));
}

// --- The top-priority window

TEST_F(CrossPromoBannerTests, TheFirstShowIsTopPriorityForOneForegroundSecondThenCrossPromoRegular) {
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    EXPECT_EQ(source->Priority(), P::TopPriority);
    pump.PumpSeconds(0.5);
    EXPECT_EQ(source->Priority(), P::TopPriority);
    EXPECT_NEAR(source->RemainingTopPriorityTime(), 0.5f, 0.05f);
    pump.PumpSeconds(0.55);
    EXPECT_EQ(source->Priority(), P::CrossPromoRegular);
    EXPECT_FLOAT_EQ(source->RemainingTopPriorityTime(), -1.0f);
    // For the rest of the run.
    QuorlaneAdvertising::HideBanner();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    pump.PumpSeconds(2.0);
    EXPECT_EQ(source->Priority(), P::CrossPromoRegular);
}

// Only foreground time is counted: 0.4 s before the pause, then 0.5 s, makes 0.9 s, still inside
// the window. The last 0.2 s brings it to 1.1 s and ends it, and the 30 s in the background add
// nothing.
TEST_F(CrossPromoBannerTests, BackgroundTimeDoesNotCountTowardsTheWindow) {
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    pump.PumpSeconds(0.4);
    appEvents.SetPaused(true);
    pump.PumpSeconds(30.0);
    EXPECT_EQ(source->Priority(), P::TopPriority);
    EXPECT_NEAR(source->RemainingTopPriorityTime(), 0.6f, 0.05f);
    appEvents.SetPaused(false);
    pump.PumpSeconds(0.5);
    EXPECT_EQ(source->Priority(), P::TopPriority);
    pump.PumpSeconds(0.2);
    EXPECT_EQ(source->Priority(), P::CrossPromoRegular);
}

// The shown time adds up across shows: 0.3 s, then 0.6 s, makes 0.9 s, inside the window, and
// another 0.15 s makes 1.05 s and ends it. The 10 s hidden in between leave the remainder exactly
// as it was.
TEST_F(CrossPromoBannerTests, HidingPausesTheWindowAndTheNextShowGoesOnWithTheRest) {
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    pump.PumpSeconds(0.3);
    QuorlaneAdvertising::HideBanner();
    const float left = source->RemainingTopPriorityTime();
    EXPECT_NEAR(left, 0.7f, 0.05f);
    pump.PumpSeconds(10.0);
    EXPECT_EQ(source->Priority(), P::TopPriority);
    EXPECT_FLOAT_EQ(source->RemainingTopPriorityTime(), left);
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    pump.PumpSeconds(0.6);
    EXPECT_EQ(source->Priority(), P::TopPriority);
    pump.PumpSeconds(0.15);
    EXPECT_EQ(source->Priority(), P::CrossPromoRegular);
}

TEST_F(CrossPromoBannerTests, AMediationBannerThatLoadsDuringTheWindowTakesOverOnlyAfterIt) {
    // Stretches the window to 5 s, so that the mediation banner has time to load inside it.
    AdvertisingSettings::Instance().TimeBeforeLoadMediationBannerAfterCrossPromoShow = 5.0f;
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    ASSERT_EQ(Banners().ActiveSource(), source.get());
    // The stand-in's banner retries 2 s after its first failed load, and now finds fill.
    ads->SetFill(AdType::Banner, true);
    pump.PumpSeconds(2.5);
    ASSERT_EQ(Banners().OrderedSources().at(1)->Priority(), P::MediationRegular);
    EXPECT_EQ(Banners().ActiveSource(), source.get()) << "the window holds it in front";
    EXPECT_TRUE(view->visible);
    // 2.5 s and 2.6 s make 5.1 s, just past the window. The source drops to CrossPromoRegular,
    // which ranks below the loaded mediation banner.
    pump.PumpSeconds(2.6);
    EXPECT_EQ(source->Priority(), P::CrossPromoRegular);
    ASSERT_NE(Banners().ActiveSource(), nullptr);
    EXPECT_EQ(Banners().ActiveSource()->MediationName(), "Desktop");
    EXPECT_FALSE(view->visible);
    // The banner that loses its place is hidden and reported as closed, just as if the game had
    // hidden it.
    EXPECT_EQ(analytics->names.back(), "Closed");
}

TEST_F(CrossPromoBannerTests, ThePriorityChangesReSortTheProvider) {
    StartCrossPromo();
    // Looks the source up again at each call, since a priority change may have moved it in the
    // list.
    const auto position = [this] {
        const auto& ordered = Banners().OrderedSources();
        return std::find(ordered.begin(), ordered.end(), source) - ordered.begin();
    };
    EXPECT_EQ(position(), 0) << "MediationLower comes before a mediation banner without fill";
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    pump.PumpSeconds(1.1);
    EXPECT_EQ(source->Priority(), P::CrossPromoRegular);
    EXPECT_EQ(position(), 0) << "CrossPromoRegular still before MediationMalfunction";
    // The cross-promotion source is at the front, so the last one is another source. Raising that
    // one must move this one back a place, although its own priority has not changed.
    Banners().OrderedSources().back()->SetPriority(P::MediationRegular);
    EXPECT_EQ(position(), 1);
}

// --- Bad local data

struct BadDataCase {
    const char* name;
    const char* text;  // nullptr: no data text at all
};

// Each case starts from the same fixture and differs only in the data text.
class BadLocalDataTest : public testing::CrossPromoFixture, public ::testing::WithParamInterface<BadDataCase> {};

// Whatever is wrong with the text, the outcome is the same: one error in the log, a show that
// answers NotAvailable, and nothing drawn or reported.
TEST_P(BadLocalDataTest, IsLoggedAndOffersNoBanner) {
    const auto dir = std::filesystem::path(AssetsRoot()) / "resources" / "local_crosspromo_data.json";
    // Removing a file that is not there is no error. The null case stops here and tests a missing
    // file, while "" writes an empty one.
    std::filesystem::remove(dir);
    if (GetParam().text) WriteResource("local_crosspromo_data", GetParam().text);
    StartCrossPromo();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[CrossPromo] Failed to get cross-promo promotion data."));
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::Banner, "Gameplay"));
    QuorlaneAdvertising::DisplayBanner("Gameplay", Recorder());
    // Two more seconds would bring out a late answer or a late banner.
    pump.PumpSeconds(2.0);
    EXPECT_EQ(results, std::vector<R>{R::NotAvailable});
    EXPECT_EQ(view, nullptr) << "no banner was drawn";
    EXPECT_TRUE(analytics->names.empty());
}

// The cases fail at successive stages: no file, no content, text that is not JSON, a root that is
// not an object, a missing list and a list of the wrong type.
INSTANTIATE_TEST_SUITE_P(Cases, BadLocalDataTest,
                         ::testing::Values(BadDataCase{"missing", nullptr}, BadDataCase{"empty", ""},
                                           BadDataCase{"not json", "CrossPromoBanner: yes"},
                                           BadDataCase{"a list", "[1, 2]"},
                                           BadDataCase{"no banner list", R"({"Banners": []})"},
                                           BadDataCase{"banner list of the wrong type", R"({"CrossPromoBanner": 3})"}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// Errors inside the list are handled entry by entry, unlike those of the whole text. A creative
// with a numeric id and a bare string are skipped, and the third entry still loads.
TEST_F(CrossPromoBannerTests, ABadCreativeIsSkippedAndTheOthersStay) {
    WriteResource("local_crosspromo_data",
                  R"({"CrossPromoBanner": [{"CreativeId": 7}, "text",
                      {"CreativeName": "ok", "CreativeId": "cp-9", "AppName": "Gem Grotto",
                       "AndroidAppId": "com.quorlane.gemgrotto",
                       "ArtInfoModels": [{"ContentType": "IMAGE", "ContentPath": "atlas://ui/gem"}]}]})");
    StartCrossPromo();
    EXPECT_EQ(mediator->Queue()->Count(), 1u);
    EXPECT_TRUE(log.Contains("[CrossPromo] CrossPromoBanner[0] is not a promotion; skipped"));
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown, Strings{"Gem Grotto"});
}

TEST_F(CrossPromoBannerTests, TheCredentialsAreReadButNeverLogged) {
    WriteAsset("CrossPromo", "CrossPromoSettings",
               R"({"SupportedAdModules": 4, "AppId": "app-77", "SecretKey": "s3cr3t-key"})");
    // Shows that the key was really read; without this, its absence from the log would prove
    // nothing.
    EXPECT_EQ(CrossPromoSettings::Instance().SecretKey, "s3cr3t-key");
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    pump.PumpSeconds(2.0);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("s3cr3t-key"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("app-77"), std::string::npos) << line.text;
    }
}

// With no ad type switched on, no mediator is bound, so the resolve gives null.
TEST_F(CrossPromoBannerTests, WithoutTheBannerTypeTheModuleInstallsNothing) {
    WriteAsset("CrossPromo", "CrossPromoSettings", R"({"SupportedAdModules": 0})");
    Start();
    EXPECT_FALSE(Quorlane::ServiceLocator().Resolve<CrossPromoMediator>());
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

// Content under "held://" answers only when the test says so.
struct HeldLoader final : IContentLoader {
    // Claims only its own scheme, so the other paths go on to the loaders after it.
    bool CanLoad(std::string_view path) const override { return path.starts_with("held://"); }
    void Load(const std::string& path, CrossPromoArtCallback done) override {
        // Keeps the callback and does not answer, which leaves the load open until a test calls
        // it.
        pending->emplace_back(path, std::move(done));
    }
    // Points to the fixture's list and does not own it; it has to be set before the first Load.
    std::vector<std::pair<std::string, CrossPromoArtCallback>>* pending = nullptr;
};

// Puts a creative whose picture never arrives by itself in front of one that loads normally, so a
// test decides when, or whether, the first load ends.
class CrossPromoLoadingTests : public testing::CrossPromoFixture {
protected:
    void SetUp() override {
        CrossPromoFixture::SetUp();
        WriteCreatives({{"cp-1", "Gem Grotto", "com.quorlane.gemgrotto", "held://gem"},
                        {"cp-2", "Star Orchard", "com.quorlane.starorchard", "atlas://ui/star"}});
        // The mediator is made when the SDK installs its modules: give it the held loader then.
        Quorlane::ServiceLocator().SubscribeToBind<CrossPromoMediator>([this](BindInfo<CrossPromoMediator>& info) {
            std::vector<std::unique_ptr<IContentLoader>> loaders;
            auto held = std::make_unique<HeldLoader>();
            // Set while the pointer still has its concrete type; after the move into the list only
            // the interface is visible, and that has no such field.
            held->pending = &pending;
            loaders.push_back(std::move(held));
            loaders.push_back(std::make_unique<AtlasContentLoader>());
            loaders.push_back(std::make_unique<BuiltInContentLoader>());
            info.Resolve()->SetContentProviders(std::make_unique<CrossPromoContentProviders>(std::move(loaders)));
        });
    }

    // The open loads in the order they were asked for, each as its path and the callback that
    // answers it.
    std::vector<std::pair<std::string, CrossPromoArtCallback>> pending;
};

// The first load stays unanswered until it times out. The source reports the timeout, goes on to
// the second creative and shows that one, because the earlier request for a banner still stands.
TEST_F(CrossPromoLoadingTests, ACreativeThatTakesTooLongIsReportedAndTheNextOneShows) {
    StartCrossPromo();
    // Loading begins with the start, before anyone asks for a banner.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].first, "held://gem");
    QuorlaneAdvertising::DisplayBanner("Gameplay", Recorder());
    // The caller is told NotAvailable at once, but the wish for a banner is remembered.
    EXPECT_EQ(results, std::vector<AdActionResultType>{AdActionResultType::NotAvailable});
    // Stops half a second before the limit, where nothing may be reported; the next pump ends half
    // a second after it.
    pump.PumpSeconds(CrossPromoBannerSource::LoadingTimeoutSeconds - 0.5);
    EXPECT_TRUE(analytics->names.empty());
    pump.PumpSeconds(1.0);
    ASSERT_FALSE(analytics->names.empty());
    EXPECT_EQ(analytics->names.front(), "Timeout");
    EXPECT_EQ(analytics->params.front().CreativeId, "cp-1");
    EXPECT_FLOAT_EQ(analytics->params.front().Timeout, CrossPromoBannerSource::LoadingTimeoutSeconds);
    // The wanted banner shows as soon as the next creative is in.
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown, Strings{"Star Orchard"});
    // The late answer of the first one changes nothing.
    CrossPromoArt art;
    art.Named = engine::ui::SpriteRegistry::Shared().Find("gem");
    // The answer is a success with a real sprite, so only the fact that its load was given up can
    // keep it from being shown.
    pending[0].second(art, true);
    pump.Pump(2);
    EXPECT_EQ(view->shown, Strings{"Star Orchard"});
    // Either nothing is loaded or it is another creative; the late picture must not become the
    // next banner.
    EXPECT_FALSE(source->Loaded() && source->Loaded()->Promotion.CreativeId == "cp-1");
    // The timeout's own values stay with its report.
    for (std::size_t i = 1; i < analytics->params.size(); ++i) {
        SCOPED_TRACE(analytics->names[i]);
        EXPECT_EQ(analytics->params[i].CreativeId, "cp-2");
        EXPECT_EQ(analytics->params[i].ErrorMessage, "");
        EXPECT_EQ(analytics->params[i].Timeout, 0.0f);
    }
}

TEST_F(CrossPromoLoadingTests, AWantedBannerShowsWhenItsFirstCreativeArrives) {
    StartCrossPromo();
    QuorlaneAdvertising::DisplayBanner("Gameplay");
    ASSERT_EQ(pending.size(), 1u);
    CrossPromoArt art;
    art.Named = engine::ui::SpriteRegistry::Shared().Find("gem");
    // Answering the load shows the banner within this very call; no frame is pumped before the
    // checks.
    pending[0].second(art, true);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown, Strings{"Gem Grotto"});
    // The size is tested first, so a short list fails the check instead of being read past its
    // end.
    EXPECT_TRUE(analytics->names.size() >= 2 && analytics->names[1] == "Show");
}

}  // namespace
}  // namespace sdk
