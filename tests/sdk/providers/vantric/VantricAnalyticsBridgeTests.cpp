// The wrapper over the publisher's native analytics library: what reaches the library for each
// facade call (as the Android class's method names and arguments), its log lines and its JSON.

#include "sdk/providers/vantric/Json.h"
#include "sdk/providers/vantric/VantricAnalytics.h"
#include "sdk/providers/vantric/VantricAnalyticsDummy.h"
#include "sdk/providers/vantric/desktop/VantricAnalyticsDesktop.h"

#include "engine/core/Log.h"
#include "engine/platform/BuildFlags.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sdk::VantricAnalyticsSDK {
namespace {

using Args = std::vector<std::string>;

// Sends facade calls into a desktop library that records each one as a method name with text
// arguments, then compares the record and the captured log. The facade owns the library, and the
// fixture keeps a raw pointer for looking inside, valid only while the facade lives. Later suites
// use the library on its own to test how it keeps a limited number of calls in a wrapping text
// buffer, and check the JSON writer separately. Log level and console are process-wide, so tests
// that change them put them back.
class VantricBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        auto platform = std::make_unique<VantricAnalyticsDesktop>();
        // The address is taken before the move, which leaves the local pointer empty.
        native = platform.get();
        facade = std::make_unique<VantricAnalytics>(std::move(platform));
    }
    void TearDown() override {
        // The init test lowers the level to Debug, which would otherwise last into later tests.
        engine::Log::SetLevel(engine::LogLevel::Info);
        engine::Log::SetConsole(true);
    }

    // A method that was never called gives a marker text instead of an access to an empty
    // optional, so the comparison fails with a readable message.
    Args LastArgs(const std::string& method) const {
        const auto call = native->Last(method);
        return call ? call->Arguments : Args{"<not called>"};
    }

    engine::LogCapture log;
    VantricAnalyticsDesktop* native = nullptr;
    std::unique_ptr<VantricAnalytics> facade;
};

// Making the facade causes exactly one call. Later tests therefore clear the record or look at the
// last call of one method.
TEST_F(VantricBridgeTest, TheLibraryIsNamedOnceWhenTheFacadeIsMade) {
    EXPECT_EQ(native->Methods(), std::vector<std::string>{"setLibraryName"});
    EXPECT_EQ(LastArgs("setLibraryName"), (Args{"$default_instance", std::string(VantricAnalytics::LibraryName)}));
}

TEST_F(VantricBridgeTest, InitAsksTheVersionForItsLogEvenWithLoggingOffAndNeverLogsTheKey) {
    facade->EnableLog(false);
    log.Clear();
    // Making the facade and switching the log have already left calls behind; without this the
    // exact list below would contain them too.
    native->Clear();
    facade->Init("secret-key");
    // The list also fixes the order: the version is asked first, and foreground tracking is
    // enabled only after init.
    EXPECT_EQ(native->Methods(), (std::vector<std::string>{"getLibraryVersion", "init", "enableForegroundTracking"}));
    EXPECT_EQ(LastArgs("init"), (Args{"$default_instance", "secret-key"}));
    EXPECT_EQ(LastArgs("enableForegroundTracking"), Args{"$default_instance"});
    EXPECT_TRUE(log.Lines().empty());

    // The line of the init call is written at Debug, so the level is lowered to make it appear.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    facade->EnableLog(true);
    facade->Init("secret-key");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VANTRICANALYTICS Wrapper package version: 1.12.0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VANTRICANALYTICS Native library version: 1.12.0-desktop"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "VantricAnalyticsPlugin.init($default_instance, <hidden>)"));
    // The key has to reach the library but no log line; the Debug line shows a placeholder in its
    // place.
    EXPECT_FALSE(log.Contains("secret-key"));
}

// The line is written under the old setting. Switching from off to on therefore logs nothing,
// while switching from on to off still logs "EnableLog False". The library is told through
// setDebug either way.
TEST_F(VantricBridgeTest, EnableLogWritesItsLineBeforeTheSwitchChanges) {
    facade->EnableLog(false);
    log.Clear();
    facade->EnableLog(true);
    EXPECT_TRUE(log.Lines().empty()) << "logging was off when the line was due";
    facade->EnableLog(false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VANTRICANALYTICS: EnableLog False"));
    log.Clear();
    facade->SendEvent("level_up");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(LastArgs("setDebug"), (Args{"$default_instance", "false"}));
}

// The switch is read when a facade is made, so each half makes a new one after its override. The
// override is global and is cleared at the end for the tests that follow.
TEST_F(VantricBridgeTest, LoggingStartsOnInDevelopmentBuildsOnly) {
    engine::BuildFlags::OverrideDevelopmentBuild(false);
    EXPECT_FALSE(VantricAnalytics(std::make_unique<VantricAnalyticsDummy>()).IsLogEnabled());
    engine::BuildFlags::OverrideDevelopmentBuild(true);
    EXPECT_TRUE(VantricAnalytics(std::make_unique<VantricAnalyticsDummy>()).IsLogEnabled());
    engine::BuildFlags::ClearOverride();
}

// The number of arguments tells the forms apart: a name alone gives two, properties add a third
// and the session flag a fourth. A null pointer for the properties still counts as given and goes
// out as "{}".
TEST_F(VantricBridgeTest, EventsGoToLogEventWithTheirPropertiesAsJson) {
    facade->EnableLog(true);
    facade->SendEvent("plain");
    EXPECT_EQ(LastArgs("logEvent"), (Args{"$default_instance", "plain"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "VANTRICANALYTICS sendEvent plain"));
    facade->SendEvent("none", nullptr);
    EXPECT_EQ(LastArgs("logEvent"), (Args{"$default_instance", "none", "{}"}));
    facade->SendEvent("with", MakeProperties({{"level", 3}, {"won", true}}));
    EXPECT_EQ(LastArgs("logEvent"), (Args{"$default_instance", "with", R"({"level":3,"won":true})"}));
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS sendEvent with with properties {\"level\":3,\"won\":true}"));
    facade->SendEvent("outside", MakeProperties({{"a", 1}}), true);
    EXPECT_EQ(LastArgs("logEvent"), (Args{"$default_instance", "outside", R"({"a":1})", "true"}));
    // The log writes the flag as "True", while the argument recorded above is "true".
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS sendEvent outside with properties {\"a\":1} and outOfSession True"));
}

TEST_F(VantricBridgeTest, TheLevelGoesWithTwoArgumentsOrWithTheStageAsAThird) {
    facade->EnableLog(true);
    facade->SetGameLevelNumber(3);
    EXPECT_EQ(LastArgs("setGameLevelNumber"), (Args{"$default_instance", "3"}));
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS: Set level_number 3"));
    facade->SetGameLevelNumber(3, 2);
    EXPECT_EQ(LastArgs("setGameLevelNumber"), (Args{"$default_instance", "3", "2"}));
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS: Set level_number 3 and level_stage 2"));
}

// The flag is not passed as an argument; it selects one of two methods, so the test looks at the
// name of the latest call.
TEST_F(VantricBridgeTest, CoppaPicksTheEnableOrDisableMethodAndKeepsTheFlag) {
    facade->EnableLog(true);
    facade->SetPrivacyRestrictionCoppa(true);
    EXPECT_TRUE(facade->IsCoppaEnabled());
    EXPECT_EQ(native->Methods().back(), "enableCoppaControl");
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS: COPPA enabled"));
    facade->SetPrivacyRestrictionCoppa(false);
    EXPECT_FALSE(facade->IsCoppaEnabled());
    EXPECT_EQ(native->Methods().back(), "disableCoppaControl");
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS: disableCoppaControl"));
}

TEST_F(VantricBridgeTest, ConfigurationCallsReachTheirMethodsWithTheirLogLines) {
    facade->EnableLog(true);
    facade->SetServer("EU1");
    EXPECT_EQ(LastArgs("setServer"), (Args{"$default_instance", "EU1"}));
    // The exact text is matched, including the two spaces after the colon.
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS:  SetServer EU1"));
    facade->SetMinTimeBetweenSessionsMillis(30000);
    EXPECT_EQ(LastArgs("setMinTimeBetweenSessionsMillis"), (Args{"$default_instance", "30000"}));
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS:  minTimeBetweenSessionsMillis 30000"));
    facade->SetAppsFlyerId("af-1");
    EXPECT_EQ(LastArgs("setAppsFlyerId"), (Args{"$default_instance", "af-1"}));
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS: Set AppsFlyerId: af-1"));
    facade->ForceSendEvents();
    EXPECT_EQ(LastArgs("forceSendEvents"), Args{"$default_instance"});
}

TEST_F(VantricBridgeTest, AbPropertiesAndTrackingOptionsGoAsJson) {
    facade->EnableLog(true);
    JsonObject groups{{"price_test", "b"}};
    facade->SetAbProperties("FBS", &groups);
    EXPECT_EQ(LastArgs("setAbProperties"), (Args{"$default_instance", "FBS", R"({"price_test":"b"})"}));
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS: set ab properties for FBS with properties {\"price_test\":\"b\"}"));
    // Null groups are still sent, as "{}". Null tracking options further down behave differently
    // and cause no call at all.
    facade->SetAbProperties("GMA", nullptr);
    EXPECT_EQ(LastArgs("setAbProperties"), (Args{"$default_instance", "GMA", "{}"}));
    facade->RemoveAbProperties();
    EXPECT_EQ(LastArgs("clearAbProperties"), Args{"$default_instance"});
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS: Remove Ab Properties"));

    const std::size_t before = native->Calls().size();
    facade->SetTrackingOptions(nullptr);
    EXPECT_EQ(native->Calls().size(), before) << "no options: nothing at all";
    // A std::map keeps its keys sorted, so adid comes before city in the JSON whatever the order
    // given here.
    const std::map<std::string, bool> options{{"adid", false}, {"city", true}};
    facade->SetTrackingOptions(&options);
    EXPECT_EQ(LastArgs("setTrackingOptions"), (Args{"$default_instance", R"({"adid":false,"city":true})"}));
    EXPECT_TRUE(log.Contains("VANTRICANALYTICS setting tracking options {\"adid\":false,\"city\":true}"));
}

// Sends five calls more than are kept: e0 to e4 are dropped, and e5 becomes the oldest.
TEST(VantricDesktopLibrary, KeepsOnlyTheLatestCalls) {
    engine::Log::SetConsole(false);
    VantricAnalyticsDesktop native;
    for (std::size_t i = 0; i < VantricAnalyticsDesktop::KeptCalls + 5; ++i)
        native.LogEvent("$default_instance", "e" + std::to_string(i));
    EXPECT_EQ(native.Calls().size(), VantricAnalyticsDesktop::KeptCalls);
    EXPECT_EQ(native.Calls().front().Arguments[1], "e5");
    engine::Log::SetConsole(true);
}

// The kept calls share one text buffer that wraps around: whatever the lengths, what is kept is
// always the latest calls exactly as made, and the buffer stays nearly full. Calls of a few fixed
// lengths meet the buffer's end and each other's starts exactly; random lengths do not.
struct WrapCase {
    const char* name;
    std::size_t bufferBytes;
    std::vector<std::size_t> nameLengths;  // empty: random, 1 to 24
};

class VantricDesktopWrap : public ::testing::TestWithParam<WrapCase> {};

// Keeps its own list of the sent names next to the library and compares the kept calls with the
// end of that list after each send, so damage shows at the call that caused it.
TEST_P(VantricDesktopWrap, KeepsTheLatestCallsWholeAsItsTextBufferWrapsAround) {
    const WrapCase& c = GetParam();
    engine::Log::SetConsole(false);
    // The text of a call is its method name, the one-letter instance and the event name, at most
    // 33 bytes.
    constexpr std::size_t longestCall = 8 + 1 + 24;  // "logEvent", the instance, the longest name
    VantricAnalyticsDesktop native(c.bufferBytes);
    std::vector<std::string> sent;
    // A fixed seed makes each run produce the same lengths; unsigned arithmetic wraps, so the
    // multiplication below is well defined.
    unsigned seed = 7;
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Uses the upper bits because the low bits of such a generator repeat after short periods.
        // The result is 1 to 24, or an entry of the list.
        const std::size_t length =
            c.nameLengths.empty() ? 1 + (seed >> 16) % 24 : c.nameLengths[(seed >> 16) % c.nameLengths.size()];
        // The leading digit and the letter both change with i, so neighbouring calls never share a
        // text: 12 with length 3 gives "2mm". The length is at least 1, so the subtraction cannot
        // wrap.
        std::string name = std::to_string(i % 10) + std::string(length - 1, static_cast<char>('a' + i % 26));
        // Clears halfway, when the buffer has long wrapped, to check that it starts afresh. Both
        // sides are cleared together or the comparison would lose step.
        if (i == 300) native.Clear(), sent.clear();
        native.LogEvent("i", name);
        sent.push_back(name);

        const auto calls = native.Calls();
        ASSERT_FALSE(calls.empty());
        ASSERT_LE(calls.size(), sent.size());
        std::size_t text = 0;
        for (std::size_t k = 0; k < calls.size(); ++k) {
            // Lines up the kept calls with the newest sent ones: with 10 sent and 4 kept, k runs
            // over entries 6 to 9.
            const std::string& expected = sent[sent.size() - calls.size() + k];
            ASSERT_EQ(calls[k].Method, "logEvent") << "call " << i;
            ASSERT_EQ(calls[k].Arguments, (Args{"i", expected})) << "call " << i << ", kept " << k;
            text += 8 + 1 + expected.size();
        }
        ASSERT_LE(text, c.bufferBytes);
        // Once calls have been dropped, at most three longest calls may be unused: a buffer of 256
        // bytes must hold at least 157 bytes of text.
        if (calls.size() < sent.size()) ASSERT_GE(text, c.bufferBytes - 3 * longestCall) << "call " << i;
    }
    engine::Log::SetConsole(true);
}

// The fixed names make calls of 12, 16 and 20 bytes, each a divisor of 240, so calls can end
// exactly at the end of the buffer. With one length, 15 calls of 16 bytes fill it completely.
INSTANTIATE_TEST_SUITE_P(Lengths, VantricDesktopWrap,
                         ::testing::Values(WrapCase{"random", 256, {}}, WrapCase{"fixed", 240, {3, 7, 11}},
                                           WrapCase{"one_length", 240, {7}}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// The third call carries 200 bytes of JSON against a buffer of 64. It must be kept whole without
// pushing out the two short calls before it, and a normal call must still work after it.
TEST(VantricDesktopLibrary, ACallLongerThanItsTextBufferIsKeptWithTheCallsBefore) {
    engine::Log::SetConsole(false);
    VantricAnalyticsDesktop native(64);
    native.LogEvent("i", "first");
    native.LogEvent("i", "second");
    const std::string json(200, 'x');
    native.LogEvent("i", "long", json);
    native.SetServer("i", "EU1");
    const auto calls = native.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Arguments, (Args{"i", "first"}));
    EXPECT_EQ(calls[1].Arguments, (Args{"i", "second"}));
    EXPECT_EQ(calls[2].Arguments, (Args{"i", "long", json}));
    EXPECT_EQ(calls[3].Method, "setServer");
    // The newest call is setServer, so Last has to step back past it to find the matching method.
    // A method that was never called gives an empty optional.
    EXPECT_EQ(native.Last("logEvent")->Arguments[1], "long");
    EXPECT_FALSE(native.Last("init").has_value());
    engine::Log::SetConsole(true);
}

TEST(VantricDummyLibrary, AnswersItsVersionAndDoesNothingElse) {
    VantricAnalyticsDummy dummy;
    EXPECT_EQ(dummy.GetLibraryVersion("$default_instance"), "1.12.0");
}

// A value and the exact text it must turn into; the name only labels the case.
struct JsonCase {
    const char* name;
    JsonValue value;
    const char* text;
};

class VantricJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(VantricJson, WritesTheLibrarysCompactForm) {
    EXPECT_EQ(Json::Serialize(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, VantricJson,
    ::testing::Values(JsonCase{"null", JsonValue(), "null"}, JsonCase{"half_float", JsonValue(0.5f), "0.5"},
                      JsonCase{"half_double", JsonValue(0.5), "0.5"}, JsonCase{"true", JsonValue(true), "true"},
                      JsonCase{"false", JsonValue(false), "false"},
                      JsonCase{"long", JsonValue(std::int64_t{9000000000}), "9000000000"},
                      JsonCase{"char", JsonValue('x'), "\"x\""},
                      JsonCase{"line_break_and_euro", JsonValue("a\nb\xE2\x82\xAC"), R"("a\nb\u20ac")"},
                      JsonCase{"quote_backslash_tab", JsonValue("\"\\\t"), R"("\"\\\t")"},
                      JsonCase{"vertical_tab", JsonValue("\v"), R"("\u000b")"},
                      JsonCase{"list", JsonValue(JsonArray{1, "a"}), R"([1,"a"])"},
                      JsonCase{"nested_map", JsonValue(JsonObject{{"m", JsonObject{{"k", 1.25}}}}),
                               R"({"m":{"k":1.25}})"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

}  // namespace
}  // namespace sdk::VantricAnalyticsSDK
