// Purchase revenue: validated and sent per purchase with the connector off, skipped with it on,
// and the connector set up and started with the provider.

#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerPurchases.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "sdk/analytics/AnalyticsEventCustomParameters.h"

#include "engine/core/GameObject.h"
#include "engine/platform/BuildFlags.h"

#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

// Logs purchases through PurchaseEvents and checks what reaches the recording AppsFlyer SDK. The
// PurchaseConnector setting picks the path: off, a purchase is validated and sent on its own; on,
// it is skipped and the connector module is set up and started with the provider. Tests that use
// the whole path write the settings and configure the connector hook before Start. The last two
// work on the listener and the module directly. Connector events are static, so TearDown clears
// them before the base class takes the SDK down, which also drops handlers that refer to a test's
// local variables.
class AppsFlyerPurchases : public testing::AppsFlyerFixture {
protected:
    void TearDown() override {
        AppsFlyerPurchaseConnectorEvents::ResetForTests();
        AppsFlyerFixture::TearDown();
    }

    // Varies only the product type, so a difference in the recorded purchase type comes from that
    // text. The id tr-77 and the product gems_100 are what the tests look for afterwards.
    static PurchaseAnalyticsParams Purchase(const std::string& productType) {
        PurchaseAnalyticsParams params("shop", "GooglePlay", "inapp", "store", "gems_100", "Gems", "EUR", 1.99f, 2.19f);
        params.WithTransactionData("tr-77", productType, "receipt", false, "store-key", "signature", "{}");
        return params;
    }
};

struct Kind {
    std::string productType;
    AFPurchaseType expected;
};

class AppsFlyerPurchaseKind : public AppsFlyerPurchases, public ::testing::WithParamInterface<Kind> {};

TEST_P(AppsFlyerPurchaseKind, IsValidatedAndSentWithTheTransactionAsToken) {
    WriteAppsFlyerSettings("k");
    Start();
    AnalyticsEventCustomParameters custom;
    // Both parameters are passed on, but each is masked for one service. Only ab_group may turn up
    // in the additional values; other belongs to Firebase.
    custom.Set("ab_group", "b", AnalyticsServicesMask::AppsFlyer).Set("other", 1, AnalyticsServicesMask::Firebase);
    PurchaseEvents::LogPurchaseSuccess(Purchase(GetParam().productType), &custom);
    ASSERT_EQ(AppsFlyer::Record().purchases.size(), 1u);
    const auto& sent = AppsFlyer::Record().purchases[0];
    EXPECT_EQ(sent.details.purchaseType, GetParam().expected);
    // The token is the transaction id, not the receipt or the signature that the purchase also
    // carries.
    EXPECT_EQ(sent.details.purchaseToken, "tr-77");
    EXPECT_EQ(sent.details.productId, "gems_100");
    EXPECT_EQ(sent.additional, (std::map<std::string, std::string>{{"ab_group", "b"}}));
    EXPECT_TRUE(sent.withCallbackObject);
    EXPECT_TRUE(log.Contains("AppsFlyer: af_purchase (productId: gems_100)"));
    // The purchase events are static too, so they are reset here to keep this test's state out of
    // the next one.
    PurchaseEvents::Reset();
}

// The match is exact: Subscription gives a subscription, while the lower-case spelling, another
// type and empty text all become one-time purchases.
INSTANTIATE_TEST_SUITE_P(ProductTypes, AppsFlyerPurchaseKind,
                         ::testing::Values(Kind{"Subscription", AFPurchaseType::Subscription},
                                           Kind{"subscription", AFPurchaseType::OneTimePurchase},
                                           Kind{"Consumable", AFPurchaseType::OneTimePurchase},
                                           Kind{"", AFPurchaseType::OneTimePurchase}),
                         [](const auto& info) {
                             // The prefix gives the empty product type a name to build on, since a
                             // test name may not be empty.
                             return engine::testing::CaseNameFromText("type " + info.param.productType);
                         });

TEST_F(AppsFlyerPurchases, WithTheConnectorOnAPurchaseIsOnlyLoggedAsSkippedAndTheConnectorRuns) {
    WriteAppsFlyerSettings("k", true);
    // Hooked in before Start, so that the connector can join the modules started there.
    AppsFlyerPurchaseConnectorConfiguration::Configure();
    Start();
    PurchaseEvents::LogPurchaseSuccess(Purchase("Subscription"));
    EXPECT_TRUE(AppsFlyer::Record().purchases.empty());
    EXPECT_TRUE(log.Contains(
        "Event af_purchase (productId: gems_100) is skipped due to AppsFlyer.PurchaseConnector being enabled"));

    const auto& record = AppsFlyer::Record();
    EXPECT_EQ(record.connectorInits, 1);
    EXPECT_TRUE(record.connectorWithCallbackObject);
    // Sandbox mode has to follow the build: on in a development build, off otherwise.
    EXPECT_EQ(record.connectorSandbox, engine::BuildFlags::IsDevelopmentBuild());
    // A vector comparison, so the order of the two options counts as well as their presence.
    EXPECT_EQ(record.autoLogged,
              (std::vector<AutoLogPurchaseRevenueOptions>{AutoLogPurchaseRevenueOptions::AutoRenewableSubscriptions,
                                                          AutoLogPurchaseRevenueOptions::InAppPurchases}));
    EXPECT_TRUE(record.connectorValidationCallbacks);
    EXPECT_TRUE(record.connectorBuilt);
    EXPECT_TRUE(record.connectorObserving);
    EXPECT_TRUE(log.Contains("AppsFlyerPurchaseConnectorModule install"));
    EXPECT_TRUE(log.Contains("AppsFlyer.PurchaseConnector Start."));
    auto listener = Quorlane::ServiceLocator().Resolve<IAppsFlyerListener>();
    ASSERT_NE(listener, nullptr);
    // The purchase listener has to sit on the same game object as the main listener, found here
    // through that listener's component.
    EXPECT_NE(listener->Component()->GetGameObject().GetComponent<PurchaseConnectorListener>(), nullptr);
    PurchaseEvents::Reset();
}

TEST_F(AppsFlyerPurchases, WithTheConnectorOffItIsNotASubModule) {
    WriteAppsFlyerSettings("k", false);
    // The hook is configured here as well, so the setting alone keeps the connector out.
    AppsFlyerPurchaseConnectorConfiguration::Configure();
    Start();
    EXPECT_EQ(AppsFlyer::Record().connectorInits, 0);
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<AppsFlyerPurchaseConnectorModule>());
}

TEST_F(AppsFlyerPurchases, AnEmptyValidationInfoRaisesNothing) {
    std::vector<std::string> infos, errors;
    AppsFlyerPurchaseConnectorEvents::DidReceivePurchaseRevenueValidationInfo().Add(
        [&](const std::string& s) { infos.push_back(s); });
    AppsFlyerPurchaseConnectorEvents::DidReceivePurchaseRevenueError().Add(
        [&](const std::string& s) { errors.push_back(s); });
    PurchaseConnectorListener& listener =
        pump.TestScene().CreateGameObject("x").AddComponent<PurchaseConnectorListener>();
    // Three callbacks give two entries: the empty text is dropped, while the JSON and the error
    // text are passed on unchanged.
    listener.didReceivePurchaseRevenueValidationInfo("");
    listener.didReceivePurchaseRevenueValidationInfo(R"({"ok":true})");
    listener.didReceivePurchaseRevenueError("bad token");
    EXPECT_EQ(infos, (std::vector<std::string>{R"({"ok":true})"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"bad token"}));
    EXPECT_TRUE(log.Contains("AppsFlyerPurchaseConnectorEvents: didReceivePurchaseRevenueError: bad token"));
}

TEST_F(AppsFlyerPurchases, WithoutAListenerTheConnectorStillStartsWithNoCallbackObject) {
    // Built by hand without an installation pass, so no listener is there to resolve. Init must
    // log the error and still start the connector once, without a callback object.
    AppsFlyerPurchaseConnectorModule module;
    module.Init();
    EXPECT_EQ(AppsFlyer::Record().connectorInits, 1);
    EXPECT_FALSE(AppsFlyer::Record().connectorWithCallbackObject);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AppsFlyer listener must exist"));
}

}  // namespace
}  // namespace sdk
