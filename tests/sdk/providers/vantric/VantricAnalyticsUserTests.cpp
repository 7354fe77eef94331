// The publisher's provider's user events: the attribution and Firebase ids when first seen and
// when they change, the move of the hashes older versions kept, the consent choice, the SDK
// start-up timings and the attribution provider's deep links.

#include "tests/sdk/providers/vantric/VantricFixture.h"

#include "sdk/analytics/DeepLinkAnalytics.h"
#include "sdk/analytics/UserAnalytics.h"
#include "sdk/core/json/StableHash.h"
#include "sdk/core/privacy/ICmpInfo.h"
#include "sdk/core/startup/IQuorlaneInitInfo.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace sdk {
namespace {

using Args = std::vector<std::string>;

// Follows ids and user events from the SDK's services down to the recorded native calls, and
// across launches by keeping the same prefs. Setting an id on UserInfo makes the provider compare
// its hash with the one stored under these two keys, then send a first-time event, a changed event
// or neither. Consent choices and start-up reports go through UserAnalyticsService instead. The
// provider has to be started before an id is set or an event is sent. Most results are compared as
// whole JSON text, so field order matters, with paid_total last.
constexpr const char* AppsFlyerHashKey = "Quorlane.Analytics.VantricAnalytics.AppsFlyerUserIdHash";
constexpr const char* FirebaseHashKey = "Quorlane.Analytics.VantricAnalytics.FirebaseUserIdHash";

// Adds a second launch and searches over the recorded calls to the shared fixture. A logEvent call
// carries the instance name, the event name and the JSON text, so index 1 is the event and index 2
// its properties.
class VantricUserTest : public testing::VantricFixture {
protected:
    // A later launch on the same store.
    void Relaunch() {
        // Lets go of the old provider before the SDK is set up anew. The prefs are not touched
        // here, which is how the stored hashes reach the second launch.
        service.reset();
        ConfigureSdk();
        Quorlane::Instance();
        Configure();
        Start();
    }
    UserInfo& Ids() { return *Quorlane::ServiceLocator().Resolve<UserInfo>(); }
    int Count(const std::string& method) {
        const auto methods = Native().Methods();
        return static_cast<int>(std::count(methods.begin(), methods.end(), method));
    }
    // Searches from the newest call backwards, so a repeated event yields its latest JSON. An
    // event that never went out yields a marker text, which makes the comparison fail with a
    // readable message.
    std::string JsonOf(const std::string& eventName) {
        const auto calls = Native().Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->Method == "logEvent" && it->Arguments[1] == eventName) return it->Arguments[2];
        return "<not sent>";
    }
    // The native call right after the latest event of that name.
    std::string CallAfter(const std::string& eventName) {
        const auto& calls = Native().Calls();
        // Counts down with an unsigned index: the condition compares first and decrements after,
        // so the body sees size - 1 down to 0. With three calls i is 2, 1, 0, and an empty record
        // skips the loop.
        for (std::size_t i = calls.size(); i-- > 0;)
            if (calls[i].Method == "logEvent" && calls[i].Arguments[1] == eventName)
                return i + 1 < calls.size() ? calls[i + 1].Method : "<none>";
        return "<not sent>";
    }
};

TEST_F(VantricUserTest, AnAttributionIdIsReportedOnceThenAgainOnlyWhenItChanges) {
    StartWithSettings();
    Ids().SetAppsFlyerID("af-1");
    EXPECT_EQ(Native().Last("setAppsFlyerId")->Arguments, (Args{"$default_instance", "af-1"}));
    EXPECT_EQ(JsonOf("sdk_appsflyer_id"), R"({"appsflyer_device_id":"af-1","paid_total":0})");
    // Checks adjacency: the flush must directly follow this event, not just occur somewhere in the
    // record.
    EXPECT_EQ(CallAfter("sdk_appsflyer_id"), "forceSendEvents");

    Relaunch();
    // The hash stored by the first launch matches, so neither the first-time nor the changed event
    // goes out.
    Ids().SetAppsFlyerID("af-1");
    // The count is 1 although the first launch made this call too, so the record covers the second
    // launch alone.
    EXPECT_EQ(Count("setAppsFlyerId"), 1) << "the library still gets the id";
    EXPECT_FALSE(Sent("sdk_appsflyer_id"));
    EXPECT_FALSE(Sent("sdk_appsflyer_id_changed"));

    // The stored hash still belongs to af-1, so this id counts as a change. The store then moves
    // on to the hash of af-2, which becomes the value to compare with next time.
    Ids().SetAppsFlyerID("af-2");
    EXPECT_EQ(JsonOf("sdk_appsflyer_id_changed"), R"({"appsflyer_device_id":"af-2","paid_total":0})");
    EXPECT_EQ(prefs.GetInt(AppsFlyerHashKey), StableHash("af-2"));
}

TEST_F(VantricUserTest, AFirebaseIdIsReportedOnceThenAgainOnlyWhenItChanges) {
    StartWithSettings();
    Ids().SetFirebaseID("fb-1");
    EXPECT_EQ(JsonOf("sdk_fbs_app_instance_id"), R"({"app_instance_id":"fb-1","paid_total":0})");
    EXPECT_EQ(CallAfter("sdk_fbs_app_instance_id"), "forceSendEvents");
    // The attribution id has a library call of its own; a Firebase id must not trigger it and
    // travels in its event.
    EXPECT_EQ(Count("setAppsFlyerId"), 0);

    Relaunch();
    Ids().SetFirebaseID("fb-1");
    EXPECT_FALSE(Sent("sdk_fbs_app_instance_id"));
    Ids().SetFirebaseID("fb-2");
    EXPECT_EQ(JsonOf("sdk_fbs_app_instance_id_changed"), R"({"app_instance_id":"fb-2","paid_total":0})");
    EXPECT_EQ(prefs.GetInt(FirebaseHashKey), StableHash("fb-2"));
}

TEST_F(VantricUserTest, HashesKeptByOlderVersionsAreMovedOnceAndKnownIdsStayQuiet) {
    // These unprefixed keys play the part of an older installation. They must be set before the
    // start, because the move takes place while the provider starts.
    prefs.SetInt("appsFlyerUserId", StableHash("af-old"));
    prefs.SetInt("firebaseUserId", StableHash("fb-old"));
    StartWithSettings();
    EXPECT_EQ(prefs.GetInt(AppsFlyerHashKey), StableHash("af-old"));
    EXPECT_EQ(prefs.GetInt(FirebaseHashKey), StableHash("fb-old"));
    // The value 1 marks the move as done, and a later start that finds it leaves the old keys
    // alone.
    EXPECT_EQ(prefs.GetInt("Quorlane.VantricAnalytics.OldIdKeysMigrated"), 1);
    EXPECT_TRUE(prefs.HasKey("appsFlyerUserId")) << "the legacy keys stay";
    EXPECT_EQ(prefs.Saved().count("Quorlane.VantricAnalytics.OldIdKeysMigrated"), 1u) << "the move is stored at once";

    Ids().SetAppsFlyerID("af-old");
    // The moved hash is that of fb-old, so fb-new is reported as a change. Without the move there
    // would be nothing to compare with, and it would go out as a first id.
    Ids().SetFirebaseID("fb-new");
    EXPECT_FALSE(Sent("sdk_appsflyer_id"));
    EXPECT_FALSE(Sent("sdk_appsflyer_id_changed"));
    EXPECT_TRUE(Sent("sdk_fbs_app_instance_id_changed"));
}

TEST_F(VantricUserTest, TheMoveHappensOnlyOncePerInstallation) {
    // With the marker already set, the old hash is not copied. The id then has no entry under the
    // new key and is reported as a first one, although the legacy key knows it.
    prefs.SetInt("Quorlane.VantricAnalytics.OldIdKeysMigrated", 1);
    prefs.SetInt("appsFlyerUserId", StableHash("af-old"));
    StartWithSettings();
    EXPECT_FALSE(prefs.HasKey(AppsFlyerHashKey));
    Ids().SetAppsFlyerID("af-old");
    EXPECT_TRUE(Sent("sdk_appsflyer_id"));
}

// A consent result with fixed strings, so a test varies just the number and the form time. The
// strings are members because the interface returns references to them.
class FixedCmpInfo final : public ICmpInfo {
public:
    FixedCmpInfo(int num, float time) : _num(num), _time(time) {}
    const std::string& TcfString() const override { return _tcf; }
    const std::string& AdditionalConsents() const override { return _ac; }
    int Num() const override { return _num; }
    float Time() const override { return _time; }

private:
    std::string _tcf = "CP1234";
    std::string _ac = "2~1.2~dv.";
    int _num;
    float _time;
};

// One form time and the text it has to become in the event.
struct CmpCase {
    const char* name;
    float seconds;
    const char* text;
};

class VantricCmpTest : public VantricUserTest, public ::testing::WithParamInterface<CmpCase> {};

TEST_P(VantricCmpTest, TheConsentChoiceIsSentWithTheFormTimeInTwoDecimals) {
    StartWithSettings();
    Quorlane::ServiceLocator().Resolve<UserAnalyticsService>()->SendCmpClosed(FixedCmpInfo(2, GetParam().seconds));
    // The time is expected as quoted text, unlike num. As a JSON number it could not keep two
    // decimals: elsewhere in these tests 4.0f is written as 4.
    EXPECT_EQ(JsonOf("cmp_choice"),
              std::string(R"({"num":2,"tcf_string":"CP1234","addtl_consents":"2~1.2~dv.","time":")") + GetParam().text +
                  R"(","paid_total":0})");
    EXPECT_EQ(CallAfter("cmp_choice"), "forceSendEvents");
}

// 3.456 tells rounding from cutting off, which would give 3.45, while 0 and 12 show that missing
// decimals are filled up with zeros.
INSTANTIATE_TEST_SUITE_P(Times, VantricCmpTest,
                         ::testing::Values(CmpCase{"three_and_a_half", 3.5f, "3.50"},
                                           CmpCase{"rounded_up", 3.456f, "3.46"}, CmpCase{"zero", 0.0f, "0.00"},
                                           CmpCase{"whole", 12.0f, "12.00"}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// A start-up report with fixed totals, 1.5 since start-up and 4 for the initialization, and a
// public module map that a test fills or leaves empty.
class FixedInitInfo final : public IQuorlaneInitInfo {
public:
    float TimeSinceStartup() const override { return 1.5f; }
    float InitTime() const override { return 4.0f; }
    const std::map<ModuleType, ModuleInfo>& ModuleInfos() const override { return modules; }
    std::map<ModuleType, ModuleInfo> modules;
};

TEST_F(VantricUserTest, TheStartUpReportNamesEveryModulesTimesAndTheTimeWithoutThePlayer) {
    StartWithSettings();
    FixedInitInfo info;
    ModuleInfo core("CoreModule");
    core.InitTime = 0.25f;
    ModuleInfo privacy("PrivacyPolicyModule");
    privacy.InitTime = 3.0f;
    // A record holds a flag, a name and a time. The flag marks time spent waiting, and flagged
    // times are what the no_user figures leave out.
    privacy.Records = {{false, "admob_consent_init_time", 0.5f}, {true, "user_consent_time", 2.0f}};
    ModuleInfo analytics("AnalyticsModule");
    analytics.InitTime = 0.75f;
    analytics.Records = {{false, "VantricAnalytics", 0.125f}, {true, "wait", 0.5f}};
    info.modules = {{ModuleType::Core, core}, {ModuleType::PrivacyPolicy, privacy}, {ModuleType::Analytics, analytics}};
    Quorlane::ServiceLocator().Resolve<UserAnalyticsService>()->SendQuorlaneSdkInitialized(info);
    // The flagged waits are 2 and 0.5, so the total is 4 - 2.5 = 1.5; PrivacyPolicyModule gets 3 -
    // 2 = 1 and AnalyticsModule 0.75 - 0.5 = 0.25. CoreModule has no flagged record and therefore
    // no init_time_no_user. These fractions are exact in binary, which keeps the expected text
    // free of rounding digits.
    EXPECT_EQ(
        JsonOf("ql_sdk_init"),
        R"({"time_since_startup":1.5,"sdk_init_time":4,"sdk_init_time_no_user":1.5,"modules_info":{)"
        R"("CoreModule":{"init_time":0.25},)"
        R"("PrivacyPolicyModule":{"admob_consent_init_time":0.5,"user_consent_time":2,"init_time":3,"init_time_no_user":1},)"
        R"("AnalyticsModule":{"VantricAnalytics":0.125,"wait":0.5,"init_time":0.75,"init_time_no_user":0.25}},"paid_total":0})");
    EXPECT_EQ(CallAfter("ql_sdk_init"), "forceSendEvents");
}

TEST_F(VantricUserTest, AStartUpWithoutModulesOrWaitsLeavesThoseFieldsOut) {
    StartWithSettings();
    FixedInitInfo empty;
    Quorlane::ServiceLocator().Resolve<UserAnalyticsService>()->SendQuorlaneSdkInitialized(empty);
    // With no waits to take off, sdk_init_time_no_user is left out instead of repeating the 4, and
    // no empty modules_info object is written.
    EXPECT_EQ(JsonOf("ql_sdk_init"), R"({"time_since_startup":1.5,"sdk_init_time":4,"paid_total":0})");
}

TEST_F(VantricUserTest, TheSdksOwnStartUpIsReportedOnceItCompletes) {
    StartWithSettings();
    ASSERT_TRUE(Sent("ql_sdk_init"));
    // The SDK made this report itself during the start, so its times differ from run to run and
    // just the presence of the fields is checked.
    const JsonObject report = Last("ql_sdk_init");
    EXPECT_TRUE(report.Contains("sdk_init_time"));
    const JsonValue* modules = report.Find("modules_info");
    ASSERT_NE(modules, nullptr);
    // As gives null when the value holds another type, so the result is asserted before the next
    // step dereferences it.
    ASSERT_NE(modules->As<JsonObject>(), nullptr);
    const JsonValue* analytics = modules->As<JsonObject>()->Find("AnalyticsModule");
    ASSERT_NE(analytics, nullptr);
    ASSERT_NE(analytics->As<JsonObject>(), nullptr);
    EXPECT_TRUE(analytics->As<JsonObject>()->Contains("VantricAnalytics")) << "the provider's own start is timed";
}

TEST_F(VantricUserTest, ComingBackToTheForegroundSendsNothing) {
    StartWithSettings();
    // The start sends events of its own, ql_sdk_init among them, so the record is emptied before
    // silence is checked.
    Native().Clear();
    // Goes to the registered IUserAnalytics families directly, so the silence also covers the
    // request to show the consent update.
    for (auto& family : Quorlane::ServiceLocator().ResolveMany<IUserAnalytics>()) {
        family->SendAppBackground();
        family->SendAppForeground();
        family->SendTryShowUpdateCmp(3);
    }
    EXPECT_TRUE(Events().empty());
}

struct DeepLinkCase {
    const char* name;
    const char* source;
    bool sent;
};

class VantricDeepLinkTest : public VantricUserTest, public ::testing::WithParamInterface<DeepLinkCase> {};

TEST_P(VantricDeepLinkTest, OnlyTheAttributionProvidersLinksAreReported) {
    StartWithSettings();
    Native().Clear();
    Quorlane::ServiceLocator().Resolve<IDeepLinkAnalyticsService>()->SendDeepLinkReceived(
        GetParam().source, JsonObject{{"deep_link_value", "farm"}, {"is_deferred", true}});
    EXPECT_EQ(Sent("appsflyer_deeplink_received"), GetParam().sent);
    if (GetParam().sent) {
        EXPECT_EQ(JsonOf("appsflyer_deeplink_received"),
                  R"({"deep_link_value":"farm","is_deferred":true,"paid_total":0})");
        EXPECT_EQ(Count("forceSendEvents"), 0) << "deep links are not forced";
    }
}

// The source is matched without regard to case but as a whole name: APPSFLYER passes, while
// AppsFlyerSDK does not, so a prefix match would break the last case.
INSTANTIATE_TEST_SUITE_P(Sources, VantricDeepLinkTest,
                         ::testing::Values(DeepLinkCase{"AppsFlyer", "AppsFlyer", true},
                                           DeepLinkCase{"lower_case", "appsflyer", true},
                                           DeepLinkCase{"upper_case", "APPSFLYER", true},
                                           DeepLinkCase{"Firebase", "Firebase", false},
                                           DeepLinkCase{"longer_name", "AppsFlyerSDK", false}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

}  // namespace
}  // namespace sdk
