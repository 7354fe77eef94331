// Store, offer and purchase reports through PurchaseEvents: the purchase count across runs, the
// family filter, required and optional properties, prices in the invariant form and paid_total.

#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/PurchaseAnalytics.h"

#include "sdk/core/json/JsonUtility.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <locale>

namespace sdk {
namespace {

using testing::InstallRecordingProvider;
using testing::RecordingAnalyticsService;

// A complete one-off purchase in which each value is filled, so a test can spoil a single one. The
// arguments are positional: the first is the trigger, the sixth the display name, and the last two
// the local price and the price in dollars. Each call returns a new object, so the With... calls
// of one test do not affect another.
PurchaseAnalyticsParams Pack() {
    return PurchaseAnalyticsParams("button", "GooglePlay", "consumable", "store", "gems_100", "100 gems", "EUR", 4.5f,
                                   4.99f);
}

// PurchaseEvents is used through static calls and keeps its state between tests, so it is reset
// both before and after each one.
class PurchaseTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        PurchaseEvents::Reset();
    }
    void TearDown() override {
        PurchaseEvents::Reset();
        QuorlaneFixture::TearDown();
    }
    // Kept apart from SetUp so that a test can store a purchase count or send a report before the
    // module exists. The family is bound last because it needs the provider.
    void Start() {
        AnalyticsModuleConfiguration::Configure();
        Quorlane::ServiceLocator().ProcessInstallers();
        provider = InstallRecordingProvider("AppMetrica");
        family = std::make_shared<testing::RecordingPurchaseAnalytics>(provider);
        Quorlane::ServiceLocator().Bind<IInAppPurchasesAnalytics>().AddInstance(family);
    }
    std::shared_ptr<RecordingAnalyticsService> provider;
    std::shared_ptr<testing::RecordingPurchaseAnalytics> family;
};

// The stored count of 2 stands for earlier runs and must be written before Start. The failure is
// sent first on purpose: if it counted, the success would be number 4 instead of 3. The new count
// must also be saved for the next run.
TEST_F(PurchaseTest, TheThirdSuccessIsNumberThreeAndAFailureCountsNothing) {
    prefs.SetInt("Quorlane.IapPurchaseSuccessCount", 2);
    Start();
    PurchaseEvents::LogPurchaseError(Pack().WithError("cancelled"));
    PurchaseEvents::LogPurchaseSuccess(
        Pack().WithTransactionData("tr1", "consumable", "rcpt", false, "key", "sig", "{}"));
    const auto* ok = provider->Find("iap_buy_ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(*ok->properties.Find("iap_number"), JsonValue(3));
    EXPECT_EQ(*ok->properties.Find("tr_id"), JsonValue("tr1"));
    EXPECT_EQ(prefs.GetInt("Quorlane.IapPurchaseSuccessCount"), 3);
    EXPECT_EQ(*provider->Find("iap_buy_error")->properties.Find("error_text"), JsonValue("cancelled"));
}

// Receipt, key and signature carry marker words, which are then searched for in the success event
// and in every captured log line.
TEST_F(PurchaseTest, ValidationDataNeverBecomesAPropertyOrALogLine) {
    Start();
    PurchaseEvents::LogPurchaseSuccess(Pack().WithTransactionData("tr1", "consumable", "RECEIPT-SECRET", true,
                                                                  "STORE-KEY", "SIG-SECRET", "{\"j\":1}"));
    const auto* ok = provider->Find("iap_buy_ok");
    ASSERT_NE(ok, nullptr);
    for (const auto& [key, value] : ok->properties) {
        // Serialized first, so a marker nested inside an object or array value is found as well.
        const std::string text = JsonUtility::Serialize(value);
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << key;
        EXPECT_EQ(text.find("STORE-KEY"), std::string::npos) << key;
    }
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("STORE-KEY"), std::string::npos) << line.text;
    }
}

// The filter applies only to the purchase steps: of five reports the init and the error are
// dropped, while store and offer reports pass although the mask does not name them.
TEST_F(PurchaseTest, ASuccessFilterKeepsStoreAndOfferEvents) {
    Start();
    family->SetFilter(PurchaseEventsMask::Success);
    PurchaseEvents::LogStoreShow("hud");
    PurchaseEvents::LogOfferShow(Pack());
    PurchaseEvents::LogPurchaseInit(Pack());
    PurchaseEvents::LogPurchaseError(Pack().WithError("x"));
    PurchaseEvents::LogPurchaseSuccess(Pack().WithTransactionData("t", "c", "", false, "", "", ""));
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"iap_open_store", "iap_buy_show", "iap_buy_ok"}));
    EXPECT_EQ(*provider->sent[0].properties.Find("iap_show_trigger"), JsonValue("hud"));
}

// Decimal comma for everything that goes through the C++ locale.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Each character's numeric value is a group size, so this is the byte 3 and not the digit "3":
    // 1234567 would be written as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(PurchaseTest, APriceIsWrittenWithAPointUnderACommaLocale) {
    // The new locale takes ownership of the facet, so there is no delete. The global locale is
    // process-wide and is put back before the first assertion, since a failing ASSERT leaves the
    // function at once and would pass the comma on to later tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    Start();
    PurchaseEvents::LogOfferShow(Pack());
    std::locale::global(previous);
    const auto* offer = provider->Find("iap_buy_show");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(*offer->properties.Find("amt_cur"), JsonValue("4.50"));
    EXPECT_EQ(*offer->properties.Find("amt_usd"), JsonValue("4.99"));
    // 0.125 is exact in binary and lies midway between 0.12 and 0.13, so it shows the rounding
    // rule itself and not a representation error.
    EXPECT_EQ(PurchaseAnalyticsParams("", "", "", "", "", "", "", 0.125f, 2.675f).LocalizedPrice, "0.12")
        << "half to even";
}

// Both values are left out of the event, but only the missing trigger is an error. The name is
// optional and must be dropped without a log line.
TEST_F(PurchaseTest, RequiredValuesThatAreEmptyAreLeftOutAndLogged) {
    Start();
    PurchaseEvents::LogPurchaseInit(
        PurchaseAnalyticsParams("", "GooglePlay", "consumable", "store", "gems", "", "EUR", 1.0f, 1.0f));
    const auto* click = provider->Find("iap_buy_click");
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(click->properties.Contains("iap_show_trigger"));
    EXPECT_FALSE(click->properties.Contains("iap_name"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Parameter iap_show_trigger was empty. It cannot be null or empty."));
    EXPECT_FALSE(log.Contains("Parameter iap_name was empty"));
}

TEST_F(PurchaseTest, OnlyASubscriptionNeedsItsPeriod) {
    Start();
    // Empties the capture so the check for a missing message looks only at what the offer report
    // writes.
    log.Clear();
    PurchaseEvents::LogOfferShow(Pack());
    EXPECT_FALSE(provider->Find("iap_buy_show")->properties.Contains("subscription_period"));
    EXPECT_FALSE(log.Contains("subscription_period"));

    PurchaseEvents::LogOfferShow(Pack().WithSubscriptionInfo());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Parameter subscription_period was empty. It cannot be null or empty."));
    // With a period of 30 the subscription is complete. A time left of -1 stands for "not given"
    // and is left out like an empty string, while the discount is sent as a number.
    PurchaseEvents::LogOfferShow(Pack().WithSubscriptionInfo(30).WithTimeLeft(-1).WithDiscount(0.25f));
    const auto& last = provider->sent.back().properties;
    EXPECT_EQ(*last.Find("is_subscription"), JsonValue(1));
    EXPECT_EQ(*last.Find("subscription_period"), JsonValue(30));
    EXPECT_FALSE(last.Contains("iap_time_left")) << "-1 counts as empty";
    EXPECT_EQ(*last.Find("iap_discount"), JsonValue(0.25f));
}

// The total is a global parameter kept per provider, not a property of one event, so it is read
// from each provider's snapshot. A provider outside the minimal group has no such key, and Find
// gives null.
TEST_F(PurchaseTest, PaidTotalReachesTheMinimalProvidersOnly) {
    Start();
    PurchaseEvents::SetPaidTotal(12.5f);
    auto registry = Quorlane::ServiceLocator().Resolve<IAnalyticsGlobalParametersRegistry>();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(*registry->GetFor("VantricAnalytics").GetSnapshot().Find("paid_total"), JsonValue(12.5f));
    EXPECT_EQ(registry->GetFor("Firebase").GetSnapshot().Find("paid_total"), nullptr);
}

// Reports sent before Start must return without failing and are not queued: exactly one event
// arrives afterwards, and it is the later one.
TEST_F(PurchaseTest, AReportBeforeTheModuleIsDroppedAndTheNextIsDelivered) {
    PurchaseEvents::LogStoreShow("early");
    PurchaseEvents::SetPaidTotal(3.0f);
    Start();
    PurchaseEvents::LogStoreShow("late");
    ASSERT_EQ(provider->sent.size(), 1u);
    EXPECT_EQ(*provider->sent[0].properties.Find("iap_show_trigger"), JsonValue("late"));
}

}  // namespace
}  // namespace sdk
