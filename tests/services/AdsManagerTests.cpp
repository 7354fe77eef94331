/*
 * Runs the game's ads manager on top of the real SDK start-up, with simulated ads and a frame pump
 * in place of a clock. A test first says which ad types have fill, then calls StartAll, and then
 * lets time pass through Seconds, which advances a frame and ticks the manager. The manager's
 * collaborators are plain subjects and properties owned by the fixture, so a test plays a
 * purchase, a screen change or a loaded level by setting a value. The results are read from the ad
 * on show, the countdown timer, the blocker lists, the time scale and the saved counters.
 */
#include "services/AdsManager.h"

#include "core/config/AdsConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/core/Time.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "services/RemoteConfig.h"
#include "tests/sdk/ads/AdsFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeRemoteConfigManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using sdk::AdType;

class AdsManagerTest : public sdk::testing::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The two numbers behind most waits below: an interstitial is due after 10 seconds, and a
        // countdown that is released late starts again with at least 3.
        config->InterstitialInterval = 10.0f;
        config->SecondsToShowAdsTimer = 3.0f;
        config->BlockersInter = {EAdsBlocker::Mediation_Loading, EAdsBlocker::UI_IAP, EAdsBlocker::InterStartDelay,
                                 EAdsBlocker::Settings};
        config->BlockersBanner = {EAdsBlocker::Banner_LevelNotLoaded, EAdsBlocker::NoAds_IAP};
        profile->Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
        remote->config->InterstitialInterval = 0.0f;
    }

    // Starts the SDK with the fill given before, then the manager.
    void StartAll() {
        Start();
        AdsManager::Collaborators s;
        s.adsConfig = config;
        s.profile = profile;
        s.remoteConfigManager = remote;
        s.heroEndUpload = heroEndUpload;
        s.buyUpgrade = buyUpgrade;
        s.isLevelLoaded = levelLoaded;
        s.screen = screen;
        // Asks the property at the time of the call, so the manager sees screen changes made after
        // it was built.
        s.currentScreen = [this] { return screen.Value(); };
        // A plain pointer into the pump, which belongs to the base fixture and so outlives the
        // manager, a member of this class.
        s.time = &pump.GetTime();
        manager = std::make_unique<AdsManager>(std::move(s));
        manager->Initialize();
        manager->IsPlaying().Subscribe([this](bool p) { playing.push_back(p); }).AddTo(subs);
    }

    // Frames with the manager ticked, as the scene does.
    void Seconds(double seconds) {
        // Half a frame is added before cutting to a whole number, so that a product such as 3.8 *
        // 60 landing just under 228 does not lose a frame.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The frame comes first, so the tick works with the time of the new frame.
            pump.Pump(1);
            manager->Tick();
        }
    }

    float TimeScale() { return pump.GetTime().TimeScale(); }

    std::shared_ptr<AdsConfig> config = std::make_shared<AdsConfig>();
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    std::shared_ptr<testing::FakeRemoteConfigManager> remote = std::make_shared<testing::FakeRemoteConfigManager>();
    engine::rx::Subject<engine::rx::Unit> heroEndUpload;
    engine::rx::Subject<engine::rx::Unit> buyUpgrade;
    engine::rx::ReactiveProperty<bool> levelLoaded{true};
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    std::unique_ptr<AdsManager> manager;
    std::vector<bool> playing;
    // Declared last and so destroyed first, while the manager and the list its handlers write to
    // still exist.
    engine::rx::CompositeDisposable subs;
};

TEST_F(AdsManagerTest, WithoutFillNoAdEverPlaysAndTheGameKeepsItsTimeAndSavedValues) {
    StartAll();
    int canceled = 0;
    manager->RewardCanceled(EAdsPlacement::Boost).Subscribe([&] { ++canceled; }).AddTo(subs);
    // Two seconds past the interval, so the countdown has had its chance to show something.
    Seconds(12.0);
    EXPECT_FALSE(manager->IsPlaying().Value());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(manager->IsRewardedAdAvailable(EAdsPlacement::Boost));
    // The SDK answers at once that it has nothing: the request ends there.
    manager->ShowRewardedVideo(EAdsPlacement::Boost);
    EXPECT_FALSE(manager->IsPlaying().Value());
    EXPECT_EQ(canceled, 1);
    // The keys must be missing, not just zero: without an ad shown nothing is written to the saved
    // values.
    for (const char* key : {"Quorlane.RewardedVideoCount", "Quorlane.InterstitialVideoCount", "Quorlane.BannerCount"})
        EXPECT_FALSE(prefs.HasKey(key)) << key;
}

TEST_F(AdsManagerTest, TheCountdownShowsAnInterstitialAtZeroTimeAndRestartsWhenItCloses) {
    Fill(AdType::Interstitial);
    StartAll();
    int completed = 0;
    manager->OnShowInterstitialComplete().Subscribe([&] { ++completed; }).AddTo(subs);
    Seconds(5.0);
    // The tolerance of 0.05 is three frames at 60 per second, room for the frame on which the
    // countdown started.
    EXPECT_NEAR(manager->CurrentSecondsToInterstitial(), 5.0f, 0.05f);
    EXPECT_FALSE(ads->ShowingAd());
    Seconds(5.1);
    ASSERT_EQ(ads->ShowingAd(), AdType::Interstitial);
    EXPECT_TRUE(manager->IsPlaying().Value());
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    // The countdown stands while the ad plays, whatever time passes.
    Seconds(30.0);
    EXPECT_EQ(ads->ShowingAd(), AdType::Interstitial);
    ads->FinishAd();
    EXPECT_FALSE(manager->IsPlaying().Value());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(completed, 1);
    // The new countdown begins when the ad closes. If it had started when the ad opened, the 30
    // seconds above would have used it up.
    EXPECT_NEAR(manager->InterTimer().Remained(), 10.0f, 0.05f);
    EXPECT_EQ(prefs.GetInt("Quorlane.InterstitialVideoCount", 0), 1);
}

TEST_F(AdsManagerTest, AnAdRunsOnItsOwnClockWhileGameTimeStands) {
    Fill(AdType::Interstitial);
    ads->SetAdSeconds(4.0f);
    StartAll();
    // The countdown ends at about 10.0, so the ad has already run for about 0.1 seconds. Another
    // 3.8 make 3.9 of its 4 seconds, and the last 0.2 carry it past the end.
    Seconds(10.1);
    ASSERT_EQ(ads->ShowingAd(), AdType::Interstitial);
    const double scaledBefore = pump.GetTime().ScaledTime();
    // It opened when the countdown ran out, a little before.
    Seconds(3.8);
    EXPECT_EQ(ads->ShowingAd(), AdType::Interstitial);
    // Exact equality is right here: at a time scale of zero nothing at all is added to the scaled
    // time.
    EXPECT_DOUBLE_EQ(pump.GetTime().ScaledTime(), scaledBefore);
    Seconds(0.2);
    EXPECT_FALSE(ads->ShowingAd());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(AdsManagerTest, ABlockerAddedTwiceHoldsTheCountdownUntilRemovedTwice) {
    Fill(AdType::Interstitial);
    StartAll();
    Seconds(9.0);
    // Blockers are counted, not just set. After two adds and one removal one hold is left, and the
    // countdown, with 1 second to go, stays paused through the next 5 seconds.
    manager->AddRemoveBlocker(EAdsBlocker::UI_IAP, true);
    manager->AddRemoveBlocker(EAdsBlocker::UI_IAP, true);
    manager->AddRemoveBlocker(EAdsBlocker::UI_IAP, false);
    Seconds(5.0);
    EXPECT_TRUE(manager->InterTimer().IsPaused());
    EXPECT_FALSE(ads->ShowingAd());
    manager->AddRemoveBlocker(EAdsBlocker::UI_IAP, false);
    // Less than the visible countdown was left: it starts again at that length.
    EXPECT_FALSE(manager->InterTimer().IsPaused());
    EXPECT_NEAR(manager->InterTimer().Remained(), 3.0f, 0.05f);
    Seconds(3.1);
    EXPECT_EQ(ads->ShowingAd(), AdType::Interstitial);
}

TEST_F(AdsManagerTest, TheStoreScreenHoldsInterstitialsAndLeavingItGivesTheCountdownBack) {
    Fill(AdType::Interstitial);
    StartAll();
    Seconds(8.0);
    screen.SetValue(EScreen::OfferShop);
    // The screen change alone adds the blocker, through the manager's own subscription, with no
    // tick in between.
    EXPECT_EQ(manager->BlockersInter(), std::vector<EAdsBlocker>{EAdsBlocker::UI_IAP});
    EXPECT_EQ(manager->AdPlace(), "OfferShop");
    Seconds(5.0);
    EXPECT_FALSE(ads->ShowingAd());
    screen.SetValue(EScreen::None);
    EXPECT_TRUE(manager->BlockersInter().empty());
    // Only 2 seconds were left at the pause, so leaving the store raises the rest to the visible
    // 3.
    EXPECT_NEAR(manager->InterTimer().Remained(), 3.0f, 0.05f);
    EXPECT_EQ(manager->AdPlace(), "Gameplay");
}

TEST_F(AdsManagerTest, ARewardedVideoWatchedToTheEndGrantsItsPlacementsRewardWithTheGameStopped) {
    Fill(AdType::RewardedVideo);
    StartAll();
    std::vector<RewardedType> granted;
    int completedAsUnit = 0;
    // The same completion is offered in two forms, one carrying the reward and one only saying
    // that it happened. Both have to fire, and once each.
    manager->GetRewardCompletionHandler(EAdsPlacement::Boost)
        .Subscribe([&](const RewardedType& r) { granted.push_back(r); })
        .AddTo(subs);
    manager->RewardCompleted(EAdsPlacement::Boost).Subscribe([&] { ++completedAsUnit; }).AddTo(subs);
    ASSERT_TRUE(manager->IsRewardedAdAvailable(EAdsPlacement::Boost));
    // Built from an upgrade because the constructor takes one, then cleared so that the boost is
    // the only reward it carries.
    RewardedType boost(EUpgrade{});
    boost.UpgradeType.reset();
    boost.GetBoost = true;
    manager->ShowRewardedVideo(EAdsPlacement::Boost, boost);
    EXPECT_TRUE(manager->IsPlaying().Value());
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    ads->FinishAd();
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_TRUE(granted[0].GetBoost);
    EXPECT_EQ(completedAsUnit, 1);
    EXPECT_FALSE(manager->IsPlaying().Value());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(prefs.GetInt("Quorlane.RewardedVideoCount", 0), 1);
}

TEST_F(AdsManagerTest, ARewardedVideoClosedEarlyCancelsInsteadOfGranting) {
    Fill(AdType::RewardedVideo);
    StartAll();
    int completed = 0, canceled = 0;
    manager->RewardCompleted(EAdsPlacement::Trolley).Subscribe([&] { ++completed; }).AddTo(subs);
    manager->RewardCanceled(EAdsPlacement::Trolley).Subscribe([&] { ++canceled; }).AddTo(subs);
    manager->ShowRewardedVideo(EAdsPlacement::Trolley);
    // CloseAd ends the video before its reward and FinishAd after it. The difference decides
    // between canceled and completed.
    ads->CloseAd();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(canceled, 1);
    EXPECT_FALSE(manager->IsPlaying().Value());
}

TEST_F(AdsManagerTest, ARewardedRequestIsServedByALoadedInterstitialAndStillGrants) {
    Fill(AdType::Interstitial);
    StartAll();
    int completed = 0, interstitialsComplete = 0;
    manager->RewardCompleted(EAdsPlacement::TripleGem).Subscribe([&] { ++completed; }).AddTo(subs);
    manager->OnShowInterstitialComplete().Subscribe([&] { ++interstitialsComplete; }).AddTo(subs);
    // Only an interstitial has fill, yet the rewarded placement counts as available because the
    // manager can fall back on it.
    ASSERT_TRUE(manager->IsRewardedAdAvailable(EAdsPlacement::TripleGem));
    manager->ShowRewardedVideo(EAdsPlacement::TripleGem);
    ASSERT_EQ(ads->ShowingAd(), AdType::Interstitial);
    ads->FinishAd();
    EXPECT_EQ(completed, 1);
    // The substitute also reports itself as a finished interstitial, so one ad raises both events.
    EXPECT_EQ(interstitialsComplete, 1);
    EXPECT_FALSE(manager->IsPlaying().Value());
}

TEST_F(AdsManagerTest, FreeModeCompletesWithinTheCallWithoutAnAd) {
    StartAll();
    manager->SetRewardedFree(true);
    int completed = 0;
    manager->RewardCompleted(EAdsPlacement::Gameplay).Subscribe([&] { ++completed; }).AddTo(subs);
    // Drops what was recorded during start-up, so that the list holds only the changes made by the
    // next call.
    playing.clear();
    manager->ShowRewardedVideo(EAdsPlacement::Gameplay);
    EXPECT_EQ(completed, 1);
    // No frame is pumped after the call, so both changes happen inside it and a listener sees the
    // playing state come and go.
    EXPECT_EQ(playing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ads->ShowingAd());
}

TEST_F(AdsManagerTest, OwningNoAdsBlocksTheBannerAndStopsBannerAndInterstitialLoadingOnly) {
    // Set before the start, so the manager has to apply the state it finds and not only later
    // changes.
    profile->Offer->NoAdsProduct->SetValue(true);
    StartAll();
    EXPECT_EQ(manager->BlockersBanner(), std::vector<EAdsBlocker>{EAdsBlocker::NoAds_IAP});
    const int active = sdk::AdvertisingSettings::Instance().ActiveLoadingAdModules;
    // The setting is a mask of ad types, and with the product owned only the rewarded bit is left.
    // Giving the product up restores 7, the three lowest bits.
    EXPECT_EQ(active, static_cast<int>(AdType::RewardedVideo));
    profile->Offer->NoAdsProduct->SetValue(false);
    EXPECT_TRUE(manager->BlockersBanner().empty());
    EXPECT_EQ(sdk::AdvertisingSettings::Instance().ActiveLoadingAdModules, 7);
}

TEST_F(AdsManagerTest, AnOpenAdRemembersTheLastNonZeroTimeScaleAndRestoresIt) {
    Fill(AdType::RewardedVideo);
    pump.GetTime().SetTimeScale(0.5f);
    StartAll();
    // At the moment the ad opens the scale is already 0. Saving that value would leave the game
    // frozen after the ad, so 0.5, the last scale above zero, has to come back.
    pump.GetTime().SetTimeScale(0.0f);  // paused for another reason
    manager->ShowRewardedVideo(EAdsPlacement::Boost);
    ads->FinishAd();
    EXPECT_FLOAT_EQ(TimeScale(), 0.5f);
}

TEST_F(AdsManagerTest, AnInterstitialThatFailsToShowWaitsForTheNextLoad) {
    Fill(AdType::Interstitial);
    StartAll();
    // Hits only the next attempt, which comes when the countdown ends at about 10 seconds. The one
    // after it, about 3 seconds later, is displayed normally.
    ads->FailNextDisplay(AdType::Interstitial);
    Seconds(10.1);
    EXPECT_FALSE(manager->IsPlaying().Value());
    EXPECT_FALSE(ads->ShowingAd());
    // The failed ad was replaced by a fresh load, which marks the interstitial loaded again and
    // gives the countdown its visible length.
    Seconds(3.1);
    EXPECT_EQ(ads->ShowingAd(), AdType::Interstitial);
}

struct FirstInterCase {
    const char* name;
    EFirstInter rule;
    bool tickShows;  // without the releasing event
};

// The base fixture is already a test class, so only the parameter interface is added. Deriving
// from TestWithParam would bring in a second copy of the test base.
class FirstInterTest : public AdsManagerTest, public ::testing::WithParamInterface<FirstInterCase> {};

TEST_P(FirstInterTest, TheRemoteRuleHoldsTheFirstInterstitialUntilItsEvent) {
    Fill(AdType::Interstitial);
    remote->config->FirstInterType = GetParam().rule;
    StartAll();
    remote->ready.SetValue(ERemoteConfigState::Received);
    // Half a second past the full interval, so in the held cases it is the rule that keeps the ad
    // back and not the remaining time.
    Seconds(10.5);
    EXPECT_EQ(ads->ShowingAd().has_value(), GetParam().tickShows);
}

INSTANTIATE_TEST_SUITE_P(Rules, FirstInterTest,
                         ::testing::Values(FirstInterCase{"none", EFirstInter::None, true},
                                           FirstInterCase{"first_upload", EFirstInter::FirstUpload, false},
                                           FirstInterCase{"second_level", EFirstInter::SecondLevel, false},
                                           FirstInterCase{"by_events", EFirstInter::ByEvents, false},
                                           FirstInterCase{"first_upgrade", EFirstInter::FirstUpgrade, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, TheFirstUpgradeReleasesTheFirstInterstitialWithAtLeastTheVisibleCountdown) {
    Fill(AdType::Interstitial);
    remote->config->FirstInterType = EFirstInter::FirstUpgrade;
    StartAll();
    // The remote rule arrives with 2 seconds left on the countdown, which shows that the hold also
    // takes effect on one already running. The next 5 seconds would otherwise have brought the ad.
    Seconds(8.0);
    remote->ready.SetValue(ERemoteConfigState::Received);
    Seconds(5.0);
    EXPECT_FALSE(ads->ShowingAd());
    buyUpgrade.OnNext();
    EXPECT_NEAR(manager->InterTimer().Remained(), 3.0f, 0.05f);
    Seconds(3.1);
    EXPECT_EQ(ads->ShowingAd(), AdType::Interstitial);
    // Only the first upgrade releases.
    ads->FinishAd();
    EXPECT_TRUE(manager->BlockersInter().empty());
}

TEST_F(AdsManagerTest, UnderByEventsNeitherTheTickNorACallerShowsBeforeTheCountdownRanOut) {
    Fill(AdType::Interstitial);
    remote->config->FirstInterType = EFirstInter::ByEvents;
    StartAll();
    Seconds(4.0);
    remote->ready.SetValue(ERemoteConfigState::Received);
    // Together with the 4 seconds before, this is more than twice the interval, so a countdown
    // still running would have ended long ago.
    Seconds(20.0);
    EXPECT_FALSE(ads->ShowingAd());
    // A direct request is held by the same blocker as the countdown and is dropped without an
    // error.
    manager->ShowInterstitialVideo();
    EXPECT_FALSE(ads->ShowingAd());
    EXPECT_EQ(manager->BlockersInter(), std::vector<EAdsBlocker>{EAdsBlocker::InterStartDelay});
}

TEST_F(AdsManagerTest, TheBannerFollowsItsBlockersOncePerFrame) {
    Fill(AdType::Banner);
    // Set before the start, so the banner is blocked from the first frame although an ad is ready.
    levelLoaded.SetValue(false);
    StartAll();
    std::shared_ptr<sdk::DesktopBannerSource> banner;
    // The banner belongs to the desktop mediator, which is picked by type from all registered
    // ones. If there is none the pointer stays null and the assertion below stops the test.
    for (auto& m : sdk::Quorlane::ServiceLocator().ResolveMany<sdk::IAdvertisingMediator>())
        if (auto desktop = std::dynamic_pointer_cast<sdk::DesktopMediator>(m)) banner = desktop->Banner();
    ASSERT_TRUE(banner);
    pump.Pump(1);
    EXPECT_FALSE(banner->IsBannerShown());
    // Three changes within one frame, the last one leaving the banner allowed. None of them acts
    // at once: the next frame looks at the final state only, which spares the banner the flicker
    // in between.
    levelLoaded.SetValue(true);
    levelLoaded.SetValue(false);
    levelLoaded.SetValue(true);
    EXPECT_FALSE(banner->IsBannerShown());
    // The pump alone is enough, without a manager tick, so the banner is updated by a frame
    // callback and not by Tick.
    pump.Pump(1);
    EXPECT_TRUE(banner->IsBannerShown());
    levelLoaded.SetValue(false);
    pump.Pump(1);
    EXPECT_FALSE(banner->IsBannerShown());
}

}  // namespace
}  // namespace game
