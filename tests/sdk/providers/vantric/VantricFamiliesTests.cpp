// The publisher's provider's event families: progression (the level handed to the library first,
// the screen warnings, game ready, performance figures), purchases, the ad steps it sends and
// skips, the destroy events, the replacement reason and the replacement event.

#include "tests/sdk/providers/vantric/VantricFixture.h"

#include "sdk/providers/vantric/VantricAnalyticsConstants.h"

#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/analytics/PerformanceAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sdk {
namespace {

using Args = std::vector<std::string>;

// Raises events through CommonEvents, PurchaseEvents and the mediation and cross-promotion
// services, then compares what arrives as native logEvent calls: names, order, exact JSON and the
// call just before. The main fixture starts the provider and then empties the record, so a test
// sees its own calls and not those of the start. Parameterized suites run one check over tables of
// screens, ad steps, destroy events and replacement reasons. This stub adds a single frames_count
// of 60, which makes it visible which events are given performance figures.
class FixedPerformance final : public IPerformanceAnalyticsService {
public:
    void StartObservation() override {}
    void AddPerformanceDataToEventProperties(JsonObject& properties) override { properties.Set("frames_count", 60); }
};

// Gives the tests a started provider with an empty record. The lookups below depend on that:
// CallBefore takes the first event of a name, JsonOf the latest.
class VantricFamiliesTest : public testing::VantricFixture {
protected:
    void SetUp() override {
        VantricFixture::SetUp();
        StartWithSettings();
        // Has to come after StartWithSettings, whose own calls would otherwise turn up in the
        // exact event lists.
        Native().Clear();
        // CommonEvents and PurchaseEvents are reached without the fixture and can carry state from
        // test to test, so they are reset on both sides: here against leftovers, in TearDown
        // against leaving some behind.
        CommonEvents::Reset();
        PurchaseEvents::Reset();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the event state goes first, the base fixture last.
        CommonEvents::Reset();
        PurchaseEvents::Reset();
        VantricFixture::TearDown();
    }
    // The native call just before the first event of that name.
    std::string CallBefore(const std::string& eventName) {
        const auto& calls = Native().Calls();
        for (std::size_t i = 1; i < calls.size(); ++i)
            if (calls[i].Method == "logEvent" && calls[i].Arguments[1] == eventName) {
                std::string text = calls[i - 1].Method;
                // Skips argument 0, the instance name, and joins the others with spaces: the
                // arguments 7 and 2 give "setGameLevelNumber 7 2".
                for (std::size_t a = 1; a < calls[i - 1].Arguments.size(); ++a) text += " " + calls[i - 1].Arguments[a];
                return text;
            }
        return "<none>";
    }
    std::string JsonOf(const std::string& eventName) {
        // Serves the failure text alone: it tells a record without a single event from one in
        // which just the wanted event is missing.
        const auto call = Native().Last("logEvent");
        const auto calls = Native().Calls();
        // Runs from the newest call backwards, so the latest of several events with one name is
        // returned.
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->Method == "logEvent" && it->Arguments[1] == eventName) return it->Arguments[2];
        return call ? "<not sent>" : "<nothing sent>";
    }
    IMediationAnalyticsService& Mediation() {
        return *Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>();
    }
};

TEST_F(VantricFamiliesTest, ALevelEventHandsItsLevelToTheLibraryFirst) {
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(7, "world_1_level_7"));
    EXPECT_EQ(CallBefore("game_start_level"), "setGameLevelNumber 7");
    CommonEvents::NotifyStageStart(StageAnalyticsParams(7, "world_1_level_7", 2, 3));
    // A stage event passes on two numbers, 7 and 2; the 3 given as the last parameter stays out of
    // the native call.
    EXPECT_EQ(CallBefore("game_stage_start"), "setGameLevelNumber 7 2");
    CommonEvents::SendScreenShow("shop", 5);
    EXPECT_EQ(CallBefore("screen_show"), "setGameLevelNumber 5");
    // Comparing totals before and after, instead of looking at the preceding call, also catches a
    // level call made after the event.
    const auto before = Native().Calls();
    const auto levels =
        std::count_if(before.begin(), before.end(), [](const auto& c) { return c.Method == "setGameLevelNumber"; });
    CommonEvents::SendScreenShow("menu");
    const auto after = Native().Calls();
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const auto& c) { return c.Method == "setGameLevelNumber"; }),
              levels)
        << "an event without a level leaves the library's level alone";
}

TEST_F(VantricFamiliesTest, EveryLevelCompleteIsSentEvenARepeatedOne) {
    // Two identical completions must give two events, so nothing on the way may drop repeats. The
    // last argument chooses the name: true gives game_complete_level, false gives game_fail_level.
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(3, "l3"), true);
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(3, "l3"), true);
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(2, "l2"), false);
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"game_complete_level", "game_complete_level", "game_fail_level"}));
    EXPECT_EQ(CallBefore("game_fail_level"), "setGameLevelNumber 2");
    // Counts over the full record, so a flush after any of the three events would show.
    const auto methods = Native().Methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "forceSendEvents"), 0) << "level events are not forced";
}

// One screen call: action chooses SendScreenAction over SendScreenShow, and an unset level is what
// can bring on the warning.
struct ScreenCase {
    const char* name;
    bool action;
    const char* screen;
    std::optional<int> level;
    const char* warning;  // empty: none
};

class VantricScreenTest : public VantricFamiliesTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(VantricScreenTest, AGameScreenWithoutALevelIsWarnedAboutAndStillSent) {
    const ScreenCase& c = GetParam();
    log.Clear();
    if (c.action)
        CommonEvents::SendScreenAction(c.screen, "tap", c.level);
    else
        CommonEvents::SendScreenShow(c.screen, c.level);
    EXPECT_TRUE(Sent(c.action ? "screen_action" : "screen_show"));
    // Looks for the part the warnings share, so a case that expects none fails on a warning about
    // any screen, not just its own.
    const bool warned = log.Contains(engine::LogLevel::Warning, "Please pass level argument");
    EXPECT_EQ(warned, *c.warning != '\0');
    if (*c.warning) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
}

// The screens win, game and lose want a level, and menu does not. Names are compared with case, so
// "Win" counts as an ordinary screen, and passing level 4 for win silences the warning.
INSTANTIATE_TEST_SUITE_P(Screens, VantricScreenTest,
                         ::testing::Values(ScreenCase{"show_win", false, "win", std::nullopt,
                                                      "SendScreenShow: Please pass level argument for win screen!"},
                                           ScreenCase{"show_game", false, "game", std::nullopt,
                                                      "SendScreenShow: Please pass level argument for game screen!"},
                                           ScreenCase{"action_lose", true, "lose", std::nullopt,
                                                      "SendScreenAction: Please pass level argument for lose screen!"},
                                           ScreenCase{"show_win_with_level", false, "win", 4, ""},
                                           ScreenCase{"show_menu", false, "menu", std::nullopt, ""},
                                           ScreenCase{"show_Win_other_case", false, "Win", std::nullopt, ""}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(VantricFamiliesTest, GameReadyCarriesTheStartUpTimeAndTheFpsDropThreshold) {
    pump.Pump(30);
    CommonEvents::NotifyGameReady();
    const JsonObject ready = Last("game_ready");
    const JsonValue* time = ready.Find("time_since_startup");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(time->As<float>(), nullptr);
    // The clock runs on between the making of the event and this reading, so the two are compared
    // with a margin of 0.01.
    EXPECT_NEAR(*time->As<float>(), Quorlane::RealtimeSinceStartup(), 0.01);
    ASSERT_NE(ready.Find("fps_drop_threshold"), nullptr);
    // Compared with the current setting rather than a literal, so a new threshold does not break
    // the test.
    EXPECT_EQ(*ready.Find("fps_drop_threshold"),
              JsonValue(PerformanceAnalyticsSettings::Instance().FpsDropThreshold()));
}

TEST_F(VantricFamiliesTest, EveryEventButGameReadyCarriesThePerformanceFigures) {
    // Bound after the provider has started and still used, so the figures' source has to be looked
    // up later than start-up, not fixed there.
    Quorlane::ServiceLocator().Bind<IPerformanceAnalyticsService>().FromInstance(std::make_shared<FixedPerformance>());
    CommonEvents::NotifyGameReady();
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(1, "l1"));
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(1, "l1"), true);
    CommonEvents::NotifyStageFinish(StageAnalyticsParams(1, "l1", 1, 2));
    CommonEvents::SendScreenAction("shop", "buy", 1);
    EXPECT_FALSE(Last("game_ready").Contains("frames_count"));
    // A missing field is turned into an empty JsonValue, so the check fails with the event's name
    // instead of dereferencing null.
    for (const char* name : {"game_start_level", "game_complete_level", "game_stage_finish", "screen_action"})
        EXPECT_EQ(Last(name).Find("frames_count") ? *Last(name).Find("frames_count") : JsonValue(), JsonValue(60))
            << name;
    // Pins the order of the fields: the event's own come first, then the performance figures, then
    // paid_total.
    EXPECT_EQ(JsonOf("game_start_level"), R"({"level_number":1,"level_id":"l1","frames_count":60,"paid_total":0})");
}

TEST_F(VantricFamiliesTest, PurchaseEventsCarryThePerformanceFigures) {
    Quorlane::ServiceLocator().Bind<IPerformanceAnalyticsService>().FromInstance(std::make_shared<FixedPerformance>());
    PurchaseEvents::LogStoreShow("hud");
    // Stops the test here if nothing was sent, because back() on an empty list is undefined.
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(*Events().back().properties.Find("frames_count"), JsonValue(60));
}

// --- ads -----------------------------------------------------------------------------------------

MediationAdActionParams Ad(AdType type) {
    // The error fields are filled in even for steps that do not fail, so an exact JSON comparison
    // shows which events leave them out. Impression parameters and replacement data stay unset;
    // tests that need them add them. The revenue 0.25 is exact in binary and prints without
    // rounding digits.
    MediationAdActionParams p;
    p.AdType = type;
    p.MediationName = "Max";
    p.AdNetworkName = "Net";
    p.AdUnitId = "unit";
    p.CreativeId = "c1";
    p.Placement = "hud";
    p.ShowInSessionCount = 2;
    p.Revenue = 0.25;
    p.ErrorCode = 5;
    p.ErrorMessage = "gone";
    return p;
}

using AdMethod = void (IMediationAdsAnalytics::*)(const MediationAdActionParams&);

// One step for one ad type. The step is held as a pointer to a member function, so a single test
// body can call any interface method with this signature.
struct AdStepCase {
    const char* name;
    AdType type;
    AdMethod method;
    const char* sent;  // empty: nothing
};

class VantricAdStepTest : public VantricFamiliesTest, public ::testing::WithParamInterface<AdStepCase> {};

TEST_P(VantricAdStepTest, SendsOnlyTheStepsTheLibraryDoesNotMeasureItself) {
    const AdStepCase& c = GetParam();
    (Mediation().*c.method)(Ad(c.type));
    // Compares the complete list of names, so a step that sends the right event and a second one
    // fails as well.
    EXPECT_EQ(EventNames(), *c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
}

// Show, closed and clicked are silent for the three ad types, and fully watched is silent for
// interstitials and rewarded ads. Destroy events go out for those two but not for banners. Some
// names differ from the method: for an interstitial SendAdLoaded gives ad_inter_response, and a
// banner impression gives ad_banner_ilrd.
INSTANTIATE_TEST_SUITE_P(
    Steps, VantricAdStepTest,
    ::testing::Values(
        AdStepCase{"banner_requested", AdType::Banner, &IMediationAdsAnalytics::SendAdRequested, "ad_banner_request"},
        AdStepCase{"banner_loaded", AdType::Banner, &IMediationAdsAnalytics::SendAdLoaded, ""},
        AdStepCase{"banner_show", AdType::Banner, &IMediationAdsAnalytics::SendAdShow, ""},
        AdStepCase{"banner_closed", AdType::Banner, &IMediationAdsAnalytics::SendAdClosed, ""},
        AdStepCase{"banner_clicked", AdType::Banner, &IMediationAdsAnalytics::SendAdClicked, ""},
        AdStepCase{"banner_destroy", AdType::Banner, &IMediationAdsAnalytics::SendAdDestroy, ""},
        AdStepCase{"banner_impression", AdType::Banner, &IMediationAdsAnalytics::SendAdImpressionReceived,
                   "ad_banner_ilrd"},
        AdStepCase{"inter_loaded", AdType::Interstitial, &IMediationAdsAnalytics::SendAdLoaded, "ad_inter_response"},
        AdStepCase{"inter_try_show", AdType::Interstitial, &IMediationAdsAnalytics::SendAdTryShow, "ad_inter_try_show"},
        AdStepCase{"inter_show", AdType::Interstitial, &IMediationAdsAnalytics::SendAdShow, ""},
        AdStepCase{"inter_closed", AdType::Interstitial, &IMediationAdsAnalytics::SendAdClosed, ""},
        AdStepCase{"inter_clicked", AdType::Interstitial, &IMediationAdsAnalytics::SendAdClicked, ""},
        AdStepCase{"inter_fully_watched", AdType::Interstitial, &IMediationAdsAnalytics::SendAdFullyWatched, ""},
        AdStepCase{"inter_try_destroy", AdType::Interstitial, &IMediationAdsAnalytics::SendAdTryDestroy,
                   "ad_inter_try_destroy"},
        AdStepCase{"inter_destroy", AdType::Interstitial, &IMediationAdsAnalytics::SendAdDestroy, "ad_inter_destroy"},
        AdStepCase{"inter_destroy_failed", AdType::Interstitial, &IMediationAdsAnalytics::SendAdDestroyFailed,
                   "ad_inter_destroy_error"},
        AdStepCase{"reward_show_failed", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdShowFailed,
                   "ad_reward_show_error"},
        AdStepCase{"reward_show", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdShow, ""},
        AdStepCase{"reward_closed", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdClosed, ""},
        AdStepCase{"reward_clicked", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdClicked, ""},
        AdStepCase{"reward_fully_watched", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdFullyWatched, ""},
        AdStepCase{"reward_try_destroy", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdTryDestroy,
                   "ad_reward_try_destroy"},
        AdStepCase{"reward_destroy", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdDestroy,
                   "ad_reward_destroy"},
        AdStepCase{"reward_destroy_failed", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdDestroyFailed,
                   "ad_reward_destroy_error"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// Holds the exact JSON besides the event name, so a case pins down the fields and their order and
// not just whether something was sent.
struct DestroyCase {
    const char* name;
    AdType type;
    AdMethod method;
    const char* event;
    const char* json;
};

class VantricDestroyTest : public VantricFamiliesTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(VantricDestroyTest, CarriesTheAdsShowNumberUnitCreativeAndRevenueWithoutImpressionData) {
    const DestroyCase& c = GetParam();
    auto ad = Ad(c.type);
    // Added in order to be left out: ilrd_country appears in none of the expected texts below.
    ad.ImpressionParameters = JsonObject{{"ilrd_country", "de"}};
    (Mediation().*c.method)(ad);
    EXPECT_EQ(JsonOf(c.event), c.json);
}

// The try and plain destroy events share one set of fields, and the failed ones add errcode and
// errtext ahead of paid_total. Ad fills in the error fields for every case, so their absence from
// the other four shows that the event decides what it carries. The placement "hud" is set as well
// but is not reported by these events.
INSTANTIATE_TEST_SUITE_P(
    Destroys, VantricDestroyTest,
    ::testing::Values(
        DestroyCase{
            "inter_try_destroy", AdType::Interstitial, &IMediationAdsAnalytics::SendAdTryDestroy,
            "ad_inter_try_destroy",
            R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"paid_total":0})"},
        DestroyCase{
            "inter_destroy", AdType::Interstitial, &IMediationAdsAnalytics::SendAdDestroy, "ad_inter_destroy",
            R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"paid_total":0})"},
        DestroyCase{
            "inter_destroy_failed", AdType::Interstitial, &IMediationAdsAnalytics::SendAdDestroyFailed,
            "ad_inter_destroy_error",
            R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"errcode":5,"errtext":"gone","paid_total":0})"},
        DestroyCase{
            "reward_try_destroy", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdTryDestroy,
            "ad_reward_try_destroy",
            R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"paid_total":0})"},
        DestroyCase{
            "reward_destroy", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdDestroy, "ad_reward_destroy",
            R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"paid_total":0})"},
        DestroyCase{
            "reward_destroy_failed", AdType::RewardedVideo, &IMediationAdsAnalytics::SendAdDestroyFailed,
            "ad_reward_destroy_error",
            R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"errcode":5,"errtext":"gone","paid_total":0})"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(VantricFamiliesTest, EachAdEventCarriesOnlyItsOwnParametersWhateverWasSentBefore) {
    // Each event's map is reused storage: none may keep a key of the one before.
    auto failed = Ad(AdType::RewardedVideo);
    failed.ImpressionParameters = JsonObject{{"ilrd_country", "de"}};
    // The events with impression data and error fields go first, so ilrd_country, errcode or
    // errtext would show up in the try-destroy after them if the storage were not emptied.
    Mediation().SendAdImpressionReceived(failed);
    Mediation().SendAdDestroyFailed(failed);
    Mediation().SendAdTryDestroy(Ad(AdType::RewardedVideo));
    EXPECT_EQ(
        JsonOf("ad_reward_try_destroy"),
        R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"paid_total":0})");
    // The other direction: after the smaller event the failed destroy must have its error fields
    // back, and still lack ilrd_country although its parameters hold it.
    Mediation().SendAdDestroyFailed(failed);
    EXPECT_EQ(
        JsonOf("ad_reward_destroy_error"),
        R"({"med":"Max","ad_network":"Net","num":2,"adUnitId":"unit","creative_id":"c1","revenue":0.25,"errcode":5,"errtext":"gone","paid_total":0})");
}

TEST_F(VantricFamiliesTest, ADestroyWithoutAnAdUnitLeavesTheUnitOut) {
    auto noUnit = Ad(AdType::Interstitial);
    noUnit.AdUnitId.clear();
    // An empty unit removes the adUnitId key altogether instead of sending it with an empty value;
    // the remaining fields keep their order.
    Mediation().SendAdTryDestroy(noUnit);
    EXPECT_EQ(JsonOf("ad_inter_try_destroy"),
              R"({"med":"Max","ad_network":"Net","num":2,"creative_id":"c1","revenue":0.25,"paid_total":0})");
}

TEST_F(VantricFamiliesTest, AnInterstitialStandingInForARewardedAdSaysWhyOnEveryEvent) {
    auto inter = Ad(AdType::Interstitial);
    // The values are, in order, the type asked for, the type shown in its place, the placement,
    // the name of the reason, and the parameters of the replaced and the shown ad. The last two
    // may be null here, since these events need just the reason.
    inter.AdReplacementData =
        AdReplacementData{AdType::RewardedVideo, AdType::Interstitial, "hud", "NoFill", nullptr, nullptr};
    Mediation().SendAdTryShow(inter);
    Mediation().SendAdDestroy(inter);
    EXPECT_EQ(*Last("ad_inter_try_show").Find("replacement_reason"), JsonValue("no_fill"));
    EXPECT_EQ(*Last("ad_inter_destroy").Find("replacement_reason"), JsonValue("no_fill"));

    Mediation().SendAdLoaded(Ad(AdType::Interstitial));
    EXPECT_FALSE(Last("ad_inter_response").Contains("replacement_reason"));
    auto rewarded = Ad(AdType::RewardedVideo);
    // The same replacement data on a rewarded ad, so the ad type alone decides that the field
    // stays out.
    rewarded.AdReplacementData = inter.AdReplacementData;
    Mediation().SendAdTryShow(rewarded);
    EXPECT_FALSE(Last("ad_reward_try_show").Contains("replacement_reason")) << "only the interstitial family says why";
}

// The name of a replacement type, the text reported for it and the error expected in the log.
struct ReasonCase {
    const char* name;
    const char* typeName;
    const char* text;
    const char* error;  // empty: none
};

// Built on the plain SDK fixture, since looking up a reason's text needs no started provider.
class VantricReplacementReason : public testing::SdkFixture, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(VantricReplacementReason, NamesTheReasonAndLogsTheOddOnes) {
    const ReasonCase& c = GetParam();
    // The explicit string_view selects the lookup by name; the overload that takes the enum has
    // its own test below.
    EXPECT_EQ(VantricAnalyticsConstants::GetReplacementReasonStringValue(std::string_view(c.typeName)), c.text);
    // Searches for the words both messages share, so an ordinary reason fails on either of them.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "replacement type"), *c.error != '\0');
    if (*c.error) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    }
}

// NoFill and Revenue are ordinary reasons and log no error, Revenue being reported as higher_ecpm.
// None has a text of its own but is logged as an error all the same. A name that is not known
// becomes Unknown, and the log keeps the name that was passed.
INSTANTIATE_TEST_SUITE_P(Reasons, VantricReplacementReason,
                         ::testing::Values(ReasonCase{"no_fill", "NoFill", "no_fill", ""},
                                           ReasonCase{"revenue", "Revenue", "higher_ecpm", ""},
                                           ReasonCase{"none", "None", "none", "None replacement type"},
                                           ReasonCase{"unknown", "Bogus", "Unknown",
                                                      "Unknown replacement type: Bogus"}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST(VantricReplacementReasonValue, AnUndefinedKindIsUnknownAndLogged) {
    // There is no fixture in this test, so it brings its own capture, which must exist before the
    // call that logs.
    engine::LogCapture log;
    // The cast yields a value outside the defined kinds. It has no name to print, so the log shows
    // the number 7.
    EXPECT_EQ(VantricAnalyticsConstants::GetReplacementReasonStringValue(static_cast<AdReplacementType>(7)), "Unknown");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unknown replacement type: 7"));
}

TEST_F(VantricFamiliesTest, ARewardedAdServedByAnInterstitialIsReportedWithBothRevenues) {
    auto shown = std::make_shared<MediationAdActionParams>(Ad(AdType::Interstitial));
    shown->Revenue = 0.5;
    AdReplacementData noFill{AdType::RewardedVideo, AdType::Interstitial, "chest", "NoFill", nullptr, shown};
    Mediation().SendAdReplaced(noFill);
    // Without the replaced ad's parameters just revenue_inter is sent. The placement is the
    // replacement's "chest", not the "hud" that the shown ad carries, while ad_network does come
    // from the shown ad.
    EXPECT_EQ(
        JsonOf("ad_reward_replaced_with_inter"),
        R"({"ad_network":"Net","placement":"chest","replacement_reason":"no_fill","revenue_inter":0.5,"paid_total":0})");

    auto replaced = std::make_shared<MediationAdActionParams>(Ad(AdType::RewardedVideo));
    replaced->Revenue = 0.125;
    // With both ads given, the revenues are told apart by role: 0.5 from the shown ad becomes
    // revenue_inter, and 0.125 from the replaced one becomes revenue_rewarded.
    AdReplacementData revenue{AdType::RewardedVideo, AdType::Interstitial, "chest", "Revenue", replaced, shown};
    // Without this the first replacement's logEvent would still be in the record, and the method
    // list at the end would hold two.
    Native().Clear();
    Mediation().SendAdReplaced(revenue);
    EXPECT_EQ(
        JsonOf("ad_reward_replaced_with_inter"),
        R"({"ad_network":"Net","placement":"chest","replacement_reason":"higher_ecpm","revenue_inter":0.5,"revenue_rewarded":0.125,"paid_total":0})");
    // One logEvent and nothing else: the replacement event is not forced, and it hands no level to
    // the library.
    EXPECT_EQ(Native().Methods(), std::vector<std::string>{"logEvent"});
}

TEST_F(VantricFamiliesTest, OtherReplacementsAreNotReported) {
    auto shown = std::make_shared<MediationAdActionParams>(Ad(AdType::RewardedVideo));
    // The first is the reverse of the reported replacement, and the second puts a banner in the
    // rewarded ad's place. Both types have to match, not just the one asked for.
    Mediation().SendAdReplaced({AdType::Interstitial, AdType::RewardedVideo, "chest", "NoFill", nullptr, shown});
    Mediation().SendAdReplaced({AdType::RewardedVideo, AdType::Banner, "chest", "NoFill", nullptr, shown});
    EXPECT_TRUE(Events().empty());
}

TEST_F(VantricFamiliesTest, TheMediationStartIsSentOnlyOnceItHasAnOutcome) {
    // The attempt alone leaves no event; the name and version arrive with the success call, as med
    // and ver.
    Mediation().SendMediationInit("Max", "12.1");
    EXPECT_TRUE(Events().empty());
    Mediation().SendMediationInitSuccess("Max", "12.1");
    EXPECT_EQ(JsonOf("med_sdk_init_success"), R"({"med":"Max","ver":"12.1","paid_total":0})");
}

TEST_F(VantricFamiliesTest, CrossPromotionBannersReportOnlyImpressionsErrorsAndTimeouts) {
    auto crossPromo = Quorlane::ServiceLocator().Resolve<ICrossPromoAnalyticsService>();
    CrossPromoAdActionParams p;
    p.AdType = AdType::Banner;
    p.CreativeId = "cp1";
    crossPromo->SendAdShow(p);
    crossPromo->SendAdClosed(p);
    crossPromo->SendAdClicked(p);
    crossPromo->SendAdVisibilityChanged(p);
    EXPECT_TRUE(Events().empty());
    // The record is not cleared after the silent steps, so the exact list below covers the five
    // calls together. The _cp ending keeps this event apart from those of the mediation.
    crossPromo->SendAdPlayError(p);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"ad_banner_show_error_cp"});
}

}  // namespace
}  // namespace sdk
