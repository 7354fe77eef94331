// Cross-promotion impressions and clicks through the attribution SDK; offline, a click also
// opens the click-through address, with every outside value encoded.

#include "sdk/providers/appsflyer/AppsFlyerEventAdapters.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"

#include "engine/platform/Network.h"

#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

class AppsFlyerCrossPromo : public testing::AppsFlyerFixture {
protected:
    static CrossPromoAdActionParams Ad() {
        CrossPromoAdActionParams p;
        p.AdType = AdType::Banner;
        p.CreativeName = "tractor banner";
        p.CreativeId = "cr-9";
        p.CampaignName = "spring&summer";
        p.PromotedAppId = "com.example.farm";
        return p;
    }
};

TEST_F(AppsFlyerCrossPromo, AnImpressionIsRecordedWithItsParametersAndLogged) {
    Start();
    AppsFlyerCrossPromoAdsAnalytics analytics(Service());
    analytics.SendAdImpressionReceived(Ad());
    ASSERT_EQ(AppsFlyer::Record().impressions.size(), 1u);
    const auto& sent = AppsFlyer::Record().impressions[0];
    EXPECT_EQ(sent.appId, "com.example.farm");
    EXPECT_EQ(sent.campaign, "spring&summer");
    EXPECT_EQ(
        sent.parameters,
        (std::map<std::string, std::string>{
            {"af_adset", "Banner"}, {"af_ad", "tractor banner"}, {"af_ad_id", "cr-9"}, {"af_siteid", "Mowland"}}));
    EXPECT_TRUE(log.Contains(
        R"(AppsFlyer: af_cross_promotion_impression: {"af_appid":"com.example.farm","af_campaign":"spring&summer","af_adset":"Banner","af_ad":"tractor banner","af_ad_id":"cr-9","af_siteid":"Mowland"})"));
}

TEST_F(AppsFlyerCrossPromo, AClickOpensTheStoreThroughTheSdkAndOfflineAlsoTheEncodedClickThroughAddress) {
    WriteAppsFlyerSettings("k");
    Start();
    std::vector<std::string> opened;
    AppsFlyerCrossPromoClickProcessor processor([&](const std::string& url) { opened.push_back(url); });
    processor.OnClick(Ad());
    ASSERT_EQ(AppsFlyer::Record().storeOpens.size(), 1u);
    EXPECT_EQ(AppsFlyer::Record().storeOpens[0].parameters.at("af_campaign"), "spring&summer");
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(processor.LastClickedAd().has_value());

    network.SetReachability(engine::ENetworkReachability::NotReachable);
    pump.Pump(1);
    CrossPromoAdActionParams hostile = Ad();
    hostile.PromotedAppId = "../evil?x=1#";
    processor.OnClick(hostile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              "https://click.example/..%2Fevil%3Fx%3D1%23?af_adset=Banner&af_ad=tractor%20banner&af_ad_id=cr-9&"
              "af_campaign=spring%26summer&af_siteid=Mowland");

    AppsFlyer::DeliverStoreLink("https://store.example/x");
    EXPECT_TRUE(log.Contains("CrossPromo link: https://store.example/x"));
}

}  // namespace
}  // namespace sdk
