// Health reports: low memory, and watchdog reports raised on another thread that reach the
// families only through the main-thread pump; the previous run's report at module start.

#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/ApplicationHealthAnalytics.h"

#include "sdk/services/AnrChecker.h"
#include "sdk/services/AnrCheckerDesktop.h"
#include "sdk/services/AnrCheckerInitializer.h"

#include "engine/platform/LowMemory.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <thread>

namespace sdk {
namespace {

using testing::InstallRecordingProvider;

// Drives the application health handler with a scripted watchdog and checks what a recording
// provider receives. A test that needs the watchdog calls WithScriptedWatchdog before
// InstallModule, because the latter resolves the handler, which should find the checker already
// bound. Raising the platform's events plays a hang in this run, while its cached text plays one
// left by an earlier run. The last test uses the desktop watchdog and a report file on disk
// instead. The report text gives its title and its thread different names, so a test can tell
// which of them is sent.
constexpr const char* Report =
    R"({"title":"x","device":"desk","name":"n","callstacks":[{"name":"main","state":"BLOCKED","supervised":true,"stack":[{"func":"f","file":"a.cpp","line":4}]}]})";

// A watchdog platform that detects nothing by itself: the test raises its two events directly, on
// whichever thread it likes, and chooses the text that GetCashedStackTrace hands back.
class ScriptedPlatform final : public IAnrCheckerPlatform {
public:
    void StartChecking() override {}
    void StopChecking() override {}
    void GenerateTestAnr() override {}
    std::string GetCashedStackTrace() override { return cached; }
    void SetStackTraceMaxLinesNumber(int) override {}
    void SetLogAllThreads(bool) override {}
    LockedEvent<const std::string&>& OnPossibleAnrDetected() override { return possible; }
    LockedEvent<const std::string&>& OnFalseAnrDetected() override { return falseAlarm; }
    std::string cached;
    LockedEvent<const std::string&> possible;
    LockedEvent<const std::string&> falseAlarm;
};

class HealthTest : public testing::QuorlaneFixture {
protected:
    // The factory lambda captures this, so it is cleared while the fixture it points to still
    // exists.
    void TearDown() override {
        AnrCheckerInitializer::SetPlatformFactory(nullptr);
        QuorlaneFixture::TearDown();
    }
    void WithScriptedWatchdog() {
        // The fixture's cached text is copied when the factory runs, so a test has to fill it
        // before calling WithScriptedWatchdog. The fixture shares ownership of the platform in
        // order to raise its events later.
        AnrCheckerInitializer::SetPlatformFactory([this](const CheckerSettings&) {
            platform = std::make_shared<ScriptedPlatform>();
            platform->cached = cached;
            return platform;
        });
        AnrCheckerInitializer::Initialize();
    }
    // The handler is resolved last, once the installers have run and the recording provider is in
    // place.
    void InstallModule() {
        AnalyticsModuleConfiguration::Configure();
        Quorlane::ServiceLocator().ProcessInstallers();
        provider = InstallRecordingProvider("VantricAnalytics");
        handler = Quorlane::ServiceLocator().Resolve<ApplicationHealthAnalyticsEventHandler>();
    }

    std::string cached;
    std::shared_ptr<ScriptedPlatform> platform;
    std::shared_ptr<testing::RecordingAnalyticsService> provider;
    std::shared_ptr<ApplicationHealthAnalyticsEventHandler> handler;
};

TEST_F(HealthTest, AReportFromAnotherThreadReachesTheFamilyOnlyAfterTheMainThreadPump) {
    WithScriptedWatchdog();
    InstallModule();
    std::thread watchdogThread([this] { platform->possible.Invoke(Report); });
    // Joining first gives the next check its meaning: the event has been raised in full, so an
    // empty list shows a report waiting for the pump and not a slow thread.
    watchdogThread.join();
    EXPECT_TRUE(provider->sent.empty());

    pump.Pump(1);
    ASSERT_EQ(provider->sent.size(), 1u);
    const auto& e = provider->sent[0];
    EXPECT_EQ(e.name, "anr_detected");
    EXPECT_EQ(e.thread, std::this_thread::get_id());
    // The title sent is the thread's name, "main", and not the report's own "x".
    EXPECT_EQ(*e.properties.Find("title"), JsonValue("main"));
    EXPECT_EQ(*e.properties.Find("device"), JsonValue("desk"));
    EXPECT_EQ(*e.properties.Find("stack_trace"),
              JsonValue("main:BLOCKED; isSupervised:True; StackTrace: f a.cpp:4; \n"));

    std::thread falseAlarm([this] { platform->falseAlarm.Invoke(Report); });
    falseAlarm.join();
    pump.Pump(1);
    ASSERT_EQ(provider->sent.size(), 2u);
    EXPECT_EQ(provider->sent[1].name, "anr_false_positive_detected");
    EXPECT_EQ(provider->sent[1].thread, std::this_thread::get_id());
}

TEST_F(HealthTest, TheWatchdogsVerbosityReachesTheFamilies) {
    WithScriptedWatchdog();
    // The level is set before the handler is resolved, and the family is bound before it too;
    // resolving the handler is the step that hands the level on, so its result is not needed.
    Quorlane::ServiceLocator().Resolve<IAnrChecker>()->SetEventSettings(AnrCheckerAnalyticsVerbosityLevel::All);
    AnalyticsModuleConfiguration::Configure();
    Quorlane::ServiceLocator().ProcessInstallers();
    auto service = std::make_shared<testing::RecordingAnalyticsService>("Firebase");
    auto family = std::make_shared<testing::RecordingHealthAnalytics>(service);
    Quorlane::ServiceLocator().Bind<IApplicationHealthAnalytics>().AddInstance(family);
    Quorlane::ServiceLocator().Resolve<ApplicationHealthAnalyticsEventHandler>();
    EXPECT_EQ(family->Level(), AnrCheckerAnalyticsVerbosityLevel::All);
}

TEST_F(HealthTest, LowMemoryIsReportedWithTheTimeSinceStart) {
    InstallModule();
    pump.PumpSeconds(0.5);
    // No pump follows: the report is already recorded when Raise returns, unlike a watchdog
    // report.
    engine::LowMemory::Raise();
    ASSERT_EQ(provider->sent.size(), 1u);
    EXPECT_EQ(provider->sent[0].name, "low_memory_detected");
    const float* seconds = provider->sent[0].properties.Find("time_since_startup")->As<float>();
    ASSERT_NE(seconds, nullptr);
    EXPECT_NEAR(*seconds, Quorlane::RealtimeSinceStartup(), 1e-3);
    // The half second pumped above is the lower bound, which rules out a time that was never
    // advanced.
    EXPECT_GE(*seconds, 0.5f);
}

TEST_F(HealthTest, WithoutAWatchdogTheHandlerSubscribesToNothingElse) {
    InstallModule();
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<IAnrChecker>());
    handler->CheckPreviousSession();
    EXPECT_TRUE(provider->sent.empty());
}

TEST_F(HealthTest, TheHandlerLetsGoOfTheWatchdogWhenItGoes) {
    WithScriptedWatchdog();
    InstallModule();
    EXPECT_EQ(platform->possible.Count(), 1u);
    // The checker is held here so that its subscriber count can still be read after the handler is
    // gone.
    auto checker = Quorlane::ServiceLocator().Resolve<IAnrChecker>();
    EXPECT_EQ(checker->OnPossibleAnrDetected().Count(), 1u);
    // Both the fixture's pointer and the locator's binding are dropped, so neither keeps the
    // handler alive; the count then falls from 1 to 0.
    handler.reset();
    Quorlane::ServiceLocator().UnBind<ApplicationHealthAnalyticsEventHandler>();
    EXPECT_EQ(checker->OnPossibleAnrDetected().Count(), 0u);
}

TEST_F(HealthTest, ThePreviousRunsReportIsSentAtModuleStart) {
    cached = Report;
    WithScriptedWatchdog();
    InstallModule();
    handler->CheckPreviousSession();
    ASSERT_EQ(provider->sent.size(), 1u);
    EXPECT_EQ(provider->sent[0].name, "anr_previous_session_error");
    EXPECT_EQ(*provider->sent[0].properties.Find("title"), JsonValue("main"));
}

// The desktop watchdog end to end: a report file left by a killed run becomes one
// "anr_previous_session_error", and the next start sends none.
TEST_F(HealthTest, AReportFileLeftByAKilledRunIsSentOnce) {
    const auto folder = std::filesystem::path(AssetsRoot()) / "data";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the report is fully written
    // before the watchdog starts.
    std::ofstream(folder / AnrCheckerDesktop::ReportFileName) << Report;

    // The file is written once, outside the loop, so finding no report in the second round shows
    // that the first one used it up.
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            ConfigureSdk();
            Quorlane::Instance();
        }
        AnrCheckerInitializer::Initialize(folder);
        ASSERT_TRUE(Quorlane::ServiceLocator().IsBound<IAnrChecker>());
        AnalyticsModuleConfiguration::Configure();
        auto recording = InstallRecordingProvider("AppMetrica");
        Quorlane::Initialize();
        ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 100));
        int previous = 0;
        // The comparison adds 1 for each matching event and 0 for others, so unrelated events sent
        // during initialisation do not matter.
        for (const auto& e : recording->sent) previous += e.name == "anr_previous_session_error";
        EXPECT_EQ(previous, run == 0 ? 1 : 0) << "run " << run;
        AnrCheckerInitializer::Shutdown();
    }
}

}  // namespace
}  // namespace sdk
