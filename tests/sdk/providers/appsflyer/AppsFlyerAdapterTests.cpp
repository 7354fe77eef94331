// The event adapters: milestone names and parameters exactly as the attribution service takes
// them, and every impression's revenue in US dollars.

#include "sdk/providers/appsflyer/AppsFlyerEventAdapters.h"

#include "sdk/analytics/AnalyticsManager.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sdk {
namespace {

// Checks what the AppsFlyer adapters send by reading the events and ad revenues collected in
// AppsFlyer::Record(). Most tests start the SDK, build an adapter around Service() and hand it ad
// actions directly. The level test and the installer test go through the resolved analytics
// services instead, so they also cover the wiring. Assets and the reward flag must be set before
// Start, and the flag takes effect only through another SetUp, which writes the analytics settings
// again.
class AppsFlyerAdapters : public testing::AppsFlyerFixture {
protected:
    std::vector<std::string> SentNames() const {
        std::vector<std::string> names;
        for (const auto& e : AppsFlyer::Record().events) names.push_back(e.name);
        return names;
    }
    // The lifetime count passed in is what the milestone rules look at, not how often the adapter
    // was called. A single call with 5 therefore stands for the fifth view.
    static MediationAdActionParams Watched(AdType type, int lifetimeCount) {
        MediationAdActionParams p;
        p.AdType = type;
        p.ShowInLifetimeCount = lifetimeCount;
        return p;
    }
    void WatchAll(IMediationAdsAnalytics& ads, AdType type, int upTo) {
        for (int count = 1; count <= upTo; ++count) ads.SendAdFullyWatched(Watched(type, count));
    }
    // Copies the shipped advertising settings into the test's own assets under the same name. It
    // has to run before Start.
    void ShipAdvertisingSettings() {
        std::ifstream in(testing::ShippedAssetsRoot() + "/sdk/Advertising/AdvertisingSettings.json");
        std::stringstream text;
        text << in.rdbuf();
        WriteAsset("Advertising", "AdvertisingSettings", text.str());
    }
};

TEST_F(AppsFlyerAdapters, TheFifthTenthAndFifteenthInterstitialsAreMilestonesAndTheTwentiethIsNot) {
    Start();
    AppsFlyerMediationAdsAnalytics ads(Service());
    // The default rule notifies at every fifth count up to 15. Of the counts 1 to 20 that leaves
    // 5, 10 and 15, and 20 falls beyond the limit.
    WatchAll(ads, AdType::Interstitial, 20);
    EXPECT_EQ(SentNames(),
              (std::vector<std::string>{"af_ad_interstitial5", "af_ad_interstitial10", "af_ad_interstitial15"}));
    for (const auto& e : AppsFlyer::Record().events) EXPECT_TRUE(e.values.empty()) << e.name;
}

TEST_F(AppsFlyerAdapters, WithTheRewardFlagEveryRewardedViewIsCountedAndTheFifthAndTenthAreMilestones) {
    rewardFlag = true;
    SetUp();  // the analytics settings again, with the flag
    Start();
    AppsFlyerMediationAdsAnalytics ads(Service());
    AppsFlyerNewRewardedAdsAnalytics everyView(Service());
    for (int count = 1; count <= 11; ++count) {
        // The every-view adapter is called first, so at counts 5 and 10 af_ad_reward comes before
        // the milestone. The expected list below is built in the same order: 11 views give 11
        // counted events and 2 milestones, 13 in all.
        everyView.SendAdFullyWatched(Watched(AdType::RewardedVideo, count));
        ads.SendAdFullyWatched(Watched(AdType::RewardedVideo, count));
    }
    std::vector<std::string> expected;
    for (int count = 1; count <= 11; ++count) {
        expected.push_back("af_ad_reward");
        if (count == 5 || count == 10) expected.push_back("af_ad_reward" + std::to_string(count));
    }
    EXPECT_EQ(SentNames(), expected);
    EXPECT_EQ(AppsFlyer::Record().events[0].values, (std::map<std::string, std::string>{{"af_rewarded_count", "1"}}));
    // Count 11 is no milestone, so the last event is the counted one. Its parameter is the count
    // as text.
    EXPECT_EQ(AppsFlyer::Record().events.back().values,
              (std::map<std::string, std::string>{{"af_rewarded_count", "11"}}));
}

TEST_F(AppsFlyerAdapters, WithoutTheRewardFlagRewardedViewsAreSkippedAndSaySo) {
    Start();
    AppsFlyerMediationAdsAnalytics ads(Service());
    AppsFlyerNewRewardedAdsAnalytics everyView(Service());
    // Count 5 would be a milestone with the flag on, so the flag is the only reason that nothing
    // is sent.
    ads.SendAdFullyWatched(Watched(AdType::RewardedVideo, 5));
    everyView.SendAdFullyWatched(Watched(AdType::RewardedVideo, 1));
    everyView.SendAdFullyWatched(Watched(AdType::Interstitial, 5));
    EXPECT_TRUE(SentNames().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AppsFlyerMediationAdsAnalytics: Skipped sending rewarded event"));
}

TEST_F(AppsFlyerAdapters, ACustomizedListRuleReportsExactlyItsCounts) {
    // Only the Android entry of the interstitial settings departs from the formulas: a customized
    // list of 1, 3 and 7. The result shows that this is the entry the test build reads.
    WriteAsset("AppsFlyer", "AppsFlyerAnalyticsOverridesSettings", R"({
        "GameEventSettings": {"Ios": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 20, "Sequence": [], "IsCustomized": false},
                              "Android": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 20, "Sequence": [], "IsCustomized": false},
                              "Web": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 20, "Sequence": [], "IsCustomized": false}},
        "InterstitialEventSettings": {"Ios": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 15, "Sequence": [], "IsCustomized": false},
                              "Android": {"LogicType": "List", "NotifyEveryNEvent": 0, "MaxNotifyLevel": 0, "Sequence": [1, 3, 7], "IsCustomized": true},
                              "Web": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 15, "Sequence": [], "IsCustomized": false}},
        "RewardedEventSettings": {"Ios": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 10, "Sequence": [], "IsCustomized": false},
                              "Android": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 10, "Sequence": [], "IsCustomized": false},
                              "Web": {"LogicType": "Formula", "NotifyEveryNEvent": 5, "MaxNotifyLevel": 10, "Sequence": [], "IsCustomized": false}},
        "NewGameEventSettings": {"Ios": {"LogicType": "Formula", "NotifyEveryNEvent": 1, "MaxNotifyLevel": 2147483647, "Sequence": [], "IsCustomized": false},
                              "Android": {"LogicType": "Formula", "NotifyEveryNEvent": 1, "MaxNotifyLevel": 2147483647, "Sequence": [], "IsCustomized": false},
                              "Web": {"LogicType": "Formula", "NotifyEveryNEvent": 1, "MaxNotifyLevel": 2147483647, "Sequence": [], "IsCustomized": false}},
        "NewRewardedEventSettings": {"Ios": {"LogicType": "Formula", "NotifyEveryNEvent": 1, "MaxNotifyLevel": 2147483647, "Sequence": [], "IsCustomized": false},
                              "Android": {"LogicType": "Formula", "NotifyEveryNEvent": 1, "MaxNotifyLevel": 2147483647, "Sequence": [], "IsCustomized": false},
                              "Web": {"LogicType": "Formula", "NotifyEveryNEvent": 1, "MaxNotifyLevel": 2147483647, "Sequence": [], "IsCustomized": false}}})");
    Start();
    AppsFlyerMediationAdsAnalytics ads(Service());
    WatchAll(ads, AdType::Interstitial, 10);
    // The list replaces the formula: of the counts 1 to 10, neither 5 nor 10 is reported. The
    // count becomes the end of the event name.
    EXPECT_EQ(SentNames(),
              (std::vector<std::string>{"af_ad_interstitial1", "af_ad_interstitial3", "af_ad_interstitial7"}));
}

TEST_F(AppsFlyerAdapters, TheDefaultRulesMatchTheTable) {
    // No Start is needed, as the settings are read directly and no override asset has been
    // written.
    const auto& s = AppsFlyerAnalyticsOverridesSettings::Instance();
    EXPECT_EQ(s.CurrentGameEventSettings().Sequence, (std::vector<int>{5, 10, 15, 20}));
    EXPECT_EQ(s.CurrentInterstitialEventSettings().Sequence, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(s.CurrentRewardedEventSettings().Sequence, (std::vector<int>{5, 10}));
    EXPECT_EQ(s.CurrentNewGameEventSettings().MaxNotifyLevel, 2147483647);
    // The limit is the largest int, but the sequence written out stops at 20 entries.
    EXPECT_EQ(s.CurrentNewGameEventSettings().Sequence.size(), 20u);
    // 123456 lies far past those 20 entries, so a count need not be in the written-out sequence to
    // be notified.
    EXPECT_TRUE(s.CurrentNewRewardedEventSettings().IsShouldNotify(123456));
}

TEST_F(AppsFlyerAdapters, AnUnsupportedAdTypeIsLoggedAndSendsNothing) {
    Start();
    AppsFlyerMediationAdsAnalytics ads(Service());
    // An interstitial with count 5 would be a milestone, so it is the ad type that stops this one.
    ads.SendAdFullyWatched(Watched(AdType::Banner, 5));
    EXPECT_TRUE(SentNames().empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "AppsFlyerMediationAdsAnalytics: Not supported AdType (Banner)"));
}

struct Revenue {
    std::string mediation;
    MediationNetwork network;
    // Whether the mediation name is expected to be logged as not supported.
    bool error;
};

class AppsFlyerAdRevenue : public AppsFlyerAdapters, public ::testing::WithParamInterface<Revenue> {};

TEST_P(AppsFlyerAdRevenue, IsSentInUsDollarsWithTheMappedMediation) {
    Start();
    AppsFlyerMediationAdsAnalytics ads(Service());
    MediationAdActionParams p;
    p.AdType = AdType::Interstitial;
    p.MediationName = GetParam().mediation;
    p.AdNetworkName = "NetX";
    p.Revenue = 0.0125;
    ads.SendAdImpressionReceived(p);
    // The revenue is sent even when the mediation name is not recognized. It then goes out as
    // Custom.
    ASSERT_EQ(AppsFlyer::Record().adRevenues.size(), 1u);
    const auto& sent = AppsFlyer::Record().adRevenues[0];
    EXPECT_EQ(sent.monetizationNetwork, "NetX");
    EXPECT_EQ(sent.mediationNetwork, GetParam().network);
    EXPECT_EQ(sent.currency, "USD");
    EXPECT_DOUBLE_EQ(sent.revenue, 0.0125);
    // Compares two booleans, so the case fails both when an expected error is missing and when an
    // unexpected one appears. Editor and Desktop both map to Custom, and only this line tells them
    // apart.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Not supported mediation: " + GetParam().mediation + "."),
              GetParam().error);
    EXPECT_TRUE(log.Contains("AppsFlyer: Revenue: Format: Interstitial, Mediation: " + GetParam().mediation +
                             ", AdNetwork: NetX, Revenue: 0.0125"));
}

INSTANTIATE_TEST_SUITE_P(Mediations, AppsFlyerAdRevenue,
                         ::testing::Values(Revenue{"AppLovin", MediationNetwork::ApplovinMax, false},
                                           Revenue{"Editor", MediationNetwork::Custom, false},
                                           Revenue{"Desktop", MediationNetwork::Custom, true}),
                         [](const auto& info) { return engine::testing::CaseNameFromText(info.param.mediation); });

TEST_F(AppsFlyerAdapters, LevelMilestonesWaitForANewLevelWhileEveryLevelIsStillCounted) {
    Start();
    auto games = Quorlane::ServiceLocator().Resolve<IGameEventsAnalyticsService>();
    ASSERT_NE(games, nullptr);
    for (int level = 1; level <= 11; ++level) games->NotifyLevelCompleted(level, "", true, nullptr, nullptr);
    games->NotifyLevelCompleted(12, "", false, nullptr, nullptr);  // a failure reports nothing
    // Level 10 again: not above the last notified level, so no milestone, but still counted.
    games->NotifyLevelCompleted(10, "", true, nullptr, nullptr);

    std::vector<std::string> expected;
    // At levels 5 and 10 the milestone comes before the counted event. The 11 levels give 13
    // events, and the repeated level 10 adds one more, counted but without a milestone.
    for (int level = 1; level <= 11; ++level) {
        if (level == 5 || level == 10) expected.push_back("af_level_achieved" + std::to_string(level));
        expected.push_back("af_level_achieved");
    }
    expected.push_back("af_level_achieved");
    ASSERT_EQ(SentNames(), expected);
    const auto& last = AppsFlyer::Record().events.back();
    EXPECT_EQ(last.values.at("af_level"), "10");
    EXPECT_EQ(last.values.at("level_number"), "10");
    // Levels 1 to 4 send one event each and fill the indexes 0 to 3, so the milestone of level 5
    // is at index 4.
    const auto& milestone = AppsFlyer::Record().events[4];
    EXPECT_EQ(milestone.name, "af_level_achieved5");
    // The milestone carries its level in the name only. The af_level parameter belongs to the
    // counted event.
    EXPECT_EQ(milestone.values.count("af_level"), 0u);
}

TEST_F(AppsFlyerAdapters, TheInstallerRegistersTheAdFamiliesForTheirAdTypes) {
    rewardFlag = true;
    SetUp();
    ShipAdvertisingSettings();
    Start();
    auto mediation = Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>();
    ASSERT_NE(mediation, nullptr);
    mediation->SendAdFullyWatched(Watched(AdType::Interstitial, 5));
    mediation->SendAdFullyWatched(Watched(AdType::RewardedVideo, 10));
    // The tenth rewarded view gives two events from one call, here with the milestone first. In
    // the test that builds both adapters by hand the order is reversed, because there the test
    // itself calls the every-view adapter first.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"af_ad_interstitial5", "af_ad_reward10", "af_ad_reward"}));
    MediationAdActionParams banner;
    banner.AdType = AdType::Banner;
    banner.MediationName = "Editor";
    mediation->SendAdImpressionReceived(banner);
    // Fully watched banners are not supported, but a banner's impression still reaches the revenue
    // report, and just once.
    EXPECT_EQ(AppsFlyer::Record().adRevenues.size(), 1u);
}

}  // namespace
}  // namespace sdk
