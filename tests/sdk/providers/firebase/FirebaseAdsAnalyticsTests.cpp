// The Firebase provider's own families: watched-ad milestones, impression revenue with the
// network filter, and level milestones, all through the installed provider to the client.

#include "sdk/providers/firebase/FirebaseAdsAnalytics.h"

#include "tests/sdk/providers/firebase/FirebaseFixture.h"
#include "tests/support/CaseName.h"

namespace sdk {
namespace {

// The helpers report through the mediation analytics service that the locator resolves, not to the
// Firebase family directly. A test therefore calls Start first and then sees what the installed
// provider makes of the report.
class FirebaseAdsTest : public testing::FirebaseFixture {
protected:
    void Watched(AdType type, int lifetimeCount) {
        MediationAdActionParams p;
        p.AdType = type;
        p.MediationName = "Desktop";
        // The lifetime count is what decides whether a watched ad is a milestone.
        p.ShowInLifetimeCount = lifetimeCount;
        Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>()->SendAdFullyWatched(p);
    }
    void Impression(const std::string& network, AdType type = AdType::Interstitial) {
        MediationAdActionParams p;
        p.AdType = type;
        p.MediationName = "Desktop";
        p.AdNetworkName = network;
        // The type name and format stay the same whatever type is passed, so a banner impression
        // also carries "Interstitial" and "INTER".
        p.AdTypeName = "Interstitial";
        p.AdFormatName = "INTER";
        p.Placement = "level_end";
        p.Revenue = 0.0125;
        Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>()->SendAdImpressionReceived(p);
    }
    // Has to run before Start, like the other settings a test writes. The networks argument is
    // JSON array text that is pasted in as it stands. Only the Android switch varies, while the
    // iOS one stays off.
    void WriteRevenueFilter(bool enabled, const std::string& networks = R"(["AdMob", "Google Ad Manager"])") {
        WriteAsset("Firebase", "FirebaseRevenueFilterSettings",
                   std::string(R"({"_revenueFilterEnabledAndroid": )") + (enabled ? "true" : "false") +
                       R"(, "_revenueFilterEnabledIos": false, "_networksToFilter": )" + networks + "}");
    }
};

struct MilestoneCase {
    AdType type;
    int count;
    std::string expected;  // empty: nothing sent
};

class WatchedMilestones : public FirebaseAdsTest, public ::testing::WithParamInterface<MilestoneCase> {};

// No settings are written beforehand, so this is the rhythm that applies without configuration.
TEST_P(WatchedMilestones, FollowTheDefaultRhythm) {
    Start();
    Watched(GetParam().type, GetParam().count);
    if (GetParam().expected.empty())
        EXPECT_TRUE(EventNames().empty());
    else
        EXPECT_EQ(EventNames(), (std::vector<std::string>{GetParam().expected}));
}

// Interstitials have milestones at 5, 10 and 15, rewarded ads at 5 and 10 only. The interstitial
// count of 20 shows that the rhythm is a fixed set and not every fifth ad.
INSTANTIATE_TEST_SUITE_P(
    Counts, WatchedMilestones,
    ::testing::Values(MilestoneCase{AdType::Interstitial, 5, "af_ad_interstitial5"},
                      MilestoneCase{AdType::Interstitial, 10, "af_ad_interstitial10"},
                      MilestoneCase{AdType::Interstitial, 15, "af_ad_interstitial15"},
                      MilestoneCase{AdType::Interstitial, 7, ""}, MilestoneCase{AdType::Interstitial, 20, ""},
                      MilestoneCase{AdType::RewardedVideo, 5, "af_ad_reward5"},
                      MilestoneCase{AdType::RewardedVideo, 10, "af_ad_reward10"},
                      MilestoneCase{AdType::RewardedVideo, 15, ""}, MilestoneCase{AdType::RewardedVideo, 4, ""}),
    [](const auto& info) { return engine::testing::CaseName(engine::EnumName(info.param.type), info.param.count); });

TEST_F(FirebaseAdsTest, AMilestoneEventCarriesNoProperties) {
    Start();
    Watched(AdType::Interstitial, 5);
    const auto* sent = FindEvent("af_ad_interstitial5");
    // The search result is a pointer that is null when no such event was sent, so this stops the
    // test before it is dereferenced.
    ASSERT_NE(sent, nullptr);
    EXPECT_TRUE(sent->Parameters.empty());
}

TEST_F(FirebaseAdsTest, WithTheRewardSwitchOffARewardedMilestoneIsSkippedWithALine) {
    // Only the Android value is off. The milestone is skipped all the same, which shows that this
    // is the switch the test run goes by.
    WriteAsset(
        "Analytics", "AnalyticsSettings",
        R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": true, "Android": false, "Web": true}})");
    Start();
    Watched(AdType::RewardedVideo, 5);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "FirebaseMediationAdsAnalytics: Skipped sending rewarded event"));
    // Cleared so that the check below sees only what the second report logs.
    log.Clear();
    // 15 is a milestone for interstitials but not for rewarded ads. Since no line appears, the
    // count must be judged before the switch is.
    Watched(AdType::RewardedVideo, 15);
    EXPECT_FALSE(log.Contains("Skipped sending rewarded event")) << "not a milestone: not even the line";
}

TEST_F(FirebaseAdsTest, AWatchedBannerIsNotSupported) {
    Start();
    // The count of 5 would be a milestone for the other two types, so only the ad type can be the
    // reason that nothing is sent.
    Watched(AdType::Banner, 5);
    EXPECT_TRUE(EventNames().empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "FirebaseMediationAdsAnalytics: Not supported AdType (Banner)"));
}

TEST_F(FirebaseAdsTest, AnImpressionSendsBothRevenueEventsWithTheSameParameters) {
    Start();
    Impression("Unity Ads", AdType::Banner);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"custom_ad_impression", "ad_impression"}));
    // The unit name comes from the report's type name, so it reads "Interstitial" even for this
    // banner. The helper sets no currency; the provider adds "USD" itself. The comparison also
    // fixes the order of the parameters.
    const std::vector<FirebaseParameter> expected{{"ad_platform", std::string("Desktop")},
                                                  {"ad_source", std::string("Unity Ads")},
                                                  {"ad_unit_name", std::string("Interstitial")},
                                                  {"ad_format", std::string("INTER")},
                                                  {"placement", std::string("level_end")},
                                                  {"currency", std::string("USD")},
                                                  {"value", 0.0125}};
    EXPECT_EQ(FindEvent("custom_ad_impression")->Parameters, expected);
    EXPECT_EQ(FindEvent("ad_impression")->Parameters, expected);
}

struct FilterCase {
    const char* network;
    bool filterEnabled;
    // Tells whether the second event is expected; custom_ad_impression is sent in every case,
    // filtered or not.
    bool adImpression;
};

class RevenueFilter : public FirebaseAdsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RevenueFilter, LeavesListedNetworksOutOfAdImpression) {
    // Written before Start, so the provider is installed with the filter already in place.
    WriteRevenueFilter(GetParam().filterEnabled);
    Start();
    Impression(GetParam().network);
    std::vector<std::string> expected{"custom_ad_impression"};
    if (GetParam().adImpression) expected.push_back("ad_impression");
    EXPECT_EQ(EventNames(), expected);
}

// The listed networks are "AdMob" and "Google Ad Manager". "admob_bidding" and "GOOGLE AD MANAGER"
// are filtered too, so case is ignored and a name that merely contains a listed one counts as a
// match. With the filter off, the same networks send both events.
INSTANTIATE_TEST_SUITE_P(Networks, RevenueFilter,
                         ::testing::Values(FilterCase{"AdMob", true, false}, FilterCase{"admob_bidding", true, false},
                                           FilterCase{"GOOGLE AD MANAGER", true, false},
                                           FilterCase{"Unity Ads", true, true}, FilterCase{"", true, true},
                                           FilterCase{"AdMob", false, true},
                                           FilterCase{"Google Ad Manager", false, true}),
                         [](const auto& info) {
                             // The filter state is part of the name because "AdMob" occurs with
                             // the filter on and off, and test names within a suite have to be
                             // unique.
                             return engine::testing::CaseName(info.param.network,
                                                              info.param.filterEnabled ? "filtered" : "unfiltered");
                         });

TEST_F(FirebaseAdsTest, TheIgnoreListTakesEachNetworkOnce) {
    WriteRevenueFilter(true, R"(["Meta", "AdMob", "Meta"])");
    Start();
    FirebaseMediationAdsAnalytics ads(Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>(), service);
    // The repeated "Meta" is dropped and the order of first appearance is kept, so three entries
    // become two.
    EXPECT_EQ(ads.NetworksToIgnore(), (std::vector<std::string>{"Meta", "AdMob"}));
}

TEST_F(FirebaseAdsTest, TheInstallerRegistersOneFamilyForBannersInterstitialsAndRewardedAds) {
    Start();
    for (const AdType type : {AdType::Banner, AdType::Interstitial, AdType::RewardedVideo}) Impression("Net", type);
    // Three impressions at two events each make six. A family registered twice for a type would
    // give more, and a type left out would give fewer.
    EXPECT_EQ(EventNames().size(), 6u);
    EXPECT_NE(Quorlane::ServiceLocator().Resolve<FirebaseGameEventsAnalytics>(), nullptr);
}

struct LevelCase {
    int level;
    // Whether the level was won. The lost level 10 still has an event, so the outcome does not
    // decide if a milestone is sent.
    bool completed;
    std::string expected;
};

class LevelMilestones : public FirebaseAdsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelMilestones, AreNamedByTheLevel) {
    Start();
    // Level milestones start from the common level event and not from the mediation service that
    // the ad tests use.
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(GetParam().level, "isl"), GetParam().completed);
    if (GetParam().expected.empty())
        EXPECT_TRUE(EventNames().empty());
    else
        EXPECT_EQ(EventNames(), (std::vector<std::string>{GetParam().expected}));
}

// Levels 5, 10 and 20 send an event named after the level. Level 25 sends none, so being a
// multiple of five is not enough.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelMilestones,
    ::testing::Values(LevelCase{5, true, "af_level_achieved5"}, LevelCase{20, true, "af_level_achieved20"},
                      LevelCase{10, false, "af_level_achieved10"}, LevelCase{7, true, ""}, LevelCase{25, true, ""}),
    [](const auto& info) {
        return engine::testing::CaseName("level", info.param.level, info.param.completed ? "won" : "lost");
    });

}  // namespace
}  // namespace sdk
