// Deep links: the install link kept across launches and reported once, conversion data that
// updates or freezes it, deferred and direct links, and stored or outside data that is damaged.

#include "sdk/providers/appsflyer/AppsFlyerDeepLinkService.h"

#include "sdk/analytics/DeepLinkAnalytics.h"

#include "sdk/core/app/IAttService.h"
#include "sdk/core/json/JsonUtility.h"

#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sdk {
namespace {

// Drives AppsFlyerDeepLinkService through the static AppsFlyerEvents hub and checks its install,
// startup and last foreground records. Conversion data and deferred links fill the install record,
// which is also kept in the prefs; direct links go to the startup or the foreground record. A
// Launch builds and initialises one service and counts its signals, so two of them over the same
// prefs stand for two app starts. The recorder below is bound before a Launch is made and collects
// the reports of all launches in a test.
class RecordingDeepLinkAnalytics final : public IDeepLinkAnalyticsService {
public:
    // Left empty because the tests read the overload with source and JSON; a report sent through
    // this one would not be counted.
    void SendDeepLinkReceived(const IDeepLinkData&) override {}
    void SendDeepLinkReceived(const std::string& source, const JsonObject& deepLink) override {
        reports.push_back({source, deepLink});
    }
    std::vector<std::pair<std::string, JsonObject>> reports;
};

// Gives a fixed answer about tracking. With false, a deferred link is reported at once instead of
// being left for the conversion data to report.
class FixedAtt final : public IAttService {
public:
    explicit FixedAtt(bool enabled) : _enabled(enabled) {}
    bool IsTrackingEnabled() const override { return _enabled; }
    // Ends without waiting and leaves the fixed answer as it is.
    engine::Routine RequestAttAuthorization() override { co_return; }

private:
    bool _enabled;
};

// One launch: a service over the fixture's store, counting what each record raises.
struct Launch {
    // Initialise runs before the counters are attached, so a link loaded from the cache is not
    // counted here. A test for that case has to ask IsActivated. The handlers capture this, so a
    // Launch must stay where it was built: a copy would still count into the first object.
    Launch() {
        service.Initialise();
        service.InstallDeepLinkData().Activated().Add([this] { ++installActivated; });
        service.InstallDeepLinkData().Updated().Add([this] { ++installUpdated; });
        service.StartupDeepLinkData().Activated().Add([this] { ++startupActivated; });
        service.LastForegroundDeepLinkData().Activated().Add([this] { ++foregroundActivated; });
    }
    AppsFlyerDeepLinkService service;
    int installActivated = 0, installUpdated = 0, startupActivated = 0, foregroundActivated = 0;
};

class AppsFlyerDeepLinks : public testing::AppsFlyerFixture {
protected:
    void SetUp() override {
        AppsFlyerFixture::SetUp();
        // Bound after the base set-up has made the fresh SDK and before a test builds its Launch,
        // so the service finds the recorder.
        Quorlane::ServiceLocator().Bind<IDeepLinkAnalyticsService>().FromInstance(analytics);
    }

    static void Conversion(const std::string& json) { AppsFlyerEvents::OnConversionDataSuccess(json); }
    // Covers found links. Other statuses need arguments built by hand, as one test below does.
    static void DeepLink(JsonObject data, bool deferred) {
        DeepLinkEventsArgs args;
        args.status = DeepLinkStatus::FOUND;
        args.deepLink = std::move(data);
        args.deferred = deferred;
        AppsFlyerEvents::OnDeepLinkReceived(args);
    }
    // Reads the saved install record back. A missing key, text that does not parse and JSON that
    // is not an object all give nullopt, so check before dereferencing. The object is copied out
    // because the parsed value ends with this call.
    std::optional<JsonObject> StoredInstall() const {
        if (!prefs.HasKey(AppsFlyerDeepLinkService::InstallKey)) return std::nullopt;
        auto parsed = JsonUtility::Deserialize(prefs.GetString(AppsFlyerDeepLinkService::InstallKey));
        return parsed && parsed->As<JsonObject>() ? std::optional<JsonObject>(*parsed->As<JsonObject>()) : std::nullopt;
    }

    // Owned by the fixture as well as the locator, so the reports add up across several launches
    // in one test.
    std::shared_ptr<RecordingDeepLinkAnalytics> analytics = std::make_shared<RecordingDeepLinkAnalytics>();
};

TEST_F(AppsFlyerDeepLinks, InstallDataFromConversionIsReportedOnceAcrossLaunchesAndActivatedFromTheCache) {
    const std::string data = R"({"deep_link_value":"farm","is_first_launch":true,"idfa":"x","media_source":"ads"})";
    {
        Launch first;
        Conversion(data);
        EXPECT_EQ(first.installActivated, 1);
        EXPECT_EQ(first.installUpdated, 0);
    }
    ASSERT_EQ(analytics->reports.size(), 1u);
    EXPECT_EQ(analytics->reports[0].first, "AppsFlyer");
    // The report gains deep_link_type, while is_first_launch and idfa from the conversion text are
    // gone.
    EXPECT_EQ(analytics->reports[0].second,
              (JsonObject{{"deep_link_type", "Install"}, {"deep_link_value", "farm"}, {"media_source", "ads"}}));
    // Frozen (it was not activated before), so the stored record says so.
    ASSERT_TRUE(StoredInstall().has_value());
    EXPECT_EQ(*StoredInstall()->Find("IsCanBeUpdated"), JsonValue(false));

    Launch second;
    EXPECT_EQ(second.installActivated, 0);  // raised inside Initialise, before the counter
    EXPECT_TRUE(second.service.InstallDeepLinkData().IsActivated());
    EXPECT_EQ(second.service.InstallDeepLinkData().DeepLinkValue(), std::optional<std::string>("farm"));
    EXPECT_TRUE(log.Contains("Install deep link data loaded from cache."));
    // The record came back frozen and its link was reported on the first launch, so the same text
    // leaves the count at 1.
    Conversion(data);
    EXPECT_EQ(analytics->reports.size(), 1u);
}

TEST_F(AppsFlyerDeepLinks, ConversionDataWithoutADeepLinkValueFreezesTheInstallLink) {
    Launch launch;
    // Two spaces count as no value. Conversion data without a link settles the matter: the record
    // is frozen while still inactive, so the later value is refused and nothing is reported.
    Conversion(R"({"media_source":"organic","deep_link_value":"  "})");
    EXPECT_FALSE(launch.service.InstallDeepLinkData().IsCanBeUpdated());
    Conversion(R"({"deep_link_value":"later"})");
    EXPECT_EQ(launch.installActivated, 0);
    EXPECT_TRUE(analytics->reports.empty());
    EXPECT_FALSE(launch.service.InstallDeepLinkData().DeepLinkValue().has_value());
    EXPECT_EQ(*StoredInstall()->Find("IsCanBeUpdated"), JsonValue(false));
}

TEST_F(AppsFlyerDeepLinks, ADeferredLinkThenTheSameConversionActivatesOnceReportsOnceAndUpdatesOnce) {
    Launch launch;
    int hubUpdates = 0;
    AppsFlyerEvents::DeepLinkUpdated().Add([&](IAppsFlyerDeepLinkData& record) {
        ++hubUpdates;
        EXPECT_EQ(record.Record().Type(), DeepLinkType::Install);
    });
    DeepLink(JsonObject{{"deep_link_value", "farm"}, {"campaign", "spring"}}, true);
    EXPECT_EQ(launch.installActivated, 1);
    EXPECT_TRUE(analytics->reports.empty());  // tracking on: the conversion data reports it
    // The record is already active, so the conversion raises Updated and not a second Activated.
    // It also sends the report that the deferred link left open, then freezes the record.
    Conversion(R"({"deep_link_value":"farm","campaign":"spring","is_first_launch":true})");
    EXPECT_EQ(launch.installActivated, 1);
    EXPECT_EQ(launch.installUpdated, 1);
    EXPECT_EQ(analytics->reports.size(), 1u);
    EXPECT_FALSE(launch.service.InstallDeepLinkData().IsCanBeUpdated());
    EXPECT_EQ(hubUpdates, 1);
    // Frozen in the store too, so the next launch keeps it.
    EXPECT_EQ(*StoredInstall()->Find("IsCanBeUpdated"), JsonValue(false));
    // Shows the freeze at work: a different value arrives, yet the update count stays 1 and the
    // value stays farm.
    Conversion(R"({"deep_link_value":"other"})");
    EXPECT_EQ(launch.installUpdated, 1);
    EXPECT_EQ(launch.service.InstallDeepLinkData().DeepLinkValue(), std::optional<std::string>("farm"));
}

TEST_F(AppsFlyerDeepLinks, ADeferredLinkWithoutTrackingIsReportedAtOnceAndFrozen) {
    // Bound before the Launch so that the service sees tracking as off from the start.
    Quorlane::ServiceLocator().Bind<IAttService>().FromInstance(std::make_shared<FixedAtt>(false));
    Launch launch;
    DeepLink(JsonObject{{"deep_link_value", "farm"}}, true);
    EXPECT_EQ(analytics->reports.size(), 1u);
    // With tracking off the link does not wait for conversion data, so the record is closed
    // straight away.
    EXPECT_FALSE(launch.service.InstallDeepLinkData().IsCanBeUpdated());
}

TEST_F(AppsFlyerDeepLinks, TheSameDeferredLinkOnALaterLaunchIsNotReportedAgain) {
    Quorlane::ServiceLocator().Bind<IAttService>().FromInstance(std::make_shared<FixedAtt>(false));
    const JsonObject link{{"deep_link_value", "farm"}, {"campaign", "spring"}};
    {
        Launch first;
        DeepLink(link, true);
    }
    ASSERT_EQ(analytics->reports.size(), 1u);
    Launch second;
    // The second service is a new object, so it can know the link was reported only from what the
    // first one stored.
    DeepLink(link, true);
    EXPECT_EQ(analytics->reports.size(), 1u);
    // The value is still farm, but the campaign goes from spring to autumn. The comparison covers
    // more than deep_link_value, so this is a new link and the count rises from 1 to 2.
    DeepLink(JsonObject{{"deep_link_value", "farm"}, {"campaign", "autumn"}}, true);
    EXPECT_EQ(analytics->reports.size(), 2u);
}

TEST_F(AppsFlyerDeepLinks, AClickEventsEntriesOverwriteTopLevelKeysAndIsRemoved) {
    Launch launch;
    // The nested campaign b replaces a, deep_link_sub1 is added, and top survives because the
    // click event has no value of its own. The click_event key itself must not remain in the data.
    DeepLink(JsonObject{{"deep_link_value", "top"},
                        {"campaign", "a"},
                        {"click_event", JsonObject{{"campaign", "b"}, {"deep_link_sub1", "x"}}}},
             false);
    const JsonObject& data = launch.service.LastForegroundDeepLinkData().Data();
    EXPECT_EQ(data, (JsonObject{{"campaign", "b"}, {"deep_link_sub1", "x"}, {"deep_link_value", "top"}}));
    ASSERT_EQ(analytics->reports.size(), 1u);
    EXPECT_EQ(*analytics->reports[0].second.Find("deep_link_type"), JsonValue("Foreground"));
}

TEST_F(AppsFlyerDeepLinks, ADirectLinkMatchingTheLaunchLinkLandsInTheStartupRecordOnlyOnce) {
    // The launch link is set before ConfigureSdk, and the recorder is bound again after it, so the
    // service built next sees both.
    launchUrl = "mowland://farm/open?x=1";
    ConfigureSdk();
    Quorlane::ServiceLocator().Bind<IDeepLinkAnalyticsService>().FromInstance(analytics);
    Launch launch;
    // Differs from the launch link in the case of scheme and host and in the query, x=1 against
    // y=2. It must still match, since the path is the same.
    const JsonObject link{{"deep_link_value", "v"}, {"link", "MOWLAND://Farm/open?y=2"}};
    DeepLink(link, false);
    DeepLink(link, false);
    DeepLink(JsonObject{{"deep_link_value", "v"}, {"link", "mowland://farm/elsewhere"}}, false);
    // The first link takes the startup record. Its repeat finds that record used and goes to the
    // foreground, as does the third link with its other path: 1 and 2.
    EXPECT_EQ(launch.startupActivated, 1);
    EXPECT_EQ(launch.foregroundActivated, 2);
}

TEST_F(AppsFlyerDeepLinks, ADirectLinkWithoutAUsableLinkNeverTakesTheStartupRecord) {
    launchUrl = "mowland://farm/open";
    ConfigureSdk();
    Quorlane::ServiceLocator().Bind<IDeepLinkAnalyticsService>().FromInstance(analytics);
    Launch launch;
    // With no link, or one that does not parse, there is nothing to compare with the launch link,
    // so both fall to the foreground record.
    DeepLink(JsonObject{{"deep_link_value", "v"}}, false);
    DeepLink(JsonObject{{"deep_link_value", "v"}, {"link", "not a uri"}}, false);
    EXPECT_EQ(launch.startupActivated, 0);
    EXPECT_EQ(launch.foregroundActivated, 2);
}

TEST_F(AppsFlyerDeepLinks, CallbacksThatCarryNoUsableLinkChangeNothing) {
    Launch launch;
    for (const DeepLinkStatus status : {DeepLinkStatus::NOT_FOUND, DeepLinkStatus::ERROR}) {
        DeepLinkEventsArgs args;
        args.status = status;
        // The value is usable on purpose, so the status alone has to reject the callback.
        args.deepLink = JsonObject{{"deep_link_value", "v"}};
        AppsFlyerEvents::OnDeepLinkReceived(args);
    }
    // A number is not accepted as a link value, and the deferred link after it has no value at
    // all.
    DeepLink(JsonObject{{"deep_link_value", 5}}, false);
    DeepLink(JsonObject{{"link", "https://x"}}, true);
    // The counters only go up, so a sum of zero proves that each of them is zero.
    EXPECT_EQ(launch.installActivated + launch.startupActivated + launch.foregroundActivated, 0);
    EXPECT_TRUE(analytics->reports.empty());
    EXPECT_TRUE(log.Contains("No deep link value found. Skipping callback."));
    EXPECT_TRUE(log.Contains("Deferred deep link not found."));
}

struct Damaged {
    std::string name;
    std::string stored;
    // True for stored text that is not a JSON object. An object with a missing, empty or wrongly
    // typed part is ignored without an error.
    bool logged;
};

class AppsFlyerDamagedInstall : public AppsFlyerDeepLinks, public ::testing::WithParamInterface<Damaged> {};

TEST_P(AppsFlyerDamagedInstall, IsLoggedAndIgnoredSoTheInstallLinkCanBeFilledAgain) {
    // Must be stored before the Launch, because Initialise reads it.
    prefs.SetString(AppsFlyerDeepLinkService::InstallKey, GetParam().stored);
    Launch launch;
    EXPECT_FALSE(launch.service.InstallDeepLinkData().IsActivated());
    EXPECT_TRUE(launch.service.InstallDeepLinkData().Data().Empty());
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "AppsFlyerDeepLinkData"), GetParam().logged);
    // Proves that the damaged entry did not freeze the record: new conversion data can still
    // activate it.
    Conversion(R"({"deep_link_value":"farm"})");
    EXPECT_EQ(launch.installActivated, 1);
}

// In the case with the flag as text the data is good, but one bad part is enough to ignore the
// whole entry.
INSTANTIATE_TEST_SUITE_P(Stored, AppsFlyerDamagedInstall,
                         ::testing::Values(Damaged{"blank", "  ", true}, Damaged{"not json", "{IsCanBeUpdated", true},
                                           Damaged{"array", "[true]", true},
                                           Damaged{"no data", R"({"IsCanBeUpdated":true})", false},
                                           Damaged{"flag as text", R"({"IsCanBeUpdated":"yes","Data":{"a":1}})", false},
                                           Damaged{"data as list", R"({"IsCanBeUpdated":true,"Data":[1]})", false},
                                           Damaged{"empty data", R"({"IsCanBeUpdated":true,"Data":{}})", false}),
                         [](const auto& info) { return engine::testing::CaseNameFromText(info.param.name); });

TEST_F(AppsFlyerDeepLinks, TheInstalledServiceAnswersTheInstallRecordAndIsOneMoreDeepLinkService) {
    Install();
    auto service = Quorlane::ServiceLocator().Resolve<IAppsFlyerDeepLinkService>();
    ASSERT_NE(service, nullptr);
    // Compares addresses: the lookup has to return the service's own record, not a copy that would
    // miss later changes.
    EXPECT_EQ(service->GetDeepLinkData(DeepLinkType::Install), &service->InstallDeepLinkData().Record());
    EXPECT_EQ(Quorlane::ServiceLocator().ResolveMany<IDeepLinkService>().size(), 2u);
    EXPECT_TRUE(log.Contains("No cached install deep link data found."));
}

TEST_F(AppsFlyerDeepLinks, RecordLookupsFallBackOnTheLinksParts) {
    AppsFlyerDeepLinkData record(DeepLinkType::Foreground, false);
    // The explicit host entry wins over play.example, while scheme and path have no entry and are
    // taken from the link. The path comes back without its query.
    record.SetData(JsonObject{{"link", "https://play.example/farm/spring?x=1"}, {"host", "override"}});
    std::string scheme, host, path;
    EXPECT_TRUE(record.TryGetScheme(scheme));
    EXPECT_TRUE(record.TryGetHost(host));
    EXPECT_TRUE(record.TryGetPath(path));
    EXPECT_EQ(scheme, "https");
    EXPECT_EQ(host, "override");
    EXPECT_EQ(path, "/farm/spring");
    record.SetData(JsonObject{{"link", "not a uri"}});
    EXPECT_FALSE(record.TryGetScheme(scheme));
    // A record that may not be updated raises no update.
    int updates = 0;
    record.Updated().Add([&] { ++updates; });
    record.InvokeUpdated();
    EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace sdk
