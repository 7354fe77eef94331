/*
 * Checks which lines the logger lets through, exactly how they are written, and where its level
 * comes from. A message is compared with the logger's level first; only if it passes is its text
 * produced, labelled and handed to the engine log that the fixture captures. LoggingSettings
 * supplies the level, reading a saved override from the preferences and otherwise using the
 * environment's level. The facade's logger takes that level once, when it is created, so
 * preferences must be set before then.
 */
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggingConstants.h"
#include "sdk/core/logging/LoggingSettings.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"

#include <map>

namespace sdk {
namespace {

using engine::LogLevel;

class LoggerTests : public testing::SdkFixture {};

struct LevelCase {
    // Qualified because a plain LogLevel means the engine's enum here, through the using line
    // above. The logger is set up with the SDK's levels, and captured lines carry the engine's.
    sdk::LogLevel threshold;
    bool info, warning, error;
    friend void PrintTo(const LevelCase& c, std::ostream* os) {
        *os << "threshold " << engine::EnumName(c.threshold) << " ->";
        if (!c.info && !c.warning && !c.error) *os << " nothing";
        if (c.info) *os << " info";
        if (c.warning) *os << " warning";
        if (c.error) *os << " error";
    }
};

// Takes its parameter through WithParamInterface, because TestWithParam would bring in a second
// GoogleTest base class next to the one LoggerTests already has.
class LoggerLevelTableTests : public LoggerTests, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LoggerLevelTableTests, WritesOnlyLinesAtOrAboveItsLevel) {
    const auto& c = GetParam();
    sdk::Logger logger(c.threshold);
    logger.LogInfo("i-line");
    logger.LogWarning("w-line");
    logger.LogError("e-line");
    // Compares with the expected flag instead of only looking for the line, so a line that should
    // have been filtered fails the test as well.
    EXPECT_EQ(log.Contains(LogLevel::Info, "Quorlane:I: i-line"), c.info);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "Quorlane:W: w-line"), c.warning);
    EXPECT_EQ(log.Contains(LogLevel::Error, "Quorlane:E: e-line"), c.error);
}

// Each step up in level drops one more kind of line: Warning drops info, Error also drops
// warnings, and None drops errors too.
INSTANTIATE_TEST_SUITE_P(Levels, LoggerLevelTableTests,
                         ::testing::Values(LevelCase{sdk::LogLevel::Info, true, true, true},
                                           LevelCase{sdk::LogLevel::Warning, false, true, true},
                                           LevelCase{sdk::LogLevel::Error, false, false, true},
                                           LevelCase{sdk::LogLevel::None, false, false, false}),
                         [](const auto& info) {
                             return engine::testing::CaseName(engine::EnumName(info.param.threshold));
                         });

TEST_F(LoggerTests, LineIsLabelLetterAndTextExactly) {
    sdk::Logger logger(sdk::LogLevel::Info);
    logger.LogWarning("Quorlane already initialized");
    // Asserted because the checks after it index into the list, which would be invalid if nothing
    // had been written.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Quorlane:W: Quorlane already initialized");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST_F(LoggerTests, ColourWrapsTheWholeLine) {
    sdk::Logger logger(sdk::LogLevel::Info);
    logger.LogInfo("hi", "#FF0000");
    ASSERT_EQ(log.Lines().size(), 1u);
    // The label is inside the colour tag together with the text, so the line no longer begins with
    // "Quorlane".
    EXPECT_EQ(log.Lines()[0].text, "<color=#FF0000>Quorlane:I: hi</color>");
}

TEST_F(LoggerTests, ProducerIsNotCalledWhenTheLevelFiltersTheLine) {
    sdk::Logger logger(sdk::LogLevel::Warning);
    int calls = 0;
    // Passing a function defers the cost of building the text. The logger is at Warning, so this
    // one must not run, while the error below runs its function exactly once.
    logger.LogInfo([&] {
        ++calls;
        return std::string("costly");
    });
    EXPECT_EQ(calls, 0);
    logger.LogError([&] {
        ++calls;
        return std::string("costly");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quorlane:E: costly"));
}

TEST_F(LoggerTests, UnknownLevelIsReportedAndWrittenNowhereElse) {
    sdk::Logger logger(sdk::LogLevel::Info);
    // 7 is not one of the named levels. The error reports the number, and the message "odd" itself
    // is dropped.
    logger.Log(static_cast<sdk::LogLevel>(7), "odd");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unsupported LogLevel"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unsupported LogLevel, 7"));
    EXPECT_FALSE(log.Contains("odd"));
}

TEST_F(LoggerTests, LogEventWritesServiceEventAndJsonOnlyWhenGiven) {
    sdk::Logger logger(sdk::LogLevel::Info);
    // With empty JSON the separator goes as well, so the line ends right after the event name with
    // no trailing colon.
    logger.LogEvent("AppMetrica", "game_start_level", std::string_view(""));
    logger.LogEvent("AppMetrica", "game_start_level", std::string_view(R"({"level":3})"));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Quorlane:I: AppMetrica: game_start_level");
    EXPECT_EQ(log.Lines()[1].text, R"(Quorlane:I: AppMetrica: game_start_level: {"level":3})");
}

TEST_F(LoggerTests, LogEventDictionaryFormsUseTheSdkJson) {
    sdk::Logger logger(sdk::LogLevel::Info);
    logger.LogEvent("S", "e", JsonObject{{"a", JsonValue(1)}, {"b", JsonValue("x")}});
    logger.LogEvent("S", "empty", JsonObject{});
    std::map<std::string, float> typed{{"p", 0.5f}};
    // The typed map is passed through the ILogger interface and ends up as the same kind of JSON,
    // with 0.5f written as 0.5. An empty dictionary above counts as no JSON at all, not as "{}".
    static_cast<ILogger&>(logger).LogEvent("S", "typed", typed);
    EXPECT_EQ(log.Lines()[0].text, R"(Quorlane:I: S: e: {"a":1,"b":"x"})");
    EXPECT_EQ(log.Lines()[1].text, "Quorlane:I: S: empty");
    EXPECT_EQ(log.Lines()[2].text, R"(Quorlane:I: S: typed: {"p":0.5})");
}

TEST_F(LoggerTests, LogEventAboveInfoDoesNothingAndDoesNotBuildTheJson) {
    sdk::Logger logger(sdk::LogLevel::Warning);
    bool built = false;
    // Events are written as info lines, so a logger at Warning skips them and must not spend time
    // on building their JSON.
    logger.LogEvent("S", "e", ILogger::Producer([&] {
                        built = true;
                        return std::string("{}");
                    }));
    EXPECT_FALSE(built);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LoggerTests, SavedOverrideIsReadCaseInsensitively) {
    LoggingSettings settings;
    prefs.SetString(LoggingConstants::LogLevelPlayerPrefsKey, "warning");
    EXPECT_EQ(settings.OverridenLogLevel(&prefs), sdk::LogLevel::Warning);
    EXPECT_EQ(settings.CurrentLogLevel(&prefs), sdk::LogLevel::Warning);
    // This names no level, so it counts as having no override, and the current level falls back to
    // the environment's.
    prefs.SetString(LoggingConstants::LogLevelPlayerPrefsKey, "loud");
    EXPECT_FALSE(settings.OverridenLogLevel(&prefs).has_value());
    EXPECT_EQ(settings.CurrentLogLevel(&prefs), settings.EnvironmentLogLevel());
}

TEST_F(LoggerTests, WritingTheOverrideStoresTheNameOrDeletesForTheReleaseLevel) {
    LoggingSettings settings;
    // None is a real override that silences the logger and is stored by name. Having no override
    // is expressed by std::nullopt, which deletes the key.
    settings.SetOverridenLogLevel(&prefs, sdk::LogLevel::None);
    EXPECT_EQ(prefs.GetString(LoggingConstants::LogLevelPlayerPrefsKey), "None");
    settings.SetOverridenLogLevel(&prefs, settings.ReleaseLogLevel());
    EXPECT_FALSE(prefs.HasKey(LoggingConstants::LogLevelPlayerPrefsKey));
    settings.SetOverridenLogLevel(&prefs, sdk::LogLevel::Info);
    settings.SetOverridenLogLevel(&prefs, std::nullopt);
    EXPECT_FALSE(prefs.HasKey(LoggingConstants::LogLevelPlayerPrefsKey));
}

TEST_F(LoggerTests, FacadeLoggerTakesTheSavedLevelWhenFirstCreated) {
    // Has to be saved before the facade's logger is first used, because the level is read only at
    // that point.
    prefs.SetString(LoggingConstants::LogLevelPlayerPrefsKey, "Error");
    ConfigureSdk();
    EXPECT_EQ(Quorlane::Logger().GetLogLevel(), sdk::LogLevel::Error);
    // Later changes of the saved value wait for the next start.
    prefs.SetString(LoggingConstants::LogLevelPlayerPrefsKey, "Info");
    EXPECT_EQ(Quorlane::Logger().GetLogLevel(), sdk::LogLevel::Error);
}

TEST_F(LoggerTests, ExternalSdkInfoLogsOnlyAtInfo) {
    LoggingSettings settings;
    prefs.SetString(LoggingConstants::LogLevelPlayerPrefsKey, "Info");
    EXPECT_TRUE(settings.IsExternalSdkInfoLogEnabled(&prefs));
    // One step above Info is already enough to turn external info logs off, so they follow the
    // same saved level as the SDK's own lines.
    prefs.SetString(LoggingConstants::LogLevelPlayerPrefsKey, "Warning");
    EXPECT_FALSE(settings.IsExternalSdkInfoLogEnabled(&prefs));
}

}  // namespace
}  // namespace sdk
