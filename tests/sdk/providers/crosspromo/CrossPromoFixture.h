/*
 * Gives tests a running SDK whose cross-promotion banner and reports can be inspected. SetUp
 * writes three creatives as JSON, configures the module and binds an analytics service that feeds
 * the recorder. StartCrossPromo then starts the SDK, hands the mediator a factory for recording
 * views and pumps frames until it is initialized. A test that needs other creatives or resources
 * writes them between these two steps, so they are on disk when the SDK starts.
 */
#pragma once
// The advertising module over the desktop stand-in with the cross-promotion module beside it, on
// a frame pump. The creatives come from a local data text the test writes; the banner is a
// recording view, and the cross-promotion analytics reports are recorded by family.

#include "sdk/providers/crosspromo/CrossPromoBannerSource.h"
#include "sdk/providers/crosspromo/CrossPromoMediator.h"

#include "sdk/ads/AdvertisingProviders.h"

#include "engine/ui/SpriteRegistry.h"
#include "tests/sdk/ads/AdsFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sdk::testing {

// The three lists grow together, so one index describes one Show call. Hide changes only the
// visible flag and leaves the record of earlier shows in place.
struct RecordingBannerView final : ICrossPromoBannerView {
    void Show(const CrossPromoCreative& creative, bool animate) override {
        shown.push_back(creative.Promotion.AppName);
        creatives.push_back(creative);
        animated.push_back(animate);
        visible = true;
    }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    // The handler is kept so that a test can call click itself in place of a tap.
    void SetOnClick(std::function<void()> onClick) override { click = std::move(onClick); }

    std::vector<std::string> shown;
    std::vector<CrossPromoCreative> creatives;
    std::vector<bool> animated;
    bool visible = false;
    std::function<void()> click;
};

// Names and parameters are appended in pairs, so names[i] and params[i] belong to the same report.
struct RecordingCrossPromoAnalytics final : ICrossPromoAdsAnalytics {
    void SendAdVisibilityChanged(const CrossPromoAdActionParams& p) override {
        // The direction goes into the name, so a test can check on and off in order from the names
        // alone.
        Add(p.Visible ? "Visible(on)" : "Visible(off)", p);
    }
    void SendAdClicked(const CrossPromoAdActionParams& p) override { Add("Click", p); }
    void SendAdShow(const CrossPromoAdActionParams& p) override { Add("Show", p); }
    void SendAdImpressionReceived(const CrossPromoAdActionParams& p) override { Add("Impression", p); }
    void SendAdClosed(const CrossPromoAdActionParams& p) override { Add("Closed", p); }
    void SendAdPlayError(const CrossPromoAdActionParams& p) override { Add("PlayError", p); }
    void SendAdLoadingTimeout(const CrossPromoAdActionParams& p) override { Add("Timeout", p); }

    void Add(std::string name, const CrossPromoAdActionParams& p) {
        names.push_back(std::move(name));
        params.push_back(p);
    }
    std::vector<std::string> names;
    std::vector<CrossPromoAdActionParams> params;
};

// One creative of the local data: its id, the promoted app's name and id, its picture.
struct Creative {
    std::string id;
    std::string app;
    std::string androidId;
    std::string content = "atlas://ui/gem";
    std::string background = "";
    std::string downloadButton = "";
};

class CrossPromoFixture : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        auto& shared = engine::ui::SpriteRegistry::Shared();
        // These are the sprites the default creatives point to. The registry is shared by the
        // whole process, hence the check before registering.
        for (const char* name : {"gem", "star", "coin"})
            if (!shared.Has(name))
                shared.Register(name, [](ImDrawList&, const engine::ui::SpriteBox&, const glm::vec4&) {});
        WriteCreatives({{"cp-1", "Gem Grotto", "com.quorlane.gemgrotto"},
                        {"cp-2", "Star Orchard", "com.quorlane.starorchard", "atlas://ui/star"},
                        {"cp-3", "Coin Quarry", "com.quorlane.coinquarry", "atlas://ui/coin"}});
        CrossPromoConfiguration::Configure();
        auto service = std::make_shared<CrossPromoAnalyticsService>();
        // The recorder is added for banners only. The service is bound here, before
        // StartCrossPromo, so it is in place when the SDK starts.
        service->AddCrossPromoAdsAnalytics(analytics, AdType::Banner);
        Quorlane::ServiceLocator().Bind<ICrossPromoAnalyticsService>().FromInstance(service);
    }

    void WriteResource(const std::string& name, const std::string& text) {
        const auto dir = std::filesystem::path(AssetsRoot()) / "resources";
        std::filesystem::create_directories(dir);
        // Opening the stream replaces a file of the same name, and the temporary closes it at the
        // end of the statement, so the text is complete on return.
        std::ofstream(dir / (name + ".json")) << text;
    }

    // Values are pasted in without escaping, so they must not contain quotes or backslashes. An id
    // also forms other fields: "cp-1" gives the CreativeName "cp-1_banner" and the IOSAppId
    // "idcp-1".
    static std::string CreativesJson(const std::vector<Creative>& creatives) {
        std::string json = R"({"CrossPromoBanner": [)";
        for (std::size_t i = 0; i < creatives.size(); ++i) {
            const Creative& c = creatives[i];
            // The comma goes before each entry but the first, so an empty list still gives a valid
            // empty array.
            if (i) json += ",";
            json += R"({"CreativeName": ")" + c.id + R"(_banner", "CreativeId": ")" + c.id + R"(", "AppName": ")" +
                    c.app + R"(", "CampaignName": "spring", "AndroidAppId": ")" + c.androidId +
                    R"(", "IOSAppId": "id)" + c.id +
                    R"(", "StoreId": "1", "ArtInfoModels": [{"ContentType": "IMAGE",)" + R"( "ContentPath": ")" +
                    c.content + R"(", "BackgroundPath": ")" + c.background + R"(", "DownloadButtonPath": ")" +
                    c.downloadButton + R"(", "BackgroundColor": "#FFEEDD"}]})";
        }
        return json + "]}";
    }

    void WriteCreatives(const std::vector<Creative>& creatives) {
        WriteResource("local_crosspromo_data", CreativesJson(creatives));
    }

    // Starts the SDK and waits for the cross-promotion mediator; the banner draws into `view`.
    void StartCrossPromo() {
        Start();
        mediator = Quorlane::ServiceLocator().Resolve<CrossPromoMediator>();
        ASSERT_TRUE(mediator);
        mediator->SetViewFactory([this] {
            auto made = std::make_unique<RecordingBannerView>();
            // Ownership goes to whoever calls the factory; the fixture keeps a plain pointer for
            // looking in. It stays null until the factory has run, is valid only while the owner
            // keeps the view, and follows the newest view if several are made.
            view = made.get();
            return made;
        });
        ASSERT_TRUE(pump.PumpUntil([this] { return mediator->IsInitialized(); }, 60));
        pump.Pump(1);
        source = mediator->Banner();
    }

    BannerProvider& Banners() {
        // The cast is unchecked and the result is dereferenced, so this may be called only once
        // the manager exists and has a BannerProvider for banners.
        return *static_cast<BannerProvider*>(manager->GetAdsProviderForAdType(AdType::Banner));
    }

    std::shared_ptr<RecordingCrossPromoAnalytics> analytics = std::make_shared<RecordingCrossPromoAnalytics>();
    std::shared_ptr<CrossPromoMediator> mediator;
    std::shared_ptr<CrossPromoBannerSource> source;
    RecordingBannerView* view = nullptr;
};

}  // namespace sdk::testing
