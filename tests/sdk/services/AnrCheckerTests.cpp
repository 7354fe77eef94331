// The watchdog facade, its report records and its start-up hook, over a recording bridge.

#include "sdk/services/AnrChecker.h"
#include "sdk/services/AnrCheckerDesktop.h"
#include "sdk/services/AnrCheckerInitializer.h"

#include "tests/sdk/core/SdkFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace sdk {
namespace {

// Checks the watchdog facade from its start-up hook down to the bridge it drives, with a recording
// bridge in place of a native one. The fixture hands the initializer a factory that keeps the
// bridge it makes, so a test can start the facade through the hook, raise events or set a cached
// report on the bridge, and see what came out. Asset settings, failures to start and the
// one-active-checker rule are covered too. The last tests parse this sample report directly and
// check the settings constructor.
constexpr const char* Report = R"({"title":"ignored","device":"Pixel 7","name":"anr","callstacks":[
  {"name":"main","state":"BLOCKED","supervised":true,"stack":[
    {"func":"Game.Update","file":"Game.cs","line":12},{"func":"Engine.Loop","file":"Loop.cs","line":3}]},
  {"name":"render","state":"WAITING","supervised":false,"stack":[]}]})";

class RecordingPlatform final : public IAnrCheckerPlatform {
public:
    // Keeps the settings the facade passed on, so tests can compare what reached the bridge with
    // the asset or the defaults.
    explicit RecordingPlatform(CheckerSettings s) : settings(std::move(s)) {}
    void StartChecking() override { ++starts; }
    void StopChecking() override { ++stops; }
    void GenerateTestAnr() override { ++testAnrs; }
    // Returns whatever the test put in cached; empty text stands for no report from an earlier
    // run.
    std::string GetCashedStackTrace() override { return cached; }
    void SetStackTraceMaxLinesNumber(int lines) override { maxLines = lines; }
    void SetLogAllThreads(bool all) override { logAll = all; }
    // Hands out the event itself, so a test can invoke it on the bridge as a native watchdog
    // would.
    LockedEvent<const std::string&>& OnPossibleAnrDetected() override { return possible; }
    LockedEvent<const std::string&>& OnFalseAnrDetected() override { return falseAlarm; }

    CheckerSettings settings;
    // maxLines starts at a value no test sends, so a forwarded call cannot be mistaken for the
    // initial state.
    int starts = 0, stops = 0, testAnrs = 0, maxLines = -100;
    bool logAll = false;
    std::string cached;
    LockedEvent<const std::string&> possible;
    LockedEvent<const std::string&> falseAlarm;
};

class AnrCheckerTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        // The factory is held outside the fixture and captures this, so TearDown must take it away
        // before the fixture object dies.
        AnrCheckerInitializer::SetPlatformFactory([this](const CheckerSettings& s) {
            // Throws before the bridge is made, which leaves platform null in the failing case.
            if (throwOnCreate) throw std::runtime_error("no native watchdog");
            platform = std::make_shared<RecordingPlatform>(s);
            return platform;
        });
    }
    void TearDown() override {
        // Cleared before the base fixture is torn down, so no later start-up can call into this
        // object.
        AnrCheckerInitializer::SetPlatformFactory(nullptr);
        QuorlaneFixture::TearDown();
    }
    // Resolves afresh on each call, so a test sees what is bound at that moment.
    std::shared_ptr<IAnrChecker> Bound() { return Quorlane::ServiceLocator().Resolve<IAnrChecker>(); }

    std::shared_ptr<RecordingPlatform> platform;
    bool throwOnCreate = false;
};

TEST_F(AnrCheckerTest, WithoutTheAssetTheWatchdogStartsOnTheDefaults) {
    // The fixture writes no asset for this test, so the values checked below are the code's own
    // defaults.
    AnrCheckerInitializer::Initialize();
    ASSERT_NE(platform, nullptr);
    const CheckerSettings& s = platform->settings;
    EXPECT_EQ(s.CheckInterval, 1500);
    EXPECT_EQ(s.CheckTimeout, 2000);
    EXPECT_EQ(s.HealthCheckTimeout, 800);
    EXPECT_TRUE(s.UseAutoKilling);
    EXPECT_TRUE(s.UseAutoRestart);
    EXPECT_FALSE(s.LogAllThreads);
    EXPECT_EQ(s.MaxLinesNumberForStackTraceCache, 3);
    EXPECT_EQ(s.AnalyticsVerbosityLevel, AnrCheckerAnalyticsVerbosityLevel::Minimal);
    EXPECT_EQ(s.LogLevel, 0);  // debug builds log external SDKs at Info
    // The hook also starts the checking; binding the facade alone would leave this at zero.
    EXPECT_EQ(platform->starts, 1);
    ASSERT_NE(Bound(), nullptr);
    EXPECT_EQ(Bound()->GetEventSettings(), AnrCheckerAnalyticsVerbosityLevel::Minimal);
}

TEST_F(AnrCheckerTest, TheShippedAssetHoldsTheDefaults) {
    // The root is switched before the reset, so settings looked up afterwards come from the
    // shipped assets and not from the fixture's folder.
    SettingsAssets::SetRoot(testing::ShippedAssetsRoot());
    SettingsAssets::ResetAll();
    ASSERT_TRUE(AnrCheckerSettings::DoesInstanceExist());
    // Starts false, so the true checked below has to come from ResolveSettings.
    bool enabled = false;
    const CheckerSettings s = AnrCheckerInitializer::ResolveSettings(enabled);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(s.CheckInterval, 1500);
    EXPECT_EQ(s.CheckTimeout, 2000);
    EXPECT_EQ(s.HealthCheckTimeout, 800);
    EXPECT_EQ(s.MaxLinesNumberForStackTraceCache, 3);
    // A malformed asset could be hidden by fallback values equal to the defaults, so the log must
    // hold no error either.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(AnrCheckerTest, AWatchdogDisabledInItsAssetIsNeitherMadeNorBound) {
    // The other settings are complete and valid, which leaves IsEnabled as the reason why nothing
    // is made.
    WriteAsset("AnrChecker", "AnrCheckerSettings", R"({"IsEnabled": false, "CheckerSettings": {
        "CheckInterval": 1500, "CheckTimeout": 2000, "HealthCheckTimeout": 800, "UseAutoKilling": true,
        "UseAutoRestart": true, "LogAllThreads": false, "MaxLinesNumberForStackTraceCache": 3,
        "AnalyticsVerbosityLevel": "All"}})");
    AnrCheckerInitializer::Initialize();
    // A null platform shows that the factory was not called at all.
    EXPECT_EQ(platform, nullptr);
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<IAnrChecker>());
}

TEST_F(AnrCheckerTest, ABridgeThatCannotStartIsLoggedAndTheGameGoesOn) {
    throwOnCreate = true;
    EXPECT_NO_THROW(AnrCheckerInitializer::Initialize());
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<IAnrChecker>());
    // The text of the factory's exception must survive into the log, since the exception itself
    // does not leave Initialize.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no native watchdog"));
    // A failed start must not keep the single active place, or a later checker would be turned
    // away.
    EXPECT_FALSE(AnrChecker::IsAnyActive());
}

TEST_F(AnrCheckerTest, ASecondCheckerLogsAndHasNoBridge) {
    AnrCheckerInitializer::Initialize();
    // Holds the first bridge under its own name. The second checker gets a separate factory, so
    // its bridge could not overwrite this one anyway.
    auto first = platform;
    AnrChecker second(CheckerSettings{},
                      [&](const CheckerSettings& s) { return std::make_shared<RecordingPlatform>(s); });
    EXPECT_FALSE(second.HasPlatform());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[Anr Checker] One Anr Checker is already active. Please delete your existing "
                             "initialization"));
    // Calls on a checker without a bridge do nothing and do not throw, and they must not reach the
    // first checker's bridge.
    second.StartChecking();
    second.GenerateTestAnr();
    EXPECT_EQ(second.WasAnrInPreviousSession(), nullptr);
    // The one start comes from the initializer, so the second checker's call added nothing.
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(first->testAnrs, 0);
}

TEST_F(AnrCheckerTest, FalsePositiveEventsRaiseBothEventsEachWithItsOwnRecord) {
    AnrCheckerInitializer::Initialize();
    auto checker = Bound();
    std::vector<std::string> seen;
    // The two handlers read different parts of the record, the title here and the device below, so
    // the result shows both the order and that each got a filled record.
    checker->OnPossibleAnrDetected().Add([&](const IAnrCheckerData& d) { seen.push_back("possible " + d.GetTitle()); });
    checker->OnFalseAnrDetected().Add([&](const IAnrCheckerData& d) { seen.push_back("false " + d.GetDevice()); });
    // One text goes through both paths: the possible event is raised first, then the false one.
    checker->GenerateFalsePositiveEvents(Report);
    EXPECT_EQ(seen, (std::vector<std::string>{"possible main", "false Pixel 7"}));
    EXPECT_TRUE(log.Contains("[Anr Checker] PossibleAnrDetected. StackTrace: "));
    EXPECT_TRUE(log.Contains("[Anr Checker] FalseAnrDetected. StackTrace: "));
}

TEST_F(AnrCheckerTest, AReportThatDoesNotParseIsLoggedAndRaisesNothing) {
    AnrCheckerInitializer::Initialize();
    int raised = 0;
    Bound()->OnPossibleAnrDetected().Add([&](const IAnrCheckerData&) { ++raised; });
    platform->possible.Invoke("{ not json");
    // Well-formed JSON that is not an object is refused just like broken text.
    platform->possible.Invoke("[1,2]");
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error parsing received ANR: "));
}

TEST_F(AnrCheckerTest, ThePreviousRunsReportIsParsedAndABadOneIsNone) {
    AnrCheckerInitializer::Initialize();
    // With an empty cached text there is no record, and the caller gets null.
    EXPECT_EQ(Bound()->WasAnrInPreviousSession(), nullptr);
    platform->cached = Report;
    auto previous = Bound()->WasAnrInPreviousSession();
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->GetTitle(), "main");
    // The cached text is read again on each call, so the record parsed a moment ago is not
    // returned for the new, unreadable text.
    platform->cached = "garbage";
    EXPECT_EQ(Bound()->WasAnrInPreviousSession(), nullptr);
}

TEST_F(AnrCheckerTest, OperationsReachTheBridge) {
    AnrCheckerInitializer::Initialize();
    auto checker = Bound();
    checker->SetStackTraceMaxLinesNumber(7);
    checker->SetLogAllThreads(true);
    checker->GenerateTestAnr();
    // This setting stays in the facade. The bridge interface has no operation for it, so it is
    // read back from the checker.
    checker->SetEventSettings(AnrCheckerAnalyticsVerbosityLevel::All);
    EXPECT_EQ(platform->maxLines, 7);
    EXPECT_TRUE(platform->logAll);
    EXPECT_EQ(platform->testAnrs, 1);
    EXPECT_EQ(checker->GetEventSettings(), AnrCheckerAnalyticsVerbosityLevel::All);
    // Shutting down through the initializer reaches the bridge as one stop.
    AnrCheckerInitializer::Shutdown();
    EXPECT_EQ(platform->stops, 1);
}

TEST_F(AnrCheckerTest, ANegativeLineCountReachesTheDesktopWatchdogAsThree) {
    CheckerSettings settings;
    // A negative count is replaced by 3 when the desktop watchdog is made, while 9 passes through
    // unchanged.
    settings.MaxLinesNumberForStackTraceCache = -4;
    auto desktop = AnrCheckerInitializer::CreateDesktopPlatform(settings, {});
    // The static cast has no run-time check and relies on CreateDesktopPlatform making an
    // AnrCheckerDesktop.
    EXPECT_EQ(static_cast<AnrCheckerDesktop&>(*desktop).MaxStackLines(), 3);
    settings.MaxLinesNumberForStackTraceCache = 9;
    desktop = AnrCheckerInitializer::CreateDesktopPlatform(settings, {});
    EXPECT_EQ(static_cast<AnrCheckerDesktop&>(*desktop).MaxStackLines(), 9);
}

TEST(AnrCheckerData, TheStackTextListsEveryThreadAndFrame) {
    std::string error;
    auto data = AnrCheckerData::Parse(Report, error);
    ASSERT_TRUE(data) << error;
    // One line per thread, each ending in a line break. Every frame is closed by "; ", so a thread
    // with no frames, such as render, ends right after "StackTrace: ".
    EXPECT_EQ(data->GetStackTrace(),
              "main:BLOCKED; isSupervised:True; StackTrace: Game.Update Game.cs:12; Engine.Loop Loop.cs:3; \n"
              "render:WAITING; isSupervised:False; StackTrace: \n");
    // The title is the first thread's name, and the "title" member of the JSON ("ignored") plays
    // no part.
    EXPECT_EQ(data->GetTitle(), "main");
    EXPECT_EQ(data->GetDevice(), "Pixel 7");
}

TEST(AnrCheckerData, TheStackTextIsBuiltOnce) {
    std::string error;
    auto data = AnrCheckerData::Parse(Report, error);
    ASSERT_TRUE(data);
    const std::string& first = data->GetStackTrace();
    const std::string& second = data->GetStackTrace();
    // Equal addresses prove that the text is kept in the record and handed out by reference, not
    // rebuilt into a new string.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(data->StackTraceBuildCount(), 1);
}

TEST(AnrCheckerData, ARecordWithoutThreadsHasAnEmptyTitleAndText) {
    std::string error;
    // Missing name and callstacks members are accepted. The title is then empty and not "t", as it
    // comes from the threads.
    auto data = AnrCheckerData::Parse(R"({"title":"t","device":"d"})", error);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetTitle(), "");
    EXPECT_EQ(data->GetStackTrace(), "");
}

TEST(CheckerSettings, TheConstructorTakesTheTableOrderAndLoggingMapsToTheLevel) {
    // The four numbers differ from one another, so two swapped parameters would fail the checks
    // below.
    CheckerSettings s(1, 2, 3, false, true, true, 5, AnrCheckerAnalyticsVerbosityLevel::None);
    EXPECT_EQ(s.CheckInterval, 1);
    EXPECT_EQ(s.CheckTimeout, 2);
    EXPECT_EQ(s.HealthCheckTimeout, 3);
    EXPECT_FALSE(s.UseAutoKilling);
    EXPECT_TRUE(s.UseAutoRestart);
    EXPECT_TRUE(s.LogAllThreads);
    EXPECT_EQ(s.MaxLinesNumberForStackTraceCache, 5);
    // Logging on maps to level 0 and logging off to 1, so the lower number is the more talkative
    // one.
    s.EnableLogging(true);
    EXPECT_EQ(s.LogLevel, 0);
    s.EnableLogging(false);
    EXPECT_EQ(s.LogLevel, 1);
}

}  // namespace
}  // namespace sdk
