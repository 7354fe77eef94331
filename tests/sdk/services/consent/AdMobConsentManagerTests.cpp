/*
 * Checks how the consent manager drives a consent platform, from the info update through loading
 * and showing a form to the events, analytics calls and stored form number that follow. The first
 * fixture uses a scripted platform whose callbacks can be held back, so timeouts, retries and late
 * answers play out frame by frame. The second puts the desktop platform under the same manager and
 * reads the results back from the preferences. Between them, one test covers the consent string on
 * its own.
 */
#include "sdk/services/consent/AdMobConsentManager.h"
#include "sdk/services/consent/AdMobSettings.h"
#include "sdk/services/consent/ConsentChoice.h"
#include "sdk/services/consent/DesktopUserMessagingPlatform.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/analytics/IUserAnalyticsService.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"
#include "sdk/core/privacy/ICmpInfo.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/rx/MainThreadDispatcher.h"
#include "tests/sdk/core/SdkFixture.h"

#include <fmt/format.h>

namespace sdk {
namespace {

using engine::LogLevel;

// A consent platform the test answers by hand: each request waits in a queue until released.
class ScriptedPlatform final : public IUserMessagingPlatform {
public:
    // Refers to its platform and must not outlive it. Show only counts the call and stores the
    // callback, so the form stays up until the test calls Close.
    struct Form final : IConsentForm {
        ScriptedPlatform& owner;
        explicit Form(ScriptedPlatform& o) : owner(o) {}
        void Show(FormCallback cb) override {
            ++owner.shows;
            owner.pendingShow = std::move(cb);
        }
    };

    ConsentStatus status = ConsentStatus::Unknown;
    ConsentStatus statusAfterUpdate = ConsentStatus::Required;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Required;
    bool formAvailable = true;
    bool answerUpdates = true;
    bool failLoads = false;
    bool answerLoads = true;
    std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> pendingLoad;
    int updates = 0, loads = 0, shows = 0, privacyShows = 0;
    FormCallback pendingShow;

    ConsentStatus GetConsentStatus() const override { return status; }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override { return privacy; }
    // With answerUpdates off the callback is dropped, not stored, so that request can never be
    // answered and only the manager's timeout ends the wait. Otherwise the status changes before
    // the callback runs, so code inside it already reads the new value.
    void Update(bool, FormCallback cb) override {
        ++updates;
        if (!answerUpdates) return;
        status = statusAfterUpdate;
        cb(std::nullopt);
    }
    void Reset() override { status = ConsentStatus::Unknown; }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    void LoadConsentForm(std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> cb) override {
        ++loads;
        if (!answerLoads) {
            pendingLoad = std::move(cb);
            return;
        }
        if (failLoads) {
            cb(nullptr, FormError{3, "no fill"});
        } else {
            cb(std::make_shared<Form>(*this), std::nullopt);
        }
    }
    // Shares pendingShow with Form::Show, so one Close serves both kinds of form, and a second
    // show would overwrite the first callback.
    void ShowPrivacyOptionsForm(FormCallback cb) override {
        ++privacyShows;
        pendingShow = std::move(cb);
    }
    void SetRaiseCallbacksOnMainThread(bool) override {}

    // Needs a form to be up, since it calls the stored callback. An error leaves the status as it
    // was, while a plain close sets Obtained before the callback, so the manager sees the final
    // status.
    void Close(std::optional<FormError> error = std::nullopt) {
        // The callback is moved out and the slot cleared before the call, so a callback that shows
        // another form can store its own without losing it.
        auto cb = std::move(pendingShow);
        pendingShow = nullptr;
        if (error)
            status = status;  // the player's answer is not recorded on an error
        else
            status = ConsentStatus::Obtained;
        cb(error);
    }
};

class RecordingUserAnalytics final : public IUserAnalyticsService {
public:
    std::vector<int> closedForms;
    std::vector<int> tries;
    void SendCmpClosed(const ICmpInfo& info) override { closedForms.push_back(info.Num()); }
    void SendTryShowUpdateCmp(int formNumber) override { tries.push_back(formNumber); }
};

class AdMobConsentManagerTests : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        AdMobSettings::Reset();
        runner = Quorlane::ServiceLocator().Resolve<IRoutineRunner>();
        manager = std::make_shared<AdMobConsentManager>(platform);
        manager->OnConsentFormClosed().Add([this] { events.push_back("closed"); });
        manager->OnConsentStatusUpdate().Add([this] { events.push_back("status"); });
        manager->OnConsentFormShowed().Add([this] { events.push_back("showed"); });
    }
    void TearDown() override {
        manager.reset();
        AdMobSettings::Reset();
        QuorlaneFixture::TearDown();
    }
    engine::RoutineHandle Run(engine::Routine r) { return runner->Run(std::move(r)); }
    // The limit counts frames: at 60 a second, 600 is ten seconds of pumped time. A failed
    // ASSERT_TRUE leaves only this helper, and the test goes on.
    void Finish(const engine::RoutineHandle& h, int frames = 600) {
        ASSERT_TRUE(pump.PumpUntil([&] { return !h.IsRunning(); }, frames));
    }
    // The settings asset with the given attempts, delay and timeout.
    void WriteSettings(int attempts, float delay, float timeout) {
        WriteAsset("AdMob", "AdMobSettings",
                   fmt::format(R"({{"ApplicationId": {{"Ios": "", "Android": "", "Web": ""}},
                       "InitialConsentFormShowAttempts": {}, "InitialConsentFormRetryDelay": {},
                       "ConsentInfoUpdateTimeout": {}}})",
                               attempts, delay, timeout));
        // Reset follows the write so that the next read takes the new asset and not settings
        // cached earlier. Tests therefore call this before they run Initialize.
        AdMobSettings::Reset();
    }
    void BindAnalytics() { Quorlane::ServiceLocator().Bind<IUserAnalyticsService>().FromInstance(analytics); }

    std::shared_ptr<ScriptedPlatform> platform = std::make_shared<ScriptedPlatform>();
    std::shared_ptr<RecordingUserAnalytics> analytics = std::make_shared<RecordingUserAnalytics>();
    std::shared_ptr<IRoutineRunner> runner;
    std::shared_ptr<AdMobConsentManager> manager;
    std::vector<std::string> events;
};

// The number is sent first and raised afterwards: the form is reported as 1 and the preference
// then holds 2. A clean close raises closed before status.
TEST_F(AdMobConsentManagerTests, TheFirstFormCarriesNumberOneAndRaisesTheStoredNumber) {
    BindAnalytics();
    Finish(Run(manager->Initialize()));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "AdMobConsentManager: OnInitializeConsentInfo: Success with Status: Required"));
    auto show = Run(manager->ShowInitialConsentForm());
    pump.Pump(3);
    ASSERT_EQ(platform->shows, 1);
    EXPECT_TRUE(show.IsRunning());
    platform->Close();
    Finish(show);
    EXPECT_EQ(analytics->closedForms, std::vector<int>{1});
    EXPECT_EQ(prefs.GetInt("Quorlane.Cmp.FormNum"), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "status"}));
    // Passed: a second initial form is skipped.
    Finish(Run(manager->ShowInitialConsentForm()));
    EXPECT_EQ(platform->shows, 1);
}

// The configured 0.2 s is raised to a floor of 1 s. The routine still waits after 50 frames, and
// the 30 more that Finish allows make 80, about 1.33 s, so the timeout has to fall between 0.83 s
// and 1.33 s.
TEST_F(AdMobConsentManagerTests, ASilentPlatformTimesOutAfterAtLeastOneSecond) {
    WriteSettings(3, 0.5f, 0.2f);
    platform->answerUpdates = false;
    auto h = Run(manager->Initialize());
    pump.Pump(50);  // 0.83 s at 60 frames a second
    EXPECT_TRUE(h.IsRunning());
    Finish(h, 30);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "AdMobConsentManager: consent info update timed out after 1 s. ConsentStatus: Unknown"));
}

TEST_F(AdMobConsentManagerTests, ASecondInitializeDoesNothing) {
    Finish(Run(manager->Initialize()));
    log.Clear();
    auto again = Run(manager->Initialize());
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(platform->updates, 1);
    EXPECT_FALSE(log.Contains("Start initializing AdMobConsentManager"));
}

// Zero attempts are raised to one, as the single load and "Attempt 1 of 1" show. The limit of 20
// frames, a third of a second, leaves no room for a long wait. A run that uses up its attempts
// still raises closed, but not status.
TEST_F(AdMobConsentManagerTests, NoAttemptsStillMeansOneAndANegativeDelayNoWait) {
    WriteSettings(0, -2.0f, 10.0f);
    Finish(Run(manager->Initialize()));
    platform->failLoads = true;
    Finish(Run(manager->ShowInitialConsentForm()), 20);
    EXPECT_EQ(platform->loads, 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "AdMobConsentManager: ShowInitialConsentForm: consent form is not available. Attempt 1 of 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "the initial consent form was not passed after 1 attempts. ConsentStatus: Required"));
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// The first failed close raises no event because a retry remains; only the second, the last of
// two, raises closed. No answer was recorded, so status is not raised, analytics gets no closed
// form and the form number stays at 1.
TEST_F(AdMobConsentManagerTests, AnErrorOnTheLastAttemptRaisesOnlyTheClose) {
    WriteSettings(2, 0.5f, 10.0f);
    BindAnalytics();
    Finish(Run(manager->Initialize()));
    auto show = Run(manager->ShowInitialConsentForm());
    pump.Pump(2);
    platform->Close(FormError{7, "dismissed"});
    pump.Pump(2);
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "AdMobConsentManager: OnCloseInitialConsentForm: Code: 7 Message: dismissed ConsentStatus: Required"));
    EXPECT_EQ(platform->shows, 1);
    pump.Pump(40);  // the retry waits half a second, then loads anew
    ASSERT_EQ(platform->shows, 2);
    EXPECT_EQ(platform->loads, 2);
    platform->Close(FormError{7, "dismissed"});
    Finish(show);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    EXPECT_TRUE(analytics->closedForms.empty());
    EXPECT_EQ(prefs.GetInt("Quorlane.Cmp.FormNum", 1), 1);
}

// Both the status and the privacy requirement are NotRequired, and the two skips log different
// reasons: consent not required for the initial form, consent not mutable for the update form. A
// skipped initial form raises no closed event, unlike one whose attempts are used up.
TEST_F(AdMobConsentManagerTests, NotRequiredSkipsBothFormsWithoutEvents) {
    platform->statusAfterUpdate = ConsentStatus::NotRequired;
    platform->privacy = PrivacyOptionsRequirementStatus::NotRequired;
    Finish(Run(manager->Initialize()));
    Finish(Run(manager->ShowInitialConsentForm()));
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "AdMobConsentManager: ShowInitialConsentForm is skipped: user consent is not required. "
                             "ConsentStatus: NotRequired"));
    manager->TryShowUpdateConsentForm();
    pump.Pump(5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "AdMobConsentManager: ShowUpdateConsentForm is skipped: user consent is not mutable. "
                             "ConsentStatus: NotRequired"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(platform->shows + platform->privacyShows, 0);
}

// Initialize is not called here: the update request itself asks the platform once because the
// status is Unknown. As the answer is still Unknown, the request is skipped even though the
// privacy options are Required.
TEST_F(AdMobConsentManagerTests, AnUnknownStatusIsRefreshedBeforeTheUpdateFormAndStaysSkipped) {
    platform->statusAfterUpdate = ConsentStatus::Unknown;
    manager->TryShowUpdateConsentForm();
    pump.Pump(5);
    EXPECT_EQ(platform->updates, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "user consent is not mutable. ConsentStatus: Unknown"));
    // The skip frees the next request.
    platform->statusAfterUpdate = ConsentStatus::Obtained;
    // Set back to Unknown so that the second request has to refresh too; this time the answer is
    // Obtained and the privacy form opens.
    platform->status = ConsentStatus::Unknown;
    BindAnalytics();
    manager->TryShowUpdateConsentForm();
    pump.Pump(5);
    EXPECT_EQ(platform->privacyShows, 1);
    manager->TryShowUpdateConsentForm();  // ignored while the form is up
    pump.Pump(5);
    EXPECT_EQ(platform->privacyShows, 1);
    platform->Close();
    pump.Pump(2);
    EXPECT_EQ(events, (std::vector<std::string>{"showed", "closed", "status"}));
    EXPECT_EQ(analytics->tries, std::vector<int>{1});
    EXPECT_EQ(analytics->closedForms, std::vector<int>{1});
}

// Unlike an initial form, an update form closed with an error raises status after closed. The
// status was Obtained before and the error leaves it so; only the analytics report and the raise
// of the number are held back.
TEST_F(AdMobConsentManagerTests, AnUpdateFormClosedWithAnErrorRaisesBothEventsAndKeepsTheNumber) {
    platform->statusAfterUpdate = ConsentStatus::Obtained;
    BindAnalytics();
    Finish(Run(manager->Initialize()));
    manager->TryShowUpdateConsentForm();
    pump.Pump(3);
    platform->Close(FormError{2, "gone"});
    pump.Pump(2);
    EXPECT_EQ(events, (std::vector<std::string>{"showed", "closed", "status"}));
    EXPECT_TRUE(log.Contains(
        LogLevel::Info, "AdMobConsentManager: OnCloseUpdateConsentForm: Code: 2 Message: goneConsentStatus: Obtained"));
    EXPECT_TRUE(analytics->closedForms.empty());
    EXPECT_EQ(prefs.GetInt("Quorlane.Cmp.FormNum", 1), 1);
}

// With one attempt, the load timeout ends the whole run. The 100 frames and the 30 that Finish
// allows make 130, about 2.17 s, just past the limit of 2 s.
TEST_F(AdMobConsentManagerTests, ASilentFormLoadFailsAfterTheTimeoutAndALateAnswerStillCounts) {
    WriteSettings(1, 0.0f, 2.0f);
    Finish(Run(manager->Initialize()));
    platform->answerLoads = false;
    auto show = Run(manager->ShowInitialConsentForm());
    pump.Pump(100);  // 1.7 s: still waiting
    EXPECT_TRUE(show.IsRunning());
    Finish(show, 30);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "AdMobConsentManager: consent form load timed out after 2 s. ConsentStatus: Required"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the initial consent form was not passed after 1 attempts."));
    EXPECT_FALSE(manager->IsConsentFormAvailable());
    // The routine has ended, but the manager still takes the form from the late callback. Until
    // then it reports no form although the platform's formAvailable is true, so its answer rests
    // on a loaded form.
    platform->pendingLoad(std::make_shared<ScriptedPlatform::Form>(*platform), std::nullopt);
    EXPECT_TRUE(manager->IsConsentFormAvailable());
}

TEST(ConsentChoice, TheEncodedStringIsWhatTheIabLibraryReads) {
    // Checked with @iabtechlabtcf/core 1.5.22: purposes 1, 3, 4, 7, special feature 2, CMP 2,
    // vendor list 1, policy 5, service specific, created 2024-05-02T10:30:15.4Z.
    ConsentChoice choice;
    // Purposes are numbered from 1 but stored from index 0, so purpose 7 sits at index 6, and
    // special feature 2 at index 1 in the same way.
    for (int p : {1, 3, 4, 7}) choice.Purposes[static_cast<std::size_t>(p - 1)] = true;
    choice.SpecialFeatures[1] = true;
    // The time counts tenths of a second since the Unix epoch: 17146458154 is 1714645815.4 s,
    // which is the 10:30:15.4 above.
    const TcStringFields fields{2, 1, 1, TcfDateTime(TcfDateTime::duration(17146458154))};
    const std::string encoded = EncodeTcString(choice, fields);
    EXPECT_EQ(encoded, "CP-AjAqP-AjAqACABBENABFkALIAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(DecodeChoice(encoded), choice);
    EXPECT_EQ(DecodeChoice(EncodeTcString(ConsentChoice::None(), fields)), ConsentChoice::None());
    EXPECT_EQ(DecodeChoice("not a string"), std::nullopt);
}

class DesktopConsentTests : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        AdMobSettings::Reset();
        DesktopConsentSettings::Reset();
        runner = Quorlane::ServiceLocator().Resolve<IRoutineRunner>();
    }
    void TearDown() override {
        DesktopConsentSettings::Reset();
        QuorlaneFixture::TearDown();
    }
    // One start: the desktop platform and the manager, the initial form answered by `answer`.
    void Start(ScriptedConsentPresenter::Answer answer) {
        auto dispatcher = Quorlane::ServiceLocator().Resolve<engine::rx::MainThreadDispatcher>();
        // Each call builds a new platform and manager over the same prefs, so a second Start in
        // one test acts as a restart of the game. The fixed clock keeps the encoded time the same
        // on each run.
        platform = std::make_shared<DesktopUserMessagingPlatform>(
            prefs, dispatcher, DesktopConsentSettings::Instance(),
            [] { return TcfDateTime(TcfDateTime::duration(17146458154)); });
        platform->SetPresenter(std::make_shared<ScriptedConsentPresenter>(answer));
        manager = std::make_shared<AdMobConsentManager>(platform);
        auto init = runner->Run(manager->Initialize());
        ASSERT_TRUE(pump.PumpUntil([&] { return !init.IsRunning(); }, 100));
        shown = runner->Run(manager->ShowInitialConsentForm());
        // The result is not checked, because with Ask the form stays open and the routine is still
        // running after 100 frames; tests that depend on the outcome look at shown.
        pump.PumpUntil([&] { return !shown.IsRunning(); }, 100);
    }
    std::shared_ptr<IRoutineRunner> runner;
    std::shared_ptr<DesktopUserMessagingPlatform> platform;
    std::shared_ptr<AdMobConsentManager> manager;
    engine::RoutineHandle shown;
};

TEST_F(DesktopConsentTests, AcceptingStoresTheChoiceAndTheNextStartShowsNothing) {
    Start(ScriptedConsentPresenter::Answer::Accept);
    EXPECT_FALSE(shown.IsRunning());
    // The default of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(prefs.GetInt("IABTCF_gdprApplies", -1), 1);
    EXPECT_EQ(prefs.GetString("IABTCF_AddtlConsent", "x"), "");
    EXPECT_EQ(DecodeChoice(prefs.GetString("IABTCF_TCString")), ConsentChoice::All());
    EXPECT_EQ(prefs.GetInt("Quorlane.Cmp.FormNum"), 2);
    log.Clear();
    Start(ScriptedConsentPresenter::Answer::Ask);
    EXPECT_FALSE(shown.IsRunning());
    EXPECT_TRUE(log.Contains("ConsentStatus: Obtained"));
    EXPECT_EQ(prefs.GetInt("Quorlane.Cmp.FormNum"), 2);
}

TEST_F(DesktopConsentTests, RejectingStoresAStringWithNoPurposes) {
    Start(ScriptedConsentPresenter::Answer::Reject);
    const auto choice = DecodeChoice(prefs.GetString("IABTCF_TCString"));
    ASSERT_TRUE(choice);
    EXPECT_EQ(*choice, ConsentChoice::None());
}

TEST_F(DesktopConsentTests, APlayerWhoHasNotDecidedHoldsTheInitialForm) {
    Start(ScriptedConsentPresenter::Answer::Ask);
    EXPECT_TRUE(shown.IsRunning());
    EXPECT_FALSE(prefs.HasKey("IABTCF_TCString"));
}

TEST_F(DesktopConsentTests, NotRequiredShowsNoFormAndStoresThatGdprDoesNotApply) {
    WriteAsset("AdMob", "DesktopConsentSettings",
               R"({"IsConsentRequired": false, "CmpId": 2, "CmpVersion": 1, "VendorListVersion": 1})");
    // SetUp reset the settings before this asset existed. Resetting again after the write makes
    // sure that Start, which reads Instance, gets the new values.
    DesktopConsentSettings::Reset();
    Start(ScriptedConsentPresenter::Answer::Ask);
    EXPECT_FALSE(shown.IsRunning());
    EXPECT_EQ(manager->IsUserConsentMutable(), false);
    EXPECT_EQ(prefs.GetInt("IABTCF_gdprApplies", -1), 0);
    EXPECT_FALSE(prefs.HasKey("IABTCF_TCString"));
}

TEST_F(DesktopConsentTests, ThePrivacyOptionsFormShowsTheStoredChoice) {
    Start(ScriptedConsentPresenter::Answer::Reject);
    // Answers at once with All while it records what it was given, so the old choice, None, is
    // found in the recorder and the new one in the preferences.
    struct Recorder final : IConsentFormPresenter {
        std::optional<ConsentChoice> shown;
        bool privacy = false;
        void Present(const ConsentChoice& c, bool p, std::function<void(ConsentChoice)> done) override {
            shown = c;
            privacy = p;
            done(ConsentChoice::All());
        }
    };
    auto recorder = std::make_shared<Recorder>();
    platform->SetPresenter(recorder);
    manager->TryShowUpdateConsentForm();
    pump.Pump(10);
    ASSERT_TRUE(recorder->shown);
    EXPECT_EQ(*recorder->shown, ConsentChoice::None());
    EXPECT_TRUE(recorder->privacy);
    EXPECT_EQ(DecodeChoice(prefs.GetString("IABTCF_TCString")), ConsentChoice::All());
    // Two forms were closed: the initial one took the number from 1 to 2, and this one from 2 to
    // 3.
    EXPECT_EQ(prefs.GetInt("Quorlane.Cmp.FormNum"), 3);
}

}  // namespace
}  // namespace sdk
