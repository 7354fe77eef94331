// Cross-promotion impressions and clicks through the attribution SDK; offline, a click also
// opens the click-through address, with every outside value encoded.

#include "sdk/providers/appsflyer/AppsFlyerEventAdapters.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"

#include "engine/platform/Network.h"

#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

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

TEST_F(AppsFlyerCrossPromo, EachImpressionSendsItsOwnValuesThroughTheKeptDictionary) {
    Start();
    AppsFlyerCrossPromoAdsAnalytics analytics(Service());
    CrossPromoAdActionParams longer = Ad();
    longer.CreativeName = "a creative name far longer than any short string buffer";
    longer.CreativeId = "cr-1234567890-abcdefghij";
    longer.CampaignName = "autumn";
    longer.PromotedAppId = "com.example.other";
    CrossPromoAdActionParams shorter = Ad();
    shorter.CreativeName = "";
    shorter.CreativeId = "c";
    analytics.SendAdImpressionReceived(longer);
    analytics.SendAdImpressionReceived(shorter);
    analytics.SendAdImpressionReceived(longer);
    const auto& kept = AppsFlyer::Record().impressions;
    ASSERT_EQ(kept.size(), 3u);
    const auto expected = [](const CrossPromoAdActionParams& p) {
        return AppsFlyerSdkRecord::CrossPromo{
            p.PromotedAppId,
            p.CampaignName,
            {{"af_adset", "Banner"}, {"af_ad", p.CreativeName}, {"af_ad_id", p.CreativeId}, {"af_siteid", "Mowland"}}};
    };
    EXPECT_EQ(kept[0], expected(longer));
    EXPECT_EQ(kept[1], expected(shorter));
    EXPECT_EQ(kept[2], expected(longer));
}

// The stand-in's store against a plain list of every call: what it keeps is always the newest
// calls, whole and in order, however the calls' lengths fall against the buffer's end.
TEST(AppsFlyerKeptCrossPromos, KeepsTheNewestCallsWholeAndInOrderAsItWrapsAround) {
    for (const auto [calls, text] : {std::pair<std::size_t, std::size_t>{4, 4096}, {64, 300}, {7, 181}}) {
        SCOPED_TRACE(::testing::Message() << calls << " calls, " << text << " bytes");
        AppsFlyerSdkRecord::KeptCrossPromos store(calls, text);
        std::deque<AppsFlyerSdkRecord::CrossPromo> made;
        std::mt19937 random(7);
        std::size_t dropped = 0;
        for (int i = 0; i < 300; ++i) {
            AppsFlyerSdkRecord::CrossPromo call;
            call.appId = "app" + std::to_string(i);
            call.campaign = std::string(random() % 40, static_cast<char>('a' + i % 26));
            const int pairs = static_cast<int>(random() % 4);
            for (int p = 0; p < pairs; ++p)
                call.parameters["k" + std::to_string(p)] = std::to_string(i) + std::string(random() % 20, '*');
            store.Add(call.appId, call.campaign, call.parameters);
            made.push_back(call);
            ASSERT_GE(store.size(), 1u);
            ASSERT_LE(store.size(), calls);
            // Only the oldest go, never a newer one before an older one.
            ASSERT_GE(made.size() - dropped, store.size());
            dropped = made.size() - store.size();
            for (std::size_t age = 0; age < store.size(); ++age) ASSERT_EQ(store[age], made[dropped + age]) << age;
            ASSERT_EQ(store.back(), call);
        }
        EXPECT_EQ(store.Total(), 300u);
        if (text == 4096) EXPECT_EQ(store.size(), calls);
    }
}

// Calls of one length: the buffer holds a whole number of them, and that many stay kept as it
// wraps, whichever limit is the tighter one.
TEST(AppsFlyerKeptCrossPromos, KeepsAsManyCallsAsFitRoundAfterRound) {
    // Each call: its app id (4 + 4 bytes) and campaign (4 + 6 bytes) as length and text.
    constexpr std::size_t callBytes = 18;
    for (const auto [calls, text] :
         {std::pair<std::size_t, std::size_t>{100, 5 * callBytes}, {100, 5 * callBytes + 7}, {3, 50 * callBytes}}) {
        SCOPED_TRACE(::testing::Message() << calls << " calls, " << text << " bytes");
        AppsFlyerSdkRecord::KeptCrossPromos store(calls, text);
        const std::size_t fit = std::min(calls, text / callBytes);
        for (int i = 0; i < 40; ++i) {
            const std::string id = "a" + std::to_string(1000 + i).substr(1);
            store.Add(id, "spring", {});
            ASSERT_EQ(store.size(), std::min<std::size_t>(i + 1, fit)) << i;
            ASSERT_EQ(store.back().appId, id);
            ASSERT_EQ(store[0].appId, "a" + std::to_string(1000 + i + 1 - store.size()).substr(1));
        }
    }
}

// A call that does not fit before the buffer's end goes to its start; a call left from the lap
// before that begins right where the last one ended is the oldest and goes too.
TEST(AppsFlyerKeptCrossPromos, AtTheWrapTheOldCallsPastTheWritePositionGoFirst) {
    AppsFlyerSdkRecord::KeptCrossPromos store(100, 181);
    std::vector<AppsFlyerSdkRecord::CrossPromo> made;
    // Encoded: 4 + 1 bytes of app id, 4 + n of campaign.
    for (const std::size_t bytes : {60, 60, 60, 60, 60, 70, 60}) {
        AppsFlyerSdkRecord::CrossPromo call{std::to_string(made.size()), std::string(bytes - 9, 'c'), {}};
        store.Add(call.appId, call.campaign, call.parameters);
        made.push_back(call);
        const std::size_t first = made.size() - store.size();
        for (std::size_t age = 0; age < store.size(); ++age) ASSERT_EQ(store[age], made[first + age]) << age;
    }
    // 60 | 60 | 60 then 60 | 60 | (60 of the lap before), then 70 from the start: two are left.
    EXPECT_EQ(store.size(), 2u);
}

TEST(AppsFlyerKeptCrossPromos, ACallLongerThanTheWholeBufferIsKeptWhole) {
    AppsFlyerSdkRecord::KeptCrossPromos store(8, 64);
    store.Add("a", "b", {});
    const std::string huge(500, 'x');
    store.Add("c", huge, {{"k", huge}});
    store.Add("d", "e", {});
    ASSERT_EQ(store.size(), 3u);
    EXPECT_EQ(store[0].appId, "a");
    EXPECT_EQ(store[1].campaign, huge);
    EXPECT_EQ(store[1].parameters.at("k"), huge);
    EXPECT_EQ(store[2].appId, "d");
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
