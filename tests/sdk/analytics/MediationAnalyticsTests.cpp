// Ad, mediation-start and cross-promotion reports: routing by ad type and the event vocabulary of
// every report for every ad type.

#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/MediationAnalytics.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

using testing::InstallRecordingProvider;
using testing::RecordingAnalyticsService;

// One enumerator stands for each Send call of the mediation service that Deliver can make. The
// values run from 0 without gaps, which ReportName relies on when it uses them as array indices.
enum class Report {
    Requested,
    Loaded,
    LoadFailed,
    TryShow,
    Show,
    ShowFailed,
    FullyWatched,
    Closed,
    Clicked,
    ImpressionReceived,
    TryDestroy,
    Destroy,
    DestroyFailed
};

// The enumerator's value picks the name by position, so the array must keep the order and length
// of Report. An enumerator inserted in the middle shifts the later names by one, and one added at
// the end without a name would read past the array. DestroyFailed has the value 12 and takes the
// thirteenth entry.
const char* ReportName(Report r) {
    constexpr const char* names[] = {"Requested",  "Loaded",       "LoadFailed",   "TryShow", "Show",
                                     "ShowFailed", "FullyWatched", "Closed",       "Clicked", "ImpressionReceived",
                                     "TryDestroy", "Destroy",      "DestroyFailed"};
    return names[static_cast<int>(r)];
}

// Turns a Report value into the matching call, so that one parameterized test can cover the whole
// interface. There is no default branch: a value without its own case would fall out of the switch
// and send nothing, which a row expecting no event would accept. A new Report therefore needs a
// case here as well as rows in the table.
void Deliver(IMediationAnalyticsService& s, Report r, const MediationAdActionParams& p) {
    switch (r) {
        case Report::Requested:
            return s.SendAdRequested(p);
        case Report::Loaded:
            return s.SendAdLoaded(p);
        case Report::LoadFailed:
            return s.SendAdLoadFailed(p);
        case Report::TryShow:
            return s.SendAdTryShow(p);
        case Report::Show:
            return s.SendAdShow(p);
        case Report::ShowFailed:
            return s.SendAdShowFailed(p);
        case Report::FullyWatched:
            return s.SendAdFullyWatched(p);
        case Report::Closed:
            return s.SendAdClosed(p);
        case Report::Clicked:
            return s.SendAdClicked(p);
        case Report::ImpressionReceived:
            return s.SendAdImpressionReceived(p);
        case Report::TryDestroy:
            return s.SendAdTryDestroy(p);
        case Report::Destroy:
            return s.SendAdDestroy(p);
        case Report::DestroyFailed:
            return s.SendAdDestroyFailed(p);
    }
}

// One row of the table: sending this report for this ad type must give exactly this event with
// exactly these property names. Rows that expect silence leave everything after the report empty.
struct AdCase {
    AdType type;
    Report report;
    std::string event;  // empty: nothing is sent
    // Compared as a sequence, so the names must stand in the order in which the sent properties
    // are iterated.
    std::vector<std::string> keys;
    // Left empty, it means the value is not checked. Only the banner's Show and Closed rows fill
    // it, because both send the same event with the same keys and differ in this value alone.
    std::string visible;  // the banner's "visible" value
};

// googletest finds this operator through the argument's namespace and prints the type and the
// report when a case fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const AdCase& c) {
    return out << engine::EnumName(c.type) << " " << ReportName(c.report);
}

// Puts one family of each ad type on the resolved service, all writing to the same provider.
// Whatever any of them sends ends up in provider->sent in the order of sending, so a report routed
// to the wrong family shows up as a wrong or an extra event name.
class MediationTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        AnalyticsModuleConfiguration::Configure();
        // The order matters: the module is configured, its installers run, and only then is the
        // mediation service resolved. The families come last because they need both the service
        // and the provider.
        Quorlane::ServiceLocator().ProcessInstallers();
        // Not a Minimal provider: no "paid_total" among the parameters.
        provider = InstallRecordingProvider("AppsFlyer");
        service = Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>();
        service->AddAnalyticsAds(std::make_shared<testing::RecordingInterstitialAnalytics>(provider),
                                 AdType::Interstitial);
        service->AddAnalyticsAds(std::make_shared<testing::RecordingRewardedAnalytics>(provider),
                                 AdType::RewardedVideo);
        service->AddAnalyticsAds(std::make_shared<testing::RecordingBannerAnalytics>(provider), AdType::Banner);
    }
    // Gives every ad type the same values, so differences between the rows come from the type and
    // the report and not from the input. The numbers and strings are filled in even where a report
    // does not use them: an interstitial request, for example, must leave out the error code and
    // the placement although both are set.
    static MediationAdActionParams Params(AdType type) {
        MediationAdActionParams p;
        p.AdType = type;
        p.MediationName = "AppLovin";
        p.AdNetworkName = "Network";
        p.Placement = "double_coins";
        p.CreativeId = "cr1";
        p.AdUnitId = "unit";
        p.RetryCount = 2;
        p.ShowInSessionCount = 5;
        p.ErrorCode = 3;
        p.ErrorMessage = "no fill";
        p.Revenue = 0.01;
        // This key is passed through to the impression event, which is why "country" heads
        // ImpressionKeys.
        p.ImpressionParameters = JsonObject{{"country", "DE"}};
        return p;
    }
    // Shared by the three families from SetUp and by those a test adds itself.
    std::shared_ptr<RecordingAnalyticsService> provider;
    std::shared_ptr<IMediationAnalyticsService> service;
};

// Joins the fixture with the table row, so every row runs against a freshly set up service and
// provider.
class AdReportTest : public MediationTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdReportTest, SendsItsEventWithItsParameters) {
    const AdCase& c = GetParam();
    Deliver(*service, c.report, Params(c.type));
    if (c.event.empty()) {
        // The streamed text is evaluated only when the expectation fails, that is when at least
        // one event was sent. That is why front() is not reached on an empty list.
        EXPECT_TRUE(provider->sent.empty()) << provider->Names().front();
        return;
    }
    // Comparing the whole list also rules out a second event, such as one from another type's
    // family. It has to be an ASSERT, since the lines below read sent[0].
    ASSERT_EQ(provider->Names(), (std::vector<std::string>{c.event}));
    std::vector<std::string> keys;
    for (const auto& [key, value] : provider->sent[0].properties) keys.push_back(key);
    EXPECT_EQ(keys, c.keys);
    if (!c.visible.empty()) {
        EXPECT_EQ(*provider->sent[0].properties.Find("visible"), JsonValue(c.visible));
    }
}

using K = std::vector<std::string>;
// The requested, loaded and failed lists identify the ad by adUnitId and retry. Interstitial and
// rewarded rows share these lists, while the banner has shorter ones of its own for Requested and
// Loaded.
const K RequestKeys{"med", "adUnitId", "num", "retry"};
const K LoadedKeys{"med", "ad_network", "adUnitId", "num", "retry", "revenue", "creative_id"};
const K FailedKeys{"med", "adUnitId", "num", "retry", "errcode", "errtext"};
// ShowKeys followed by the two music volume keys, which no other report carries. From here on the
// placement takes the place of adUnitId and retry.
const K TryShowKeys{"med", "ad_network", "num", "placement", "creative_id", "volume_music_value", "volume_music_muted"};
const K ShowKeys{"med", "ad_network", "num", "placement", "creative_id"};
// The two error keys stand before creative_id, not at the end, so this list is not ShowKeys with a
// tail.
const K ShowFailedKeys{"med", "ad_network", "num", "placement", "errcode", "errtext", "creative_id"};
// The network's own parameters come first and the fixed ones follow. Revenue is set in Params but
// is not among the expected keys.
const K ImpressionKeys{"country", "med", "num", "creative_id"};
const K VisibleKeys{"visible", "placement"};

// Thirteen reports for each of three ad types make 39 rows, and silent combinations are listed
// too, so that an event that starts being sent is noticed. Interstitial and rewarded rows differ
// only in the event prefix and in FullyWatched, which only rewarded reports. The banner folds Show
// and Closed into "ad_banner_visible" with "on" and "off", and stays silent for TryShow and
// ShowFailed. The three destroy reports send nothing for any type. Each pair of type and report
// occurs once, which keeps the generated test names unique as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Reports, AdReportTest,
    ::testing::Values(AdCase{AdType::Interstitial, Report::Requested, "ad_inter_request", RequestKeys, ""},
                      AdCase{AdType::Interstitial, Report::Loaded, "ad_inter_response", LoadedKeys, ""},
                      AdCase{AdType::Interstitial, Report::LoadFailed, "ad_inter_response_error", FailedKeys, ""},
                      AdCase{AdType::Interstitial, Report::TryShow, "ad_inter_try_show", TryShowKeys, ""},
                      AdCase{AdType::Interstitial, Report::Show, "ad_inter_show", ShowKeys, ""},
                      AdCase{AdType::Interstitial, Report::ShowFailed, "ad_inter_show_error", ShowFailedKeys, ""},
                      AdCase{AdType::Interstitial, Report::FullyWatched, "", {}, ""},
                      AdCase{AdType::Interstitial, Report::Closed, "ad_inter_close", ShowKeys, ""},
                      AdCase{AdType::Interstitial, Report::Clicked, "ad_inter_click", ShowKeys, ""},
                      AdCase{AdType::Interstitial, Report::ImpressionReceived, "ad_inter_ilrd", ImpressionKeys, ""},
                      AdCase{AdType::Interstitial, Report::TryDestroy, "", {}, ""},
                      AdCase{AdType::Interstitial, Report::Destroy, "", {}, ""},
                      AdCase{AdType::Interstitial, Report::DestroyFailed, "", {}, ""},
                      AdCase{AdType::RewardedVideo, Report::Requested, "ad_reward_request", RequestKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::Loaded, "ad_reward_response", LoadedKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::LoadFailed, "ad_reward_response_error", FailedKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::TryShow, "ad_reward_try_show", TryShowKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::Show, "ad_reward_show", ShowKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::ShowFailed, "ad_reward_show_error", ShowFailedKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::FullyWatched, "ad_reward_full", ShowKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::Closed, "ad_reward_close", ShowKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::Clicked, "ad_reward_click", ShowKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::ImpressionReceived, "ad_reward_ilrd", ImpressionKeys, ""},
                      AdCase{AdType::RewardedVideo, Report::TryDestroy, "", {}, ""},
                      AdCase{AdType::RewardedVideo, Report::Destroy, "", {}, ""},
                      AdCase{AdType::RewardedVideo, Report::DestroyFailed, "", {}, ""},
                      AdCase{AdType::Banner, Report::Requested, "ad_banner_request", K{"med"}, ""},
                      AdCase{AdType::Banner, Report::Loaded, "ad_banner_response",
                             K{"med", "ad_network", "num", "retry", "creative_id"}, ""},
                      AdCase{AdType::Banner, Report::LoadFailed, "ad_banner_response_error", FailedKeys, ""},
                      AdCase{AdType::Banner, Report::TryShow, "", {}, ""},
                      AdCase{AdType::Banner, Report::Show, "ad_banner_visible", VisibleKeys, "on"},
                      AdCase{AdType::Banner, Report::ShowFailed, "", {}, ""},
                      AdCase{AdType::Banner, Report::FullyWatched, "", {}, ""},
                      AdCase{AdType::Banner, Report::Closed, "ad_banner_visible", VisibleKeys, "off"},
                      AdCase{AdType::Banner, Report::Clicked, "ad_banner_click", ShowKeys, ""},
                      AdCase{AdType::Banner, Report::ImpressionReceived, "ad_banner_ilrd", ImpressionKeys, ""},
                      AdCase{AdType::Banner, Report::TryDestroy, "", {}, ""},
                      AdCase{AdType::Banner, Report::Destroy, "", {}, ""},
                      AdCase{AdType::Banner, Report::DestroyFailed, "", {}, ""}),
    [](const auto& info) { return engine::testing::CaseName(info.param); });

// Builds its own service because the one from the fixture already has a family for each type used
// here. The log line must appear even though no family receives the report.
TEST_F(MediationTest, ATypeWithNoFamiliesGetsOnlyTheInfoLine) {
    auto lone = std::make_shared<MediationAnalyticsService>();
    lone->SendAdShow(Params(AdType::RewardedVideo));
    EXPECT_TRUE(provider->sent.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "MediationAnalyticsService: SendAdShow: Mediation: AppLovin, AdType: RewardedVideo"));
}

// A family reports under its own event names, whatever type it was registered for: the rewarded
// family added for Interstitial answers an interstitial click with "ad_reward_click". It comes
// second because SetUp registered the interstitial family first. Had the repeated add been kept,
// the list would hold "ad_reward_click" twice.
TEST_F(MediationTest, AFamilyIsAddedOnceAndNoneIsIgnored) {
    auto family = std::make_shared<testing::RecordingRewardedAnalytics>(provider);
    service->AddAnalyticsAds(nullptr, AdType::RewardedVideo);
    service->AddAnalyticsAds(family, AdType::Interstitial);
    service->AddAnalyticsAds(family, AdType::Interstitial);
    service->SendAdClicked(Params(AdType::Interstitial));
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"ad_inter_click", "ad_reward_click"}));
}

// Counts the calls it receives, which shows how many copies of it the service holds.
class RecordingReplace final : public IAdReplaceAnalytics {
public:
    void SendAdReplaced(const AdReplacementData&) override { ++calls; }
    int calls = 0;
};

TEST_F(MediationTest, TheSameReplaceObjectTwiceLogsOnceAndKeepsOneCopy) {
    auto replace = std::make_shared<RecordingReplace>();
    service->AddAdReplaceAnalytics(replace);
    service->AddAdReplaceAnalytics(replace);
    int errors = 0;
    // The lines are counted by hand because the check is for exactly one error: the first add must
    // log none and the second must log one.
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find("already present") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    // The first type is the ad being replaced and the second the one shown instead, as the arrow
    // in the expected log line has it. The last string appears there in brackets.
    service->SendAdReplaced({AdType::RewardedVideo, AdType::Interstitial, "p", "Swap"});
    EXPECT_EQ(replace->calls, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "MediationAnalyticsService: SendAdReplaced: RewardedVideo -> "
                             "Interstitial (Swap)"));
}

// The ad type is written into the event name and not into the properties: Banner gives
// "custom_ad_banner_request", and None falls back to "unknown".
TEST_F(MediationTest, CustomAdapterEventsNameTheirAdType) {
    service->AddMediationInitializationAnalytics(std::make_shared<testing::RecordingMediationInitAnalytics>(provider));
    service->SendCustomAdapterAdRequestStart({"AppLovin", "Vantric", AdType::Banner, "u", 0.0, 0, ""});
    // The values are positional: mediation, adapter, ad type, ad unit, time, error code and error
    // text. The expected properties below show which key each one reaches.
    service->SendCustomAdapterAdRequestFail({"AppLovin", "Vantric", AdType::None, "u", 1.5, 7, "bad"});
    service->SendMediationInitSuccess("AppLovin", "12.1");
    // Stops the test unless all three events arrived, since sent[1] and sent[2] are read next.
    ASSERT_EQ(provider->Names(),
              (std::vector<std::string>{"custom_ad_banner_request", "custom_ad_unknown_response_error",
                                        "med_sdk_init_success"}));
    EXPECT_EQ(provider->sent[1].properties, (JsonObject{{"med", "AppLovin"},
                                                        {"adapter", "Vantric"},
                                                        {"adUnitId", "u"},
                                                        {"time", 1.5},
                                                        {"errcode", 7},
                                                        {"errtext", "bad"}}));
    EXPECT_EQ(provider->sent[2].properties, (JsonObject{{"med", "AppLovin"}, {"ver", "12.1"}}));
}

// Counts the clicks handed on by the cross-promotion service.
class RecordingClicks final : public ICrossPromoClickProcessor {
public:
    void OnClick(const CrossPromoAdActionParams&) override { ++clicks; }
    int clicks = 0;
};

TEST_F(MediationTest, CrossPromoBannerCountsShowsAndPassesClicksOn) {
    auto clicks = std::make_shared<RecordingClicks>();
    // Bound before the cross-promotion service is resolved, so the processor is in place whether
    // the service looks it up when it is created or only at a click.
    Quorlane::ServiceLocator().Bind<ICrossPromoClickProcessor>().FromInstance(clicks);
    auto crossPromo = Quorlane::ServiceLocator().Resolve<ICrossPromoAnalyticsService>();
    ASSERT_NE(crossPromo, nullptr);
    crossPromo->AddCrossPromoAdsAnalytics(std::make_shared<testing::RecordingCrossPromoBannerAnalytics>(provider),
                                          AdType::Banner);
    CrossPromoAdActionParams p;
    p.CreativeId = "c7";
    p.SourceType = "video";
    p.Placement = "hud";
    // Nothing in p sets a show count; the service side numbers the shows. The first gets 1 and the
    // second 2, which is what sent[1] is checked for.
    crossPromo->SendAdShow(p);
    crossPromo->SendAdShow(p);
    crossPromo->SendAdClicked(p);
    // Set only now, so the shows and the click before it go out without an error text.
    p.ErrorMessage = "broken";
    crossPromo->SendAdPlayError(p);
    // The click reaches both the processor and the analytics family, while the two shows and the
    // play error leave the processor's count alone. In the list below the click event is the only
    // one without the "_cp" ending.
    EXPECT_EQ(clicks->clicks, 1);
    ASSERT_EQ(provider->Names(), (std::vector<std::string>{"ad_banner_show_cp", "ad_banner_show_cp", "ad_banner_click",
                                                           "ad_banner_show_error_cp"}));
    EXPECT_EQ(*provider->sent[1].properties.Find("num"), JsonValue(2));
    EXPECT_EQ(*provider->sent[3].properties.Find("error"), JsonValue("broken"));
}

}  // namespace
}  // namespace sdk
