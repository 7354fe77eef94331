/*
 * Drives the advertising facade over the desktop ad network and checks the answers callers get,
 * the order of the events, and which ad is shown. A test usually sets the fill, calls Start so
 * that the first loads find it, requests an ad and then ends it by hand; answers collect in
 * results and facade events in events. Later groups cover replacing a rewarded video with an
 * interstitial, locks, banners, the loader and the retry back-off. The timing tests depend on
 * simulated seconds from the frame pump, so their steps build on each other.
 */
#include "sdk/ads/AdvertisingAnalyticsSupport.h"
#include "sdk/ads/AdvertisingBlocker.h"
#include "sdk/ads/AdvertisingProviders.h"

#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/utils/RoutineRunner.h"

#include "tests/sdk/ads/AdsFixture.h"

#include <stdexcept>

namespace sdk {
namespace {

using R = AdActionResultType;
using Strings = std::vector<std::string>;

class AdvertisingTests : public testing::AdsFixture {};

// Start is left out on purpose. Both requests leave their callbacks uncalled, so a caller cannot
// count on an answer before the module is ready.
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
    // Each request is answered once and before it returns, as no frame is pumped in between.
    EXPECT_EQ(results, (std::vector<R>{R::NotAvailable, R::NotAvailable, R::NotAvailable}));
    // Not even TryShow is raised, so that event means an ad was found and not merely asked for.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(prefs.HasKey("Quorlane.RewardedVideoCount"));
}

// Follows one rewarded video from request to close, including the placement it reports and the
// saved count.
TEST_F(AdvertisingTests, ARewardedVideoWatchedToTheEndRaisesItsEventsInOrderAndCounts) {
    // Comes before Start because the loads made at start look at the fill of that moment.
    Fill(AdType::RewardedVideo);
    Start();
    ASSERT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, "Boost"));
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    EXPECT_TRUE(QuorlaneAdvertising::IsVideoAdsShowing());
    EXPECT_EQ(QuorlaneAdvertising::RewardPlacement(), "Boost");
    ads->FinishAd();
    // Before and After surround the opening and not the whole ad: After is raised while the ad is
    // still on screen. The reward comes ahead of Closed.
    EXPECT_EQ(events, (Strings{"TryShow(RewardedVideo)", "Before", "Opened(RewardedVideo)", "After", "Rewarded",
                               "Closed(RewardedVideo)"}));
    EXPECT_EQ(results, std::vector<R>{R::Success});
    EXPECT_FALSE(QuorlaneAdvertising::IsVideoAdsShowing());
    EXPECT_EQ(prefs.GetInt("Quorlane.RewardedVideoCount", 0), 1);
}

// CloseAd ends the ad ahead of time, where FinishAd plays it out. The ad still raises Closed, but
// the caller gets Skip and the saved count is not created.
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

// A failed opening still raises After, so a listener that reacts to Before gets its counterpart.
// Opened and Closed are both absent.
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

// The first video is left running, so its callback has not been called and the single result
// belongs to the second request.
TEST_F(AdvertisingTests, ASecondRewardedRequestWhileOneShowsIsNotAvailable) {
    Fill(AdType::RewardedVideo);
    Start();
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    // With fill available, the refusal comes from the ad on screen and not from an empty network.
    ads->SetFill(AdType::RewardedVideo, true);
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    EXPECT_EQ(results, std::vector<R>{R::NotAvailable});
}

// Both ads load while online. Without a connection the interstitial is refused although it was
// loaded, while the banner request succeeds.
TEST_F(AdvertisingTests, OfflineFullScreenShowsAnswerNoInternetAndTheBannerDoesNotAsk) {
    Fill(AdType::Interstitial);
    Fill(AdType::Banner);
    Start();
    network.SetReachability(engine::ENetworkReachability::NotReachable);
    // One frame lets the SDK take notice of the lost connection.
    pump.Pump(1);
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    QuorlaneAdvertising::DisplayBanner("Gameplay", Recorder());
    EXPECT_EQ(results, (std::vector<R>{R::NoInternet, R::Success}));
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

class AdReplacementTests : public testing::AdsFixture {
protected:
    AbstractAdvertisingProvider& Provider(AdType type) { return *manager->GetAdsProviderForAdType(type); }
};

// The caller asks for a rewarded video, sees an interstitial and still gets its reward.
// Availability counts the substitute too, so a button that depends on it stays usable.
TEST_F(AdReplacementTests, ARewardedRequestWithoutRewardedFillIsServedByAnInterstitialAndRewards) {
    Fill(AdType::Interstitial);
    Start();
    ASSERT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, "Boost"));
    // Taken after Start, so a later difference can come only from the show.
    const int rewardedLoads = ads->Loads(AdType::RewardedVideo);
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    ASSERT_EQ(ads->ShowingAd(), AdType::Interstitial);
    ads->FinishAd();
    EXPECT_EQ(results, std::vector<R>{R::Success});
    EXPECT_EQ(std::count(events.begin(), events.end(), "Rewarded"), 1);
    // NoFill destroys nothing.
    EXPECT_EQ(ads->Loads(AdType::RewardedVideo), rewardedLoads);
}

// One pairing of revenues with the ad that should win. rewardedReloaded tells whether the count of
// rewarded loads has gone up by the end.
struct RevenueCase {
    const char* name;
    double rewarded, interstitial;
    bool destroySwitch;
    AdType shown;
    bool rewardedReloaded;
};

class RevenueReplacementTest : public AdReplacementTests, public ::testing::WithParamInterface<RevenueCase> {};

// Both ads are loaded, so revenue decides. Whichever is shown, the caller gets one Success and one
// reward.
TEST_P(RevenueReplacementTest, TheBetterPayingLoadedAdIsShown) {
    const RevenueCase& c = GetParam();
    Fill(AdType::RewardedVideo, c.rewarded);
    Fill(AdType::Interstitial, c.interstitial);
    AdvertisingSettings::Instance().IsRewardedDestroyOnRevenueReplaceEnabled.SetCurrentPlatformValue(c.destroySwitch);
    Start();
    const int rewardedLoads = ads->Loads(AdType::RewardedVideo);
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    ASSERT_EQ(ads->ShowingAd(), c.shown);
    ads->FinishAd();
    EXPECT_EQ(results, std::vector<R>{R::Success});
    EXPECT_EQ(std::count(events.begin(), events.end(), "Rewarded"), 1);
    // Rewarded loads go up for either of two reasons: the rewarded video was shown and used up, or
    // it was destroyed when the interstitial took its place.
    EXPECT_EQ(ads->Loads(AdType::RewardedVideo) > rewardedLoads, c.rewardedReloaded);
}

// An interstitial has to pay strictly more: 0.02 beats 0.01, but at 0.01 each the rewarded video
// is kept. With the destroy switch off, the passed-over video stays loaded and no new load is
// made.
INSTANTIATE_TEST_SUITE_P(
    Revenues, RevenueReplacementTest,
    ::testing::Values(RevenueCase{"interstitial_pays_more", 0.01, 0.02, true, AdType::Interstitial, true},
                      RevenueCase{"destroy_switch_off", 0.01, 0.02, false, AdType::Interstitial, false},
                      RevenueCase{"equal_revenues", 0.01, 0.01, true, AdType::RewardedVideo, true},
                      RevenueCase{"rewarded_pays_more", 0.03, 0.02, true, AdType::RewardedVideo, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The interstitial wins on revenue, 0.02 to 0.01, and then fails to open. The rewarded video
// follows within the same request, so the caller sees one Success and no Error.
TEST_F(AdReplacementTests, AReplacedInterstitialThatFailsToOpenFallsBackToTheRewardedVideo) {
    Fill(AdType::RewardedVideo, 0.01);
    Fill(AdType::Interstitial, 0.02);
    Start();
    ads->FailNextDisplay(AdType::Interstitial);
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    ASSERT_EQ(ads->ShowingAd(), AdType::RewardedVideo);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to show replaced ad (RewardedVideo -> Interstitial)"));
    ads->FinishAd();
    EXPECT_EQ(results, std::vector<R>{R::Success});
}

// Uses the same fill as the first replacement test, so the switch alone makes the difference.
TEST_F(AdReplacementTests, ReplacementOffLeavesARewardedRequestWithoutRewardedFillUnavailable) {
    Fill(AdType::Interstitial);
    AdvertisingSettings::Instance().IsRewardedInterstitialReplaceEnabled.SetCurrentPlatformValue(false);
    Start();
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, "Boost"));
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    EXPECT_EQ(results, std::vector<R>{R::NotAvailable});
}

class AdBlockerTests : public testing::AdsFixture {};

// Tests the blocker by itself, without starting the SDK. Reasons are kept per name and do not
// nest: locking twice with "settings" needs one unlock. After the three locks two reasons remain,
// removing "settings" leaves "store", and removing that raises the single unblocked event.
TEST_F(AdBlockerTests, EachReasonNeedsItsOwnUnlockAndOnlyTheLastRaisesUnblocked) {
    AdvertisingBlocker blocker;
    std::vector<std::string> seen;
    blocker.AdTypeBlocked().Add([&](AdType t) { seen.push_back("blocked " + std::string(engine::EnumName(t))); });
    blocker.AdTypeUnblocked().Add([&](AdType t) { seen.push_back("unblocked " + std::string(engine::EnumName(t))); });
    blocker.LockAd(AdType::Interstitial, "settings");
    blocker.LockAd(AdType::Interstitial, "settings");
    blocker.LockAd(AdType::Interstitial, "store");
    blocker.UnlockAd(AdType::Interstitial, "settings");
    EXPECT_FALSE(blocker.IsAdAvailable(AdType::Interstitial));
    blocker.UnlockAd(AdType::Interstitial, "store");
    EXPECT_TRUE(blocker.IsAdAvailable(AdType::Interstitial));
    EXPECT_EQ(seen, (Strings{"blocked Interstitial", "unblocked Interstitial"}));
}

// A lock set through the facade holds back its own type only; the rewarded video remains available
// beside the locked interstitial.
TEST_F(AdBlockerTests, AGameReasonHoldsItsTypeBackUntilUnlocked) {
    Fill(AdType::Interstitial);
    Fill(AdType::RewardedVideo);
    Start();
    QuorlaneAdvertising::LockAd(AdType::Interstitial, "Settings");
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
    EXPECT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, "Gameplay"));
    QuorlaneAdvertising::UnlockAd(AdType::Interstitial, "Settings");
    EXPECT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
}

// A running interstitial makes rewarded videos unavailable as well, and ending it releases them
// without a frame in between.
TEST_F(AdBlockerTests, AFullScreenAdHoldsEveryTypeBackWhileItShows) {
    Fill(AdType::Interstitial);
    Fill(AdType::RewardedVideo);
    Start();
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, "Gameplay"));
    ads->FinishAd();
    EXPECT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::RewardedVideo, "Gameplay"));
}

class BannerTests : public testing::AdsFixture {
protected:
    // Searches the registered mediators for the desktop one and returns its banner source, or null
    // if there is none, which is why the caller asserts the result first.
    std::shared_ptr<DesktopBannerSource> Banner() {
        for (auto& m : Quorlane::ServiceLocator().ResolveMany<IAdvertisingMediator>())
            if (auto desktop = std::dynamic_pointer_cast<DesktopMediator>(m)) return desktop->Banner();
        return nullptr;
    }
};

// The banner remembers that it is wanted: a lock only hides it, and the unlock brings it back.
// HideBanner ends the wish, so the second lock and unlock leave it hidden.
TEST_F(BannerTests, LockingHidesAWantedBannerAndUnlockingShowsItAgainUntilHidden) {
    Fill(AdType::Banner);
    Start();
    auto banner = Banner();
    ASSERT_TRUE(banner);
    QuorlaneAdvertising::DisplayBanner("Gameplay", Recorder());
    EXPECT_TRUE(banner->IsBannerShown());
    QuorlaneAdvertising::LockAd(AdType::Banner, "level");
    EXPECT_FALSE(banner->IsBannerShown());
    QuorlaneAdvertising::UnlockAd(AdType::Banner, "level");
    EXPECT_TRUE(banner->IsBannerShown());
    QuorlaneAdvertising::HideBanner(Recorder());
    QuorlaneAdvertising::LockAd(AdType::Banner, "level");
    QuorlaneAdvertising::UnlockAd(AdType::Banner, "level");
    EXPECT_FALSE(banner->IsBannerShown());
    // One answer comes from showing and one from hiding; locks and unlocks do not answer the
    // recorder.
    EXPECT_EQ(results, (std::vector<R>{R::Success, R::Success}));
}

// A source that only counts the loads it starts.
class CountingSource final : public AbstractInterstitialSource {
public:
    std::string_view ClassName() const override { return "CountingSource"; }
    std::string MediationName() const override { return "Counting"; }
    // Reports no ad at any time, so an ad already loaded cannot be a reason for skipping a load.
    bool IsAdAvailable(const std::string&) const override { return false; }
    int loads = 0;
    bool throws = false;

protected:
    // Counts before throwing, so a load that fails is still counted as started.
    void StartLoadingAd() override {
        AbstractInterstitialSource::StartLoadingAd();
        ++loads;
        if (throws) throw std::runtime_error("vendor failed");
    }
    void ShowLoadedAd() override {}
};

class AdsLoaderTests : public testing::AdsFixture {};

// Covers the two ways a load can start: at once when the settings allow it, or later from a
// waiting request. IsLoadRequested tells whether a request is still waiting.
TEST_F(AdsLoaderTests, ALoadAllowedNowStartsAtOnceAndOneNotYetAllowedStartsInTheFrameItIsAllowed) {
    Start();
    CountingSource source;
    source.ResolveDependencies(Quorlane::ServiceLocator());
    source.LoadAd();
    EXPECT_EQ(source.loads, 1) << "at once";
    EXPECT_FALSE(source.IsLoadRequested());

    auto& settings = AdvertisingSettings::Instance();
    settings.IsAdAutoLoadingEnabled = false;
    // Allows rewarded loads only, so the interstitial source has to wait.
    settings.ActiveLoadingAdModules = static_cast<int>(AdType::RewardedVideo);
    source.LoadAd();
    // Refused because the first request is still waiting; otherwise two loads would start once
    // they are allowed.
    source.LoadAd();
    pump.Pump(3);
    EXPECT_EQ(source.loads, 1);
    EXPECT_TRUE(source.IsLoadRequested());
    settings.ActiveLoadingAdModules = 7;
    EXPECT_EQ(source.loads, 1) << "the waiting load looks again in the next frame";
    pump.Pump(1);
    EXPECT_EQ(source.loads, 2) << "once, the second ask having been refused";
    EXPECT_FALSE(source.IsLoadRequested());
    pump.Pump(3);
    EXPECT_EQ(source.loads, 2);
    // The settings are reached through a shared instance, so auto loading is switched back on
    // before the test ends.
    settings.IsAdAutoLoadingEnabled = true;
}

// The exception stops inside LoadAd and ends up in the log. The second load proves that the failed
// one left no request behind to block it; both count, which makes 2.
TEST_F(AdsLoaderTests, ALoadThatThrowsIsLoggedAsARoutineWouldAndTheNextLoadStillStarts) {
    Start();
    CountingSource source;
    source.ResolveDependencies(Quorlane::ServiceLocator());
    source.throws = true;
    EXPECT_NO_THROW(source.LoadAd());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Routine threw: vendor failed"));
    source.throws = false;
    source.LoadAd();
    EXPECT_EQ(source.loads, 2);
}

TEST_F(AdsLoaderTests, OnceTheSdksRoutinesAreStoppedALoadStartsNothing) {
    Start();
    CountingSource source;
    source.ResolveDependencies(Quorlane::ServiceLocator());
    auto runner = std::dynamic_pointer_cast<RoutineRunner>(Quorlane::ServiceLocator().Resolve<IRoutineRunner>());
    ASSERT_TRUE(runner);
    // Stops the routines that loads run on. The request is accepted and stays marked as waiting,
    // but pumping frames no longer starts it.
    runner->Dispose();
    source.LoadAd();
    pump.Pump(3);
    EXPECT_EQ(source.loads, 0);
    EXPECT_TRUE(source.IsLoadRequested());
}

class ShowCounterTests : public testing::AdsFixture {};

// The two counters differ in their start: the lifetime one continues from the saved 41, while the
// session one begins at 1 and so gives the number of the next show. One finished show turns them
// into 42 and 2.
TEST_F(ShowCounterTests, TheLifetimeCountStartsFromTheSavedOneAndTheSessionCountFromOne) {
    // Must be saved before Start, which is when the counters are set up.
    prefs.SetInt("Quorlane.InterstitialVideoCount", 41);
    Fill(AdType::Interstitial);
    Start();
    auto support = Quorlane::ServiceLocator().Resolve<AdvertisingAnalyticsSupport>();
    ASSERT_TRUE(support);
    const auto* counter = support->Counter(AdType::Interstitial);
    EXPECT_EQ(counter->ShowInLifetimeCounter().Count(), 41);
    EXPECT_EQ(counter->ShowInSessionCounter().Count(), 1);
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay");
    ads->FinishAd();
    EXPECT_EQ(counter->ShowInSessionCounter().Count(), 2);
    EXPECT_EQ(prefs.GetInt("Quorlane.InterstitialVideoCount", 0), 42);
}

// Each failed load doubles the wait until it reaches 64 s. Counted from the start, retries fall
// due at 2, 6, 14, 30, 62, 126 and 190 s.
TEST_F(ShowCounterTests, WithoutFillLoadsRetryAfterDoublingWaitsCappedAtAMinute) {
    Start();
    // One load at start, then after 2, 4, 8, 16, 32, 64 and 64 seconds.
    const auto loadsAfter = [&](double seconds) {
        pump.PumpSeconds(seconds, 0.1);
        return ads->Loads(AdType::Interstitial);
    };
    EXPECT_EQ(ads->Loads(AdType::Interstitial), 1);
    // The extra 0.05 s puts this and each later check just after a due time.
    EXPECT_EQ(loadsAfter(2.05), 2);
    EXPECT_EQ(loadsAfter(4.0), 3);
    // These 56 s hold three retries, at 14, 30 and 62 s, which takes the count from 3 to 6.
    EXPECT_EQ(loadsAfter(8.0 + 16.0 + 32.0), 6);
    EXPECT_EQ(loadsAfter(64.0), 7);
    EXPECT_EQ(loadsAfter(64.0), 8);
    EXPECT_EQ(Quorlane::ServiceLocator()
                  .Resolve<AdvertisingAnalyticsSupport>()
                  ->Counter(AdType::Interstitial)
                  ->RetryCounter()
                  .Count(),
              8);
}

// A load by hand at 1 s fails too and counts as the second failure, so the next wait is 4 s.
// Retries are then due at 5, 13 and 29 s, and the checks below look shortly before and after these
// times.
TEST_F(ShowCounterTests, ALoadAskedWhileARetryWaitsReplacesThatRetry) {
    Start();
    std::shared_ptr<AdvertisingSourceBase> interstitial;
    // Finds the interstitial source among all mediators, since the load has to be asked of the
    // source itself.
    for (auto& m : Quorlane::ServiceLocator().ResolveMany<IAdvertisingMediator>())
        for (auto& source : m->SupportedAdsModules())
            if (std::dynamic_pointer_cast<DesktopInterstitialSource>(source)) interstitial = source;
    ASSERT_TRUE(interstitial);
    const auto loadsAfter = [&](double seconds) {
        pump.PumpSeconds(seconds, 0.1);
        return ads->Loads(AdType::Interstitial);
    };
    EXPECT_EQ(loadsAfter(1.0), 1);
    interstitial->LoadAd();
    EXPECT_EQ(ads->Loads(AdType::Interstitial), 2) << "at once";
    // The first load's retry (due at 2 s) is gone; the new one waits 4 s, then the next 8 s.
    EXPECT_EQ(loadsAfter(1.5), 2);
    EXPECT_EQ(loadsAfter(3.0), 3);
    EXPECT_EQ(loadsAfter(7.0), 3);
    EXPECT_EQ(loadsAfter(1.0), 4);
    EXPECT_EQ(loadsAfter(15.0), 4);
    EXPECT_EQ(loadsAfter(1.1), 5);
}

// A success has to do two things: stop the running retries and reset the wait. The first shows in
// the long quiet stretch, the second in the short wait after the next failure.
TEST_F(ShowCounterTests, ARetryThatFindsFillEndsTheRetriesAndALaterFailureStartsThemAgain) {
    Start();
    const auto loadsAfter = [&](double seconds) {
        pump.PumpSeconds(seconds, 0.1);
        return ads->Loads(AdType::Interstitial);
    };
    EXPECT_EQ(loadsAfter(1.0), 1);
    Fill(AdType::Interstitial);
    EXPECT_EQ(loadsAfter(1.5), 2) << "the retry at 2 s finds the ad";
    EXPECT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
    // 70 s is longer than the largest wait of 64 s, so a retry still pending would have shown up.
    EXPECT_EQ(loadsAfter(70.0), 2) << "no retry after a load that found its ad";
    // Turned off before the show, so the loaded ad can still be used but the load that follows it
    // finds nothing.
    ads->SetFill(AdType::Interstitial, false);
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay");
    ads->FinishAd();
    EXPECT_EQ(ads->Loads(AdType::Interstitial), 3) << "the load after the show, without fill";
    EXPECT_EQ(loadsAfter(1.5), 3);
    // 2.5 s have passed since the failed load. Without the reset the wait would have been 4 s and
    // the count still 3.
    EXPECT_EQ(loadsAfter(1.0), 4) << "retried 2 s later: the back-off starts again";
    // The second wait is 4 s and ends 6 s after the failed load; this check is made at 6.5 s.
    EXPECT_EQ(loadsAfter(4.0), 5);
}

}  // namespace
}  // namespace sdk
