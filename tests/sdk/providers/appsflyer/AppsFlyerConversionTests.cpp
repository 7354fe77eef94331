// Conversion data: parsed by the hub, forwarded once per content without the advertising ids,
// and never a crash or a stored hash for text that is not a JSON object.

#include "sdk/providers/appsflyer/AppsFlyerConversionSource.h"

#include "sdk/core/json/StableHash.h"

#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace sdk {
namespace {

// Pushes conversion JSON into the static AppsFlyerEvents hub and checks what an
// AppsFlyerConversionSource raises and whether it leaves a hash in the prefs. The fixture's prefs
// outlive a source, so a second source built in the same test stands for a later launch. Deliver
// subscribes, sends one text and unsubscribes, so its result belongs to that call alone. The last
// but one test takes the longer path, from the SDK through the installed source.
class AppsFlyerConversion : public testing::AppsFlyerFixture {
protected:
    // What a source forwards, as one launch would see it.
    std::vector<JsonObject> Deliver(AppsFlyerConversionSource& source, const std::string& json) {
        std::vector<JsonObject> forwarded;
        const auto id = source.OnConversionDataReceived().Add(
            [&](IConversionSource&, const JsonObject& data) { forwarded.push_back(data); });
        AppsFlyerEvents::OnConversionDataSuccess(json);
        // The handler writes to a local vector by reference, while the source lives on in the
        // test. Left subscribed, it would write to a dead vector on the next delivery.
        source.OnConversionDataReceived().Remove(id);
        return forwarded;
    }
};

TEST_F(AppsFlyerConversion, TheSameDataOnEveryLaunchDifferingOnlyInFirstLaunchIsForwardedOnce) {
    {
        // The block destroys the first source before the second is built, so one source listens at
        // a time and the stored hash is what links the two launches.
        AppsFlyerConversionSource launch1;
        EXPECT_EQ(Deliver(launch1, R"({"media_source":"ads","is_first_launch":true,"campaign":"c1"})").size(), 1u);
    }
    EXPECT_TRUE(prefs.HasKey(AppsFlyerConversionSource::ConversionHashKey));
    AppsFlyerConversionSource launch2;
    EXPECT_TRUE(Deliver(launch2, R"({"media_source":"ads","is_first_launch":false,"campaign":"c1"})").empty());
    EXPECT_EQ(Deliver(launch2, R"({"media_source":"ads","is_first_launch":false,"campaign":"c2"})").size(), 1u);
}

TEST_F(AppsFlyerConversion, AChangedAdvertisingIdIsForwardedAgainButNeverTheIdsThemselves) {
    AppsFlyerConversionSource source;
    EXPECT_EQ(source.ServiceName(), "AppsFlyer");
    auto first = Deliver(source, R"({"Campaign":"c","IDFA":"a-1","advertising_id":"g-1","af_status":"Organic"})");
    ASSERT_EQ(first.size(), 1u);
    // Sorted by key ignoring case; the ids are gone in any letter case.
    EXPECT_EQ(first[0], (JsonObject{{"af_status", "Organic"}, {"Campaign", "c"}}));
    // Only IDFA changes, from a-1 to a-2. The duplicate check therefore has to cover the ids even
    // though the forwarded object leaves them out, which is why two equal objects get through.
    auto second = Deliver(source, R"({"Campaign":"c","IDFA":"a-2","advertising_id":"g-1","af_status":"Organic"})");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], first[0]);
}

TEST_F(AppsFlyerConversion, DataOfOnlyAdvertisingIdsIsDroppedWithoutTouchingTheStoredHash) {
    AppsFlyerConversionSource source;
    EXPECT_TRUE(Deliver(source, R"({"idfa":"a","Advertising_Id":"g"})").empty());
    EXPECT_FALSE(prefs.HasKey(AppsFlyerConversionSource::ConversionHashKey));
}

TEST_F(AppsFlyerConversion, KeysThatDifferOnlyInCaseKeepTheFirstAndNothingBreaks) {
    AppsFlyerConversionSource source;
    auto forwarded = Deliver(source, R"({"b":1,"Key":"first","key":"second"})");
    ASSERT_EQ(forwarded.size(), 1u);
    EXPECT_EQ(forwarded[0], (JsonObject{{"b", 1}, {"Key", "first"}}));
}

struct Malformed {
    std::string name;
    std::string json;
    // True where an error must be logged. Empty text, blank text and an empty object are expected
    // to end silently.
    bool logged;
};

class AppsFlyerMalformedConversion : public AppsFlyerConversion, public ::testing::WithParamInterface<Malformed> {};

TEST_P(AppsFlyerMalformedConversion, RaisesNothingAndStoresNothing) {
    AppsFlyerConversionSource source;
    EXPECT_TRUE(Deliver(source, GetParam().json).empty());
    EXPECT_FALSE(prefs.HasKey(AppsFlyerConversionSource::ConversionHashKey));
    // Comparing with the flag also proves that the silent cases log no such error.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "AppsFlyerEvents: Error while parsing ConversionData! "),
              GetParam().logged);
}

// The deep nesting case is 4000 balanced brackets: it must end in a logged error, not in exhausted
// stack.
INSTANTIATE_TEST_SUITE_P(
    Texts, AppsFlyerMalformedConversion,
    ::testing::Values(Malformed{"empty", "", false}, Malformed{"blank", " \n\t", false},
                      Malformed{"empty object", "{}", false}, Malformed{"array", R"([{"a":1}])", true},
                      Malformed{"number", "42", true}, Malformed{"not json", "media=ads", true},
                      Malformed{"cut short", R"({"media_source":)", true},
                      Malformed{"deep nesting", std::string(2000, '[') + std::string(2000, ']'), true}),
    [](const auto& info) { return engine::testing::CaseNameFromText(info.param.name); });

TEST_F(AppsFlyerConversion, TheInstalledSourceStoresTheHashOfWhatTheSdkDelivers) {
    Start();
    // Start must come first, because it installs the source that hears this delivery.
    AppsFlyer::DeliverConversionData(R"({"media_source":"ads","is_first_launch":true})");
    ASSERT_TRUE(prefs.HasKey(AppsFlyerConversionSource::ConversionHashKey));
    EXPECT_EQ(AppsFlyerConversionSource::LastReceivedConversionHash(),
              StableHash(AppsFlyerConversionSource::ContentText(JsonObject{{"media_source", "ads"}})));
    EXPECT_TRUE(log.Contains("AppsFlyerEvents: ConversionDataSuccess"));
}

TEST_F(AppsFlyerConversion, TheContentTextNamesEveryEntryButFirstLaunchInItsOwnOrder) {
    const JsonObject data{{"z", nullptr}, {"Is_First_Launch", true}, {"flag", false}, {"n", 1.5}, {"t", "x"}};
    // Null becomes empty text and false becomes False. Is_First_Launch is skipped in spite of its
    // capitals, and z stays in front, so nothing is sorted here.
    EXPECT_EQ(AppsFlyerConversionSource::ContentText(data), "[z, ][flag, False][n, 1.5][t, x]");
}

}  // namespace
}  // namespace sdk
