#include "tests/sdk/providers/applovin/AppLovinFixture.h"

#include "sdk/ads/AdvertisingProviders.h"

#include "tests/support/CaseName.h"

#include <cmath>

namespace sdk {
namespace {

using R = AdActionResultType;
using Strings = std::vector<std::string>;
using F = MaxAdFormat;

class AppLovinSourceTests : public testing::AppLovinFixture {};

// --- Loading and the retry back-off

TEST_F(AppLovinSourceTests, EachFullScreenSourceLoadsItsFirstUnitWhenItJoins) {
    Start();
    EXPECT_EQ(Loads(F::Interstitial), Strings{"int-a"});
    EXPECT_EQ(Loads(F::Rewarded), Strings{"rew-a"});
    // The banner makes its first load on joining as well, although it is not a full-screen source.
    EXPECT_EQ(Loads(F::Banner), Strings{"ban-a"});
    // A load has been requested but not answered, so nothing is available yet.
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
}

// Two failing units: unit, unit, wait 2 s, unit, unit, wait 4 s ... capped at 64 s.
TEST_F(AppLovinSourceTests, TwoFailingUnitsAreTriedInTurnWithADoublingWaitAfterEachRound) {
    Start();
    // The wait is 2 to the power of the failed rounds, with the exponent capped at 6: round 1
    // waits 2 s, round 6 waits 64 s, and rounds 7 and 8 stay at 64 s.
    const double expectedWaits[] = {2, 4, 8, 16, 32, 64, 64, 64};
    Strings expected{"int-a"};
    for (double wait : expectedWaits) {
        // The failure count also picks the unit. An odd count, here after the first unit fails,
        // points to int-b, which is tried without any wait.
        MaxSdk::DeliverLoadFailed(F::Interstitial, "int-a", NoFill());
        expected.push_back("int-b");
        EXPECT_EQ(Loads(F::Interstitial), expected) << "the next unit at once";
        // This failure makes the count a multiple of the two units, which closes the round and
        // starts the wait.
        MaxSdk::DeliverLoadFailed(F::Interstitial, "int-b", NoFill());
        EXPECT_EQ(Loads(F::Interstitial), expected) << "a full round waits";
        EXPECT_TRUE(interstitial->IsWaitingToRetry());
        // Stops 0.05 s short of the wait; the next pump ends 0.05 s past it. The load is thus
        // pinned to a window of 0.1 s around the expected time.
        pump.PumpSeconds(wait - 0.05);
        EXPECT_EQ(Loads(F::Interstitial), expected) << "still waiting before " << wait << " s";
        pump.PumpSeconds(0.1);
        expected.push_back("int-a");
        // An ASSERT, because one missed or extra load would make the comparison fail in each later
        // round too.
        ASSERT_EQ(Loads(F::Interstitial), expected) << "loaded again after " << wait << " s";
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "[AppLovinInterstitialSource] Interstitial timeout added on 2 retry with int-b, "
                             "ad units count = 2, timeout factor = 1 delay = 2"));
    // Eight rounds of two failures give a count of 16. 16 / 2 would be a factor of 8, but the cap
    // makes it 6, hence 64 s.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "[AppLovinInterstitialSource] Interstitial timeout added on 16 retry with int-b, "
                             "ad units count = 2, timeout factor = 6 delay = 64"));
}

TEST_F(AppLovinSourceTests, ALoadedAdResetsTheCountSoTheNextFailingRoundWaitsTwoSecondsAgain) {
    Start();
    for (int round = 0; round < 3; ++round) {
        MaxSdk::DeliverLoadFailed(F::Rewarded, "rew-a", NoFill());
        MaxSdk::DeliverLoadFailed(F::Rewarded, "rew-b", NoFill());
        // Rounds 0, 1 and 2 wait 2, 4 and 8 s; the extra 0.05 s carries each one past its reload.
        pump.PumpSeconds(std::pow(2.0, round + 1) + 0.05);
    }
    // Three rounds of two units. The count survives the waits and only goes back to zero on a
    // success.
    ASSERT_EQ(rewarded->RetryCounter(), 6);
    MaxSdk::DeliverLoaded(F::Rewarded, Info("rew-a"));
    EXPECT_EQ(rewarded->RetryCounter(), 0);
    // A display failure reloads: the first unit again, and the first round waits 2 s.
    MaxSdk::DeliverDisplayFailed(F::Rewarded, "rew-a", Error(-1, "broken"));
    EXPECT_EQ(Loads(F::Rewarded).back(), "rew-a");
    // Taken after the display failure, so it already includes the reload of rew-a.
    const std::size_t before = Loads(F::Rewarded).size();
    MaxSdk::DeliverLoadFailed(F::Rewarded, "rew-a", NoFill());
    MaxSdk::DeliverLoadFailed(F::Rewarded, "rew-b", NoFill());
    pump.PumpSeconds(1.95);
    // The one extra load is rew-b, tried at once after rew-a failed. At 1.95 s the round's wait is
    // still running.
    EXPECT_EQ(Loads(F::Rewarded).size(), before + 1);
    pump.PumpSeconds(0.1);
    // At 2.05 s rew-a loads again. Had the count stayed at 6, this round would have brought it to
    // 8, a factor of 4 and a wait of 16 s.
    EXPECT_EQ(Loads(F::Rewarded).size(), before + 2);
    EXPECT_TRUE(
        log.Contains("[AppLovinRewardedSource] Rewarded timeout added on 2 retry with rew-b, "
                     "ad units count = 2, timeout factor = 1 delay = 2"));
}

TEST_F(AppLovinSourceTests, ALoadedAdStopsAPendingRetry) {
    Start();
    MaxSdk::DeliverLoadFailed(F::Interstitial, "int-a", NoFill());
    MaxSdk::DeliverLoadFailed(F::Interstitial, "int-b", NoFill());
    ASSERT_TRUE(interstitial->IsWaitingToRetry());
    // A late answer for the first unit arrives during the wait; then the next failure waits anew.
    MaxSdk::DeliverLoaded(F::Interstitial, Info("int-a"));
    // The loaded ad put the count back to 0, so this failure makes it 1: int-b is tried at once
    // and no new wait begins.
    MaxSdk::DeliverLoadFailed(F::Interstitial, "int-a", NoFill());
    EXPECT_FALSE(interstitial->IsWaitingToRetry());
    const std::size_t loads = Loads(F::Interstitial).size();
    // Longer than the 2 s of the first round's wait, so a timer that had survived the loaded ad
    // would fire here and add a load.
    pump.PumpSeconds(3.0);
    EXPECT_EQ(Loads(F::Interstitial).size(), loads) << "the wait before the loaded ad was stopped";
}

// A pre-bid adapter that holds every load until the test lets it go.
class HoldingAdapter final : public IAppLovinCustomAdapter {
public:
    std::string_view AdapterName() const override { return "HoldingAdapter"; }
    void Initialize() override {}
    bool IsInitialized() const override { return true; }
    // Records type and unit in one string, so a single comparison covers what was asked for and in
    // which order.
    void RequestAd(AdType type, const std::string& adUnitId) override {
        requests.push_back(std::string(engine::EnumName(type)) + ":" + adUnitId);
    }
    // One flag answers for all types and units, so a test releases the held loads together.
    bool IsReadyToLoad(AdType, const std::string&) const override { return ready; }
    Strings requests;
    bool ready = false;
};

TEST_F(AppLovinSourceTests, APreBidAdapterIsAskedFirstAndHoldsTheLoadUntilItIsReady) {
    auto adapter = std::make_shared<HoldingAdapter>();
    // Bound before Start because the sources ask the adapter as soon as they join.
    Quorlane::ServiceLocator().Bind<IAppLovinCustomAdapter>().AddInstance(adapter);
    Start();
    EXPECT_EQ(adapter->requests, (Strings{"RewardedVideo:rew-a", "Interstitial:int-a", "Banner:ban-a"}));
    EXPECT_TRUE(Loads(F::Interstitial).empty());
    // Several frames pass while the adapter is not ready, to show that the load does not slip
    // through after a while.
    pump.Pump(5);
    EXPECT_TRUE(Loads(F::Interstitial).empty());
    adapter->ready = true;
    // Readiness is polled, so one frame after the flag changes is enough for the held loads to go
    // out.
    pump.Pump(1);
    EXPECT_EQ(Loads(F::Interstitial), Strings{"int-a"});
    EXPECT_EQ(Loads(F::Rewarded), Strings{"rew-a"});
}

TEST_F(AppLovinSourceTests, ATypeWithoutAdUnitsLogsAnErrorAndNeverLoads) {
    // Two ways to have no units: the interstitial is listed with an empty array and the banner is
    // not listed at all. Both log the same error, and the rewarded source still loads.
    WriteSettings(R"([{"Type": "Interstitial", "AdUnitIds": []}, {"Type": "RewardedVideo", "AdUnitIds": ["rew-a"]}])");
    Start();
    EXPECT_TRUE(Loads(F::Interstitial).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AppLovinInterstitialSource] No ad unit id to load"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AppLovinBannerSource] No ad unit id to load"));
    EXPECT_EQ(Loads(F::Rewarded), Strings{"rew-a"});
}

TEST_F(AppLovinSourceTests, AnAdTheSdkNoLongerHasReadyIsNotAvailable) {
    Start();
    MaxSdk::DeliverLoaded(F::Interstitial, Info("int-a"));
    ASSERT_TRUE(interstitial->IsAdAvailable("Gameplay"));
    // The ad is removed on the SDK itself and not through the source, so having seen a load event
    // is not enough for the source to report it as available.
    MaxSdk::DestroyLoadedAd(F::Interstitial, "int-a");
    EXPECT_FALSE(interstitial->IsAdAvailable("Gameplay"));
}

// --- Full-screen event sequences

TEST_F(AppLovinSourceTests, AnInterstitialGoesLoadedAvailableShownHiddenAndReloads) {
    Start();
    Record(*interstitial);
    // The load was requested for int-a but the answer names int-b. The show below must use the
    // unit that was actually loaded.
    MaxSdk::DeliverLoaded(F::Interstitial, Info("int-b"));
    EXPECT_TRUE(log.Contains("[AppLovinInterstitialSource] OnAdLoadedEvent. adUnitId: int-b; adInfo: [AdInfo "));
    ASSERT_TRUE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    ASSERT_EQ(MaxSdk::Record().Shows.size(), 1u);
    EXPECT_EQ(MaxSdk::Record().Shows[0].AdUnitId, "int-b");
    EXPECT_EQ(MaxSdk::Record().Shows[0].Placement, "Gameplay");
    // A loaded ad can be shown once, so it stops being available as soon as its show begins, even
    // before the SDK says it is displayed.
    EXPECT_FALSE(QuorlaneAdvertising::IsAdAvailable(AdType::Interstitial, "Gameplay"));
    MaxSdk::DeliverDisplayed(F::Interstitial, "int-b");
    MaxSdk::DeliverRevenuePaid(F::Interstitial, Info("int-b", 0.05));
    MaxSdk::DeliverClicked(F::Interstitial, "int-b");
    MaxSdk::DeliverHidden(F::Interstitial, "int-b");
    // The test name travels with the ad info and reaches the mediator's A/B handler without any
    // extra call from the test.
    EXPECT_EQ(mediator->AbTestHandler()->TestNames().at("int-b"), "test_a");
    // An interstitial has no reward, so it counts as fully watched when it closes; compare the
    // rewarded cases below, where AdFullyWatch needs a reward.
    EXPECT_EQ(events, (Strings{"AdRespond(Success)", "AdTryShow", "AdOpened(Success)", "ImpressionDataReceived",
                               "AdClick", "AdFullyWatch", "AdClosed(Success)", "AdRequested"}));
    EXPECT_EQ(facade, (Strings{"Before", "After"}));
    EXPECT_EQ(results, std::vector<R>{R::Success});
    // The reload starts over at the first unit.
    EXPECT_EQ(Loads(F::Interstitial), (Strings{"int-a", "int-a"}));
    // The try-show carries what was loaded.
    EXPECT_EQ(params[1].CreativeId, "creative-int-b");
    EXPECT_EQ(params[1].AdNetworkName, "NetworkX");
    EXPECT_EQ(params[1].Placement, "Gameplay");
    EXPECT_EQ(params[1].MediationName, "AppLovin");
    // Index 3 is the ImpressionDataReceived event in the list above.
    const auto& impression = params[3];
    EXPECT_DOUBLE_EQ(impression.Revenue, 0.05);
    EXPECT_EQ(impression.AdUnitId, "int-b");
    // The placement here is the one from the SDK's ad info, while the try-show event above carries
    // Gameplay, the placement the game asked for.
    EXPECT_EQ(impression.ImpressionParameters, (JsonObject{{"revenue", 0.05},
                                                           {"network_name", "NetworkX"},
                                                           {"placement", "sdk-placement"},
                                                           {"country_code", ""},
                                                           {"ad_unit", "int-b"},
                                                           {"ad_format", "INTER"}}));
}

// The rewarded flag decides whether the reward callback is delivered; events and result are what
// must follow from it.
struct RewardedCase {
    std::string name;
    bool rewarded;
    Strings events;
    R result;
    friend void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }
};

class AppLovinRewardedTests : public testing::AppLovinFixture, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AppLovinRewardedTests, ARewardedAdIsFullyWatchedOnlyThroughItsReward) {
    const RewardedCase& c = GetParam();
    Start();
    Record(*rewarded);
    MaxSdk::DeliverLoaded(F::Rewarded, Info("rew-a"));
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    MaxSdk::DeliverDisplayed(F::Rewarded, "rew-a");
    // Delivered before the hidden callback, since closing is the moment at which the result is
    // decided.
    if (c.rewarded) MaxSdk::DeliverReward("rew-a", {"coins", 1});
    MaxSdk::DeliverHidden(F::Rewarded, "rew-a");
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(results, std::vector<R>{c.result});
    // Counted rather than searched for, so a reward handed out twice fails as well.
    EXPECT_EQ(std::count(facade.begin(), facade.end(), "Rewarded"), c.rewarded ? 1 : 0);
    ASSERT_EQ(MaxSdk::Record().Shows.size(), 1u);
    EXPECT_EQ(MaxSdk::Record().Shows[0].Format, F::Rewarded);
    EXPECT_EQ(MaxSdk::Record().Shows[0].Placement, "Boost");
    // The next ad is requested whether or not the reward was earned.
    EXPECT_EQ(Loads(F::Rewarded), (Strings{"rew-a", "rew-a"}));
}

// Both cases open and close alike. Without the reward there is no AdFullyWatch, and the close and
// the caller's result both turn into Skip.
INSTANTIATE_TEST_SUITE_P(Cases, AppLovinRewardedTests,
                         ::testing::Values(RewardedCase{"Rewarded",
                                                        true,
                                                        {"AdRespond(Success)", "AdTryShow", "AdOpened(Success)",
                                                         "AdFullyWatch", "AdClosed(Success)", "AdRequested"},
                                                        R::Success},
                                           RewardedCase{"ClosedEarly",
                                                        false,
                                                        {"AdRespond(Success)", "AdTryShow", "AdOpened(Success)",
                                                         "AdClosed(Skip)", "AdRequested"},
                                                        R::Skip}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AppLovinSourceTests, AnAdThatFailsToDisplayReportsAnErrorOpenAndLoadsAgain) {
    Start();
    Record(*interstitial);
    MaxSdk::DeliverLoaded(F::Interstitial, Info("int-a"));
    QuorlaneAdvertising::ShowInterstitialVideo("Gameplay", Recorder());
    MaxSdk::DeliverDisplayFailed(F::Interstitial, "int-a", Error(-23, "cannot show"));
    // An ad that never opened is not closed either: the error open takes the place of the close,
    // and the next load follows at once.
    EXPECT_EQ(events, (Strings{"AdRespond(Success)", "AdTryShow", "AdOpened(Error)", "AdRequested"}));
    EXPECT_EQ(params[2].ErrorCode, -23);
    EXPECT_EQ(params[2].ErrorMessage, "cannot show");
    EXPECT_EQ(results, std::vector<R>{R::Error});
    // The showing state has to be cleared on this path too, as no hidden callback will come to do
    // it.
    EXPECT_FALSE(QuorlaneAdvertising::IsVideoAdsShowing());
}

TEST_F(AppLovinSourceTests, ALoadFailureIsAnErrorRespondWithTheSdksCodeAndMessage) {
    Start();
    Record(*interstitial);
    MaxSdk::DeliverLoadFailed(F::Interstitial, "int-a", NoFill());
    // The second event is already the request for the next unit: params[0] describes the failed
    // int-a and params[1] the new attempt with int-b.
    ASSERT_EQ(events, (Strings{"AdRespond(Error)", "AdRequested"}));
    EXPECT_EQ(params[0].ErrorCode, 204);
    EXPECT_EQ(params[0].ErrorMessage, "No fill");
    EXPECT_EQ(params[0].AdUnitId, "int-a");
    EXPECT_EQ(params[1].AdUnitId, "int-b");
}

// --- Destroying a loaded ad

struct DestroyCase {
    // The failure text is part of the case because the two sources word their log line
    // differently: "inter" for one, "rewarded" for the other.
    std::string name;
    AdType type;
    std::string failureText;
    friend void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }
};

class AppLovinDestroyTests : public testing::AppLovinFixture, public ::testing::WithParamInterface<DestroyCase> {
protected:
    // The casts to the common base are needed because the conditional operator finds no shared
    // type for two different derived classes by itself.
    AdvertisingSourceBase& Source() {
        return GetParam().type == AdType::Interstitial ? static_cast<AdvertisingSourceBase&>(*interstitial)
                                                       : static_cast<AdvertisingSourceBase&>(*rewarded);
    }
    F Format() const { return GetParam().type == AdType::Interstitial ? F::Interstitial : F::Rewarded; }
    // Builds the id from the type: letter "a" gives int-a or rew-a, so one test body serves both
    // sources.
    std::string Unit(const char* letter) const {
        return std::string(GetParam().type == AdType::Interstitial ? "int-" : "rew-") + letter;
    }
};

TEST_P(AppLovinDestroyTests, DestroyingTheLoadedAdForgetsItResetsTheCountAndLoadsAFreshOne) {
    Start();
    // The failure moves the count to 1 and the load on to unit b. Without this step the first unit
    // would be loaded again in any case, and the last check would prove nothing about the reset.
    MaxSdk::DeliverLoadFailed(Format(), Unit("a"), NoFill());
    MaxSdk::DeliverLoaded(Format(), Info(Unit("b")));
    Record(Source());
    ASSERT_TRUE(Source().IsAdDestroySupported());
    Source().DestroyLoadedAd();
    // The destroyed unit is b, the one that was loaded, not the first in the list.
    EXPECT_EQ(MaxSdk::Record().Destroyed, Strings{std::string(engine::EnumName(Format())) + ":" + Unit("b")});
    EXPECT_EQ(events, (Strings{"AdTryDestroy", "AdDestroy", "AdRequested"}));
    EXPECT_FALSE(Source().IsAdAvailable("Gameplay"));
    // The remembered parameters must go along with the ad, or a destroyed ad would still look like
    // a loaded one.
    EXPECT_EQ(Source().AdSourceData().LastLoadedAdParams, nullptr);
    // A count left at 1 would pick unit b here.
    EXPECT_EQ(Loads(Format()).back(), Unit("a")) << "the count is back at 0";
}

TEST_P(AppLovinDestroyTests, AFailedDestroyIsLoggedAndStillLoadsAgain) {
    Start();
    Record(Source());
    // Start has only requested an ad and none was delivered, so there is nothing to destroy and
    // the attempt fails.
    Source().DestroyLoadedAd();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().failureText));
    // The request after the failure matters: the source keeps trying to obtain an ad instead of
    // staying empty.
    EXPECT_EQ(events, (Strings{"AdTryDestroy", "AdDestroyFailed", "AdRequested"}));
}

INSTANTIATE_TEST_SUITE_P(
    Types, AppLovinDestroyTests,
    ::testing::Values(DestroyCase{"Interstitial", AdType::Interstitial, "Failed to destroy inter ad: "},
                      DestroyCase{"Rewarded", AdType::RewardedVideo, "Failed to destroy rewarded ad: "}),
    [](const auto& info) { return info.param.name; });

struct DestroyTypeCase {
    AdType type;
    bool enabled;
    friend void PrintTo(const DestroyTypeCase& c, std::ostream* os) { *os << engine::EnumName(c.type); }
};

// Needs no fixture, since the question is answered by a static function from the type alone.
class AppLovinDestroyTypeTests : public ::testing::TestWithParam<DestroyTypeCase> {};

TEST_P(AppLovinDestroyTypeTests, OnlyFullScreenAdsCanBeDestroyed) {
    EXPECT_EQ(AppLovinSdkSettings::IsAdDestroyEnabled(GetParam().type), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Types, AppLovinDestroyTypeTests,
                         ::testing::Values(DestroyTypeCase{AdType::None, false},
                                           DestroyTypeCase{AdType::RewardedVideo, true},
                                           DestroyTypeCase{AdType::Interstitial, true},
                                           DestroyTypeCase{AdType::Banner, false}),
                         [](const auto& info) { return std::string(engine::EnumName(info.param.type)); });

TEST_F(AppLovinSourceTests, TheBannerCannotBeDestroyedAsALoadedAd) {
    Start();
    EXPECT_FALSE(banner->IsAdDestroySupported());
}

// --- Banner

TEST_F(AppLovinSourceTests, TheBannerIsCreatedWithTheConfiguredPositionAndColour) {
    Start();
    // A reference into the SDK's record, keyed by unit; at() throws if the banner was never
    // created.
    const auto& record = MaxSdk::Record().Banners.at("ban-a");
    EXPECT_EQ(record.Creates, 1);
    EXPECT_EQ(record.Position, MaxBannerPosition::TopCenter);
    // The three colour values can be represented exactly as floats, so comparing them without a
    // tolerance works.
    EXPECT_EQ(record.BackgroundColor, (MaxColor{1.0f, 0.5f, 0.25f, 1.0f}));
    // Creating the banner does not display it; that takes a separate show.
    EXPECT_FALSE(record.Shown);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AppLovinBannerSource] Banner created"));
}

TEST_F(AppLovinSourceTests, TheBannerIsPreferredOnlyOnceItHasLoaded) {
    Start();
    EXPECT_EQ(banner->Priority(), AdvertisingPriority::MediationMalfunction);
    MaxSdk::DeliverLoadFailed(F::Banner, "ban-a", NoFill());
    // A failed load is not enough to raise the priority; only the loaded callback below does that.
    EXPECT_EQ(banner->Priority(), AdvertisingPriority::MediationMalfunction);
    // Recording starts after the failure, so only the successful response appears in the list.
    Record(*banner);
    MaxSdk::DeliverLoaded(F::Banner, Info("ban-a"));
    EXPECT_EQ(banner->Priority(), AdvertisingPriority::MediationRegular);
    EXPECT_TRUE(banner->IsBannerReadyToShow());
    EXPECT_EQ(events, Strings{"AdRespond(Success)"});
    EXPECT_EQ(mediator->AbTestHandler()->TestNames().at("ban-a"), "test_a");
}

TEST_F(AppLovinSourceTests, RevenueBeforeTheBannerShowsIsKeptAndSentWhenItShows) {
    Start();
    Record(*banner);
    MaxSdk::DeliverLoaded(F::Banner, Info("ban-a"));
    // The banner has loaded but is not on screen. Two different amounts are used so that their
    // order can be checked once they are sent.
    MaxSdk::DeliverRevenuePaid(F::Banner, Info("ban-a", 0.001));
    MaxSdk::DeliverRevenuePaid(F::Banner, Info("ban-a", 0.002));
    EXPECT_TRUE(log.Contains("[AppLovinBannerSource] OnAdRevenuePaidEvent. Cached to be sent later."));
    EXPECT_EQ(banner->CachedRevenueReports(), 2u);
    QuorlaneAdvertising::DisplayBanner("Main", Recorder());
    EXPECT_EQ(results, std::vector<R>{R::Success});
    EXPECT_TRUE(MaxSdk::Record().Banners.at("ban-a").Shown);
    EXPECT_EQ(MaxSdk::Record().Banners.at("ban-a").Placement, "Main");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[AppLovinBannerSource] Actually show ad"));
    // The kept reports follow AdOpened, so an impression is not announced before its banner. They
    // come out in the order of arrival: 0.001, then 0.002.
    EXPECT_EQ(events, (Strings{"AdRespond(Success)", "AdTryShow", "AdOpened(Success)", "ImpressionDataReceived",
                               "ImpressionDataReceived"}));
    EXPECT_DOUBLE_EQ(params[3].Revenue, 0.001);
    EXPECT_DOUBLE_EQ(params[4].Revenue, 0.002);
    EXPECT_EQ(params[1].CreativeId, "creative-ban-a") << "the try-show carries the loaded banner";
    EXPECT_EQ(params[2].AdNetworkName, "NetworkX");
    // The cache is emptied as it is sent; otherwise the next show would report the same revenue
    // again.
    EXPECT_EQ(banner->CachedRevenueReports(), 0u);
    MaxSdk::DeliverClicked(F::Banner, "ban-a");
    EXPECT_EQ(events.back(), "AdClick");
    // Shown, a report goes out at once.
    MaxSdk::DeliverRevenuePaid(F::Banner, Info("ban-a", 0.003));
    EXPECT_EQ(events.back(), "ImpressionDataReceived");
    EXPECT_EQ(banner->CachedRevenueReports(), 0u);
}

TEST_F(AppLovinSourceTests, ABannerAskedForBeforeItLoadsIsShownByItselfOnceItLoads) {
    Start();
    QuorlaneAdvertising::DisplayBanner("Main", Recorder());
    // The caller is told at once that there is no banner, yet the request is remembered: the load
    // below shows it without a second call and without pumping a frame.
    EXPECT_EQ(results, std::vector<R>{R::NotAvailable});
    MaxSdk::DeliverLoaded(F::Banner, Info("ban-a"));
    EXPECT_TRUE(MaxSdk::Record().Banners.at("ban-a").Shown);
    EXPECT_TRUE(banner->IsBannerShown());
}

TEST_F(AppLovinSourceTests, TheBannerShowWaitsFrameByFrameUntilABannerHasLoaded) {
    Start();
    Record(*banner);
    // Calls the source directly, past the facade, which would have answered NotAvailable before
    // reaching it.
    banner->ShowBanner({"Main", nullptr, std::nullopt, {}});
    // The attempt is announced straight away; AdOpened follows only when the banner really
    // appears.
    EXPECT_EQ(events, Strings{"AdTryShow"});
    EXPECT_TRUE(banner->IsWaitingToShow());
    pump.Pump(30);
    EXPECT_FALSE(MaxSdk::Record().Banners.at("ban-a").Shown);
    MaxSdk::DeliverLoaded(F::Banner, Info("ban-a"));
    EXPECT_FALSE(MaxSdk::Record().Banners.at("ban-a").Shown) << "shown by the waiting routine, a frame later";
    pump.Pump(1);
    EXPECT_TRUE(MaxSdk::Record().Banners.at("ban-a").Shown);
    EXPECT_EQ(events, (Strings{"AdTryShow", "AdRespond(Success)", "AdOpened(Success)"}));
}

TEST_F(AppLovinSourceTests, HidingTheBannerStopsAWaitingShow) {
    Start();
    banner->ShowBanner({"Main", nullptr, std::nullopt, {}});
    // Hiding has to cancel the waiting routine, or the load that arrives next would put up a
    // banner the game no longer wants.
    banner->HideBanner();
    EXPECT_FALSE(banner->IsWaitingToShow());
    MaxSdk::DeliverLoaded(F::Banner, Info("ban-a"));
    // Two frames, one more than a waiting show needs once the banner has loaded.
    pump.Pump(2);
    EXPECT_FALSE(banner->IsBannerShown());
}

TEST_F(AppLovinSourceTests, AHiddenBannerCachesRevenueAgainAndHidesOnTheSdk) {
    Start();
    MaxSdk::DeliverLoaded(F::Banner, Info("ban-a"));
    QuorlaneAdvertising::DisplayBanner("Main", Recorder());
    ASSERT_TRUE(banner->IsBannerShown());
    QuorlaneAdvertising::HideBanner(Recorder());
    EXPECT_FALSE(MaxSdk::Record().Banners.at("ban-a").Shown);
    EXPECT_FALSE(banner->IsBannerShown());
    // What counts is whether the banner is on screen now, not whether it was ever shown, so
    // revenue after hiding goes back to the cache.
    MaxSdk::DeliverRevenuePaid(F::Banner, Info("ban-a", 0.001));
    EXPECT_EQ(banner->CachedRevenueReports(), 1u);
}

TEST_F(AppLovinSourceTests, DestroyingTheBannerDestroysItOnTheSdkAndCreatesANewOne) {
    Start();
    MaxSdk::DeliverLoaded(F::Banner, Info("ban-a"));
    banner->DestroyBanner();
    const auto& record = MaxSdk::Record().Banners.at("ban-a");
    EXPECT_EQ(record.Destroys, 1);
    // One creation at start and one right after the destroy, so the unit is not left without a
    // banner.
    EXPECT_EQ(record.Creates, 2);
    // The new banner has not loaded yet, and the load of the old one must not count for it.
    EXPECT_FALSE(banner->IsBannerReadyToShow());
    EXPECT_EQ(banner->AdSourceData().LastLoadedAdParams, nullptr);
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

class AppLovinReplacementTests : public testing::AppLovinFixture {};

// The loaded ads' revenues reach the advertising manager's comparer; the rewarded ad it passed
// over is destroyed through the device wrapper and loads afresh.
TEST_F(AppLovinReplacementTests, ABetterPayingInterstitialServesARewardedRequestAndTheRewardedAdIsDestroyed) {
    Start();
    MaxSdk::DeliverLoaded(MaxAdFormat::Rewarded, Info("rew-a", 0.01));
    // The interstitial pays 0.02 against 0.01 for the rewarded ad, so it is chosen although the
    // game asked for a reward video.
    MaxSdk::DeliverLoaded(MaxAdFormat::Interstitial, Info("int-a", 0.02));
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    ASSERT_EQ(MaxSdk::Record().Shows.size(), 1u);
    EXPECT_EQ(MaxSdk::Record().Shows[0].Format, MaxAdFormat::Interstitial);
    MaxSdk::DeliverDisplayed(MaxAdFormat::Interstitial, "int-a");
    MaxSdk::DeliverHidden(MaxAdFormat::Interstitial, "int-a");
    // The caller of the reward video gets Success even though no reward callback was delivered: an
    // interstitial that was closed normally counts as completed.
    EXPECT_EQ(results, std::vector<AdActionResultType>{AdActionResultType::Success});
    EXPECT_EQ(MaxSdk::Record().Destroyed, std::vector<std::string>{"Rewarded:rew-a"});
    EXPECT_FALSE(rewarded->IsAdAvailable("Boost"));
    // The first entry is the load made at start, the second the fresh one after the destroy.
    EXPECT_EQ(Loads(MaxAdFormat::Rewarded), (std::vector<std::string>{"rew-a", "rew-a"}));
}

TEST_F(AppLovinReplacementTests, WithEqualRevenuesTheRewardedAdIsShown) {
    Start();
    MaxSdk::DeliverLoaded(MaxAdFormat::Rewarded, Info("rew-a", 0.02));
    MaxSdk::DeliverLoaded(MaxAdFormat::Interstitial, Info("int-a", 0.02));
    QuorlaneAdvertising::ShowRewardVideo("Boost", Recorder());
    ASSERT_EQ(MaxSdk::Record().Shows.size(), 1u);
    // The replacement has to pay strictly more: at 0.02 each the requested type wins.
    EXPECT_EQ(MaxSdk::Record().Shows[0].Format, MaxAdFormat::Rewarded);
}

}  // namespace
}  // namespace sdk
