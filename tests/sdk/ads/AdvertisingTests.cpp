#include "sdk/ads/AdvertisingBlocker.h"
#include "sdk/ads/AdvertisingProviders.h"

#include "sdk/core/settings/AdvertisingSettings.h"

#include "tests/sdk/ads/AdsFixture.h"

namespace sdk {
namespace {

using R = AdActionResultType;
using Strings = std::vector<std::string>;

class AdvertisingTests : public testing::AdsFixture {};

TEST_F(AdvertisingTests, RequestsBeforeTheModuleIsReadyAreLoggedAndNeverAnswered) {
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    QuorlaneAdvertising::ShowRewardVideo("Gameplay", Recorder());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Advertising not initialised."));
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
}

TEST_F(AdvertisingTests, WithoutFillNothingIsAvailableAndShowsAnswerNotAvailable) {
    Start();
    for (AdType type : {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner})
        EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(type, "Gameplay")) << engine::EnumName(type);
    QuorlaneAdvertising::ShowRewardVideo("Gameplay", Recorder());
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    QuorlaneAdvertising::DisplayBanner("Gameplay", Recorder());
    EXPECT_EQ(results, (std::vector<R>{R::NotAvailable, R::NotAvailable, R::NotAvailable}));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(prefs.HasKey("Quorlane.RewardedVideoCount"));
}

TEST_F(AdvertisingTests, ARewardedVideoWatchedToTheEndRaisesItsEventsInOrderAndCounts) {
    Fill(AdType::RewardedVideo);
    Start();
    ASSERT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, "Boost"));
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    EXPECT_TRUE(QuorlaneAdvertising::IsVideoAdsShowing());
    EXPECT_EQ(QuorlaneAdvertising::RewardPlacement(), "Boost");
    ads->FinishAd();
    EXPECT_EQ(events, (Strings{"TryShow(RewardedVideo)", "Before", "Opened(RewardedVideo)", "After", "Rewarded",
                               "Closed(RewardedVideo)"}));
    EXPECT_EQ(results, std::vector<R>{R::Success});
    EXPECT_FALSE(QuorlaneAdvertising::IsVideoAdsShowing());
    EXPECT_EQ(prefs.GetInt("Quorlane.RewardedVideoCount", 0), 1);
}

TEST_F(AdvertisingTests, ARewardedVideoClosedEarlyIsASkipWithoutReward) {
    Fill(AdType::RewardedVideo);
    Start();
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    ads->CloseAd();
    EXPECT_EQ(results, std::vector<R>{R::Skip});
    EXPECT_EQ(events.back(), "Closed(RewardedVideo)");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Rewarded"), 0);
    EXPECT_FALSE(prefs.HasKey("Quorlane.RewardedVideoCount"));
}

TEST_F(AdvertisingTests, AnAdThatFailsToOpenReportsShowFailedAndError) {
    Fill(AdType::Interstitial);
    Start();
    ads->FailNextDisplay(AdType::Interstitial);
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    EXPECT_EQ(events, (Strings{"TryShow(Interstitial)", "Before", "ShowFailed(Interstitial)", "After"}));
    EXPECT_EQ(results, std::vector<R>{R::Error});
    EXPECT_FALSE(QuorlaneAdvertising::IsVideoAdsShowing());
    // The failure released the full-screen blocker and a new ad loaded.
    EXPECT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
}

TEST_F(AdvertisingTests, ASecondRewardedRequestWhileOneShowsIsNotAvailable) {
    Fill(AdType::RewardedVideo);
    Start();
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    ads->SetFill(AdType::RewardedVideo, true);
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    EXPECT_EQ(results, std::vector<R>{R::NotAvailable});
}

TEST_F(AdvertisingTests, OfflineFullScreenShowsAnswerNoInternetAndTheBannerDoesNotAsk) {
    Fill(AdType::Interstitial);
    Fill(AdType::Banner);
    Start();
    network.SetReachability(engine::ENetworkReachability::NotReachable);
    pump.Pump(1);
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    QuorlaneAdvertising::DisplayBanner("Gameplay", Recorder());
    EXPECT_EQ(results, (std::vector<R>{R::NoInternet, R::Success}));
}

}  // namespace
}  // namespace sdk
