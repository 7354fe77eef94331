/*
 * Checks how links become records: a URL is split into scheme, host and path, and its query pairs
 * are stored as typed values beside the full link. Some tests fill a record directly, while others
 * go through EngineDeepLinkService, which keeps a startup record and passes on events for links
 * that arrive later. The last part covers locator binding and the text form.
 */
#include "sdk/core/deeplinks/EngineDeepLinkService.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

using engine::LogLevel;

class DeepLinkTests : public testing::SdkFixture {};

TEST_F(DeepLinkTests, LaunchUrlQueryIsTypedIntoTheStartupRecord) {
    // Values are typed by their content: 3 becomes an integer, true a bool, 0.5 a double and x
    // stays a string. A pair counts only if splitting at the equals sign gives exactly two parts.
    EngineDeepLinkService service("mowland://open/promo?level=3&promo=true&name=x&odd&ratio=0.5&a=b=c");
    auto& record = service.Startup();
    EXPECT_TRUE(record.IsActivated());
    EXPECT_EQ(*record.Data().Find("level")->As<std::int64_t>(), 3);
    EXPECT_EQ(*record.Data().Find("promo")->As<bool>(), true);
    EXPECT_EQ(*record.Data().Find("name")->As<std::string>(), "x");
    EXPECT_DOUBLE_EQ(*record.Data().Find("ratio")->As<double>(), 0.5);
    EXPECT_FALSE(record.Data().Contains("odd"));  // no equals sign
    EXPECT_FALSE(record.Data().Contains("a"));    // three parts
    EXPECT_EQ(*record.Data().Find("link")->As<std::string>(), record.Link());
    EXPECT_EQ(record.Scheme(), "mowland");
    EXPECT_EQ(record.Host(), "open");
    EXPECT_EQ(record.Path(), "/promo");
    std::int64_t level = 0;
    EXPECT_TRUE(record.TryGetTypedValue("level", level));
    EXPECT_EQ(level, 3);
}

// Only the key is decoded, so my%20key is found as "my key" while the value keeps its %20.
TEST_F(DeepLinkTests, KeysAreUnescapedAndValuesKeptAsTheyCame) {
    EngineDeepLinkData record(DeepLinkType::Foreground);
    record.SetUrl("https://example.com/x?my%20key=a%20b");
    EXPECT_EQ(*record.Data().Find("my key")->As<std::string>(), "a%20b");
}

// None of the three inputs may activate the record, add data or leave a parsed Uri behind.
TEST_F(DeepLinkTests, BlankOrMalformedUrlsAddNoParameters) {
    EngineDeepLinkData record(DeepLinkType::Startup);
    int activated = 0;
    record.Activated().Add([&] { ++activated; });
    record.SetUrl("   ");
    record.SetUrl("not a url");
    record.SetUrl("no-scheme-here");
    EXPECT_EQ(activated, 0);
    EXPECT_TRUE(record.Data().Empty());
    EXPECT_FALSE(record.Uri().has_value());
}

TEST_F(DeepLinkTests, ServiceRelaysActivationOfLaterLinks) {
    EngineDeepLinkService service;
    service.Initialise();
    std::vector<DeepLinkType> activated, updated;
    service.DeepLinkDataActivated().Add([&](IDeepLinkData& d) { activated.push_back(d.Type()); });
    service.DeepLinkDataUpdated().Add([&](IDeepLinkData& d) { updated.push_back(d.Type()); });
    // A link arriving after the start goes to the Foreground record and raises both events, once
    // each.
    service.OnDeepLinkActivated("mowland://open?gift=1");
    EXPECT_EQ(activated, std::vector<DeepLinkType>{DeepLinkType::Foreground});
    EXPECT_EQ(updated, std::vector<DeepLinkType>{DeepLinkType::Foreground});
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "[EngineDeepLink] Deep link data activated: [DeepLinkData: Type: Foreground, "
                             "IsActivated: True, Data: {\"link\":\"mowland://open?gift=1\""));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[EngineDeepLink] Initialising"));
}

TEST_F(DeepLinkTests, UnknownDeepLinkTypeLogsAndGivesNothing) {
    EngineDeepLinkService service;
    // This service has no Install record, so callers get null and an error is logged.
    EXPECT_EQ(service.GetDeepLinkData(DeepLinkType::Install), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown deep link type: Install"));
    EXPECT_EQ(service.GetDeepLinkData(DeepLinkType::Startup), &service.StartupDeepLinkData());
}

TEST_F(DeepLinkTests, ConfigureBindsTheEngineServiceWithTheLaunchUrl) {
    // Must be set before ConfigureSdk, as the service is bound with the launch URL during
    // configuration.
    launchUrl = "mowland://start?island=2";
    ConfigureSdk();
    auto engineLinks = Quorlane::ServiceLocator().Resolve<IEngineDeepLinkService>();
    ASSERT_NE(engineLinks, nullptr);
    EXPECT_EQ(*engineLinks->Startup().Data().Find("island")->As<std::int64_t>(), 2);
    auto all = Quorlane::ServiceLocator().ResolveMany<IDeepLinkService>();
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(DeepLinkTests, SortedDataAndTextForm) {
    MutableDeepLinkData record(DeepLinkType::Install);
    // Keys go in as b, a and come out as a, b, which keeps the text form below stable.
    record.SetAndSortData(JsonObject{{"b", JsonValue(2)}, {"a", JsonValue("x")}});
    EXPECT_EQ(record.ToString(), R"([DeepLinkData: Type: Install, IsActivated: False, Data: {"a":"x","b":2}])");
    // Indexing a missing key gives a null value rather than failing.
    EXPECT_TRUE(record[std::string_view("missing")].IsNull());
    record.ClearData();
    EXPECT_TRUE(record.Data().Empty());
}

}  // namespace
}  // namespace sdk
