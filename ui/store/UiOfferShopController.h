#pragma once
// The store screen's controller. With WithIAP on it shows the HUD's store button, fills the
// screen on every store state (store texts and payouts once the store is ready, the configured
// prices and rewards before), keeps the wallets and owned products on it, opens it from the HUD
// (reporting the store show) and carries each press to a product request, greying the product
// until its request ends. With NoAdsOffer it also offers no-ads on the HUD after interstitials.

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/OffersConfig.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/screens/UiControllerBase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

class GameProfile;
class IAdsManager;
class IHudView;
class IIapConfig;
class IIapFacade;
class IRemoteConfigManager;
class IUiCcyOfferView;
class IUiOfferScreen;
struct RemoteConfig;

class UiOfferShopController final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;
    static constexpr const char* placement = "shop";

    struct Deps {
        std::shared_ptr<IHudView> hud;         // may be null
        std::shared_ptr<IUiOfferScreen> view;  // may be null (no screens)
        std::shared_ptr<GameProfile> profile;
        FeatureFlagsConfig featureFlags;
        OffersConfig offers;
        std::shared_ptr<IAdsManager> ads;                     // may be null
        std::shared_ptr<IRemoteConfigManager> remoteManager;  // may be null
        std::shared_ptr<RemoteConfig> remoteConfig;           // null: from the manager, or defaults
        std::shared_ptr<IIapFacade> iap;
        std::shared_ptr<IIapConfig> iapConfig;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
        // The store show report (the purchase events' LogStoreShow); null: not reported.
        std::function<void(const std::string& trigger)> logStoreShow;
    };

    explicit UiOfferShopController(Deps deps);

    IUiScreen& Screen() override;
    void Initialize() override;
    void OpenHandler() override;

    // The end of a product's request.
    void StopHandling(EIapProduct product, bool success);
    bool IsHandling(EIapProduct product) const { return _handlingCurrencyProducts.count(product) > 0; }

private:
    void Fill(bool success);
    void RefreshPack();
    void Request(EIapProduct product);
    void StopHandling(const std::string& bundle, bool success);
    std::string ConfiguredPrice(EIapProduct product) const;
    bool IsNoAdsOwned() const;
    bool IsPackOwned() const;

    Deps _d;
    std::map<EIapProduct, IUiCcyOfferView*> _handlingCurrencyProducts;
    engine::rx::CompositeDisposable _items;  // the current items' presses
};

}  // namespace game
