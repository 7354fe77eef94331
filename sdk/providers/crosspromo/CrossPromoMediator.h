#pragma once
// The cross-promotion module: the publisher's own banners for its other apps, offered to the
// banner provider as one more mediation service ("CrossPromo"). The creatives come from the local
// data text shipped with the game; no promotion service is contacted. Its load-time hook adds the
// module's installer (module type CrossPromo), which binds the mediator.

#include "sdk/ads/IAdvertisingMediator.h"

#include "sdk/providers/crosspromo/AdsWaterfall.h"
#include "sdk/providers/crosspromo/CrossPromoBannerView.h"
#include "sdk/providers/crosspromo/CrossPromoContent.h"
#include "sdk/providers/crosspromo/CrossPromoModels.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/AbstractModuleInstaller.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class IPrefs;
}

namespace sdk {

class CrossPromoBannerSource;
class IServiceLocator;

class CrossPromoMediator final : public IAdvertisingMediator {
public:
    static constexpr std::string_view Name = "CrossPromo";
    static constexpr std::string_view Version = "1.1.2";
    static constexpr std::string_view TextsResource = "crosspromo_texts";
    static constexpr std::string_view LocalDataResource = "local_crosspromo_data";

    using ViewFactory = std::function<std::unique_ptr<ICrossPromoBannerView>()>;

    // Services come from the locator given (Quorlane's when none is).
    explicit CrossPromoMediator(IServiceLocator* locator = nullptr);
    ~CrossPromoMediator() override;

    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string MediationName() const override { return std::string(Name); }
    std::string MediationVersion() const override { return std::string(Version); }
    std::vector<std::shared_ptr<AdvertisingSourceBase>> SupportedAdsModules() const override;
    void ValidateIntegration() override;
    void Initialize(bool isTrackingEnabled) override;
    std::string_view ServiceName() const override { return "CrossPromoMediator"; }

    // Used when the creative is shown and the promoted app is neither blank nor this app.
    static bool IsPromotionUsable(const PromotionModel& promotion, std::string_view ownAppId);
    // The resource text <assets>/resources/<name>.json; nothing when it cannot be read.
    static std::optional<std::string> ReadResourceText(std::string_view name);

    const std::shared_ptr<CrossPromoBannerSource>& Banner() const { return _banner; }
    IAdsQueue* Queue() const { return _queue.get(); }
    const CrossPromoContentProviders& Content() const { return *_content; }
    // The banner view, made on first use; null where nothing can be drawn.
    ICrossPromoBannerView* View();
    IServiceLocator& Locator() const;

    // Tests: the view and the loaders to use instead of the drawn view and the standard loaders.
    void SetViewFactory(ViewFactory factory) { _viewFactory = std::move(factory); }
    void SetContentProviders(std::unique_ptr<CrossPromoContentProviders> content) { _content = std::move(content); }

private:
    std::vector<PromotionModel> LoadPromotions() const;
    std::unique_ptr<ICrossPromoBannerView> MakeDefaultView();

    IServiceLocator* _locator;
    std::shared_ptr<CrossPromoBannerSource> _banner;
    std::unique_ptr<AdsWaterfall> _queue;
    std::unique_ptr<CrossPromoContentProviders> _content;
    ViewFactory _viewFactory;
    std::unique_ptr<ICrossPromoBannerView> _view;
    bool _viewMade = false;
};

class CrossPromoModuleInstaller final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::CrossPromo; }
    std::string_view InstallerName() const override { return "CrossPromoModuleInstaller"; }
    // Never holds the start-up: the mediator reports to the advertising module in its own time.
    bool IsInitialized() const override { return true; }
    engine::Routine Initialize() override;

protected:
    void InstallModule() override;
    bool IsModuleNeedToBeInstalled() const override;
};

class CrossPromoConfiguration {
public:
    static void Configure();
};

}  // namespace sdk

QUORLANE_TYPE(sdk::CrossPromoMediator, sdk::IAdvertisingMediator, sdk::IInitializable);
QUORLANE_TYPE(sdk::CrossPromoModuleInstaller, sdk::IModuleInitializer);
