#pragma once
// The gameplay events, the frame rate they report and the level and purchase reporting. A
// component of the main scene, made with its context. The gameplay events go to the AppMetrica
// provider only, resolved once the SDK is up (dropped before); levels and purchases go through the
// SDK's common families to every provider; the player's paid total, level and stage are global
// parameters of the Minimal providers.

#include "core/config/EBoost.h"
#include "core/config/EIapProduct.h"
#include "core/config/EUpgrade.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "sdk/analytics/IAnalytics.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AppEvents;
}

namespace sdk {
class AppMetricaAnalyticsService;
class IAnalyticsGlobalParametersRegistry;
}  // namespace sdk

namespace game {

class GameProfile;
class IGameProfileManager;
class IIapCoreConfig;
class IIapFacade;
struct IapPurchaseResult;

class GameplayAnalytics final : public engine::Component, public engine::di::IInjectable {
public:
    // Event names, as the analytics dashboards know them.
    static constexpr const char* PlayerFirstMow = "player_first_mow";
    static constexpr const char* PlayerFirstMowYellowGrass = "player_first_mow_yellow_grass";
    static constexpr const char* PlayerUseUnloadBuilding = "player_use_unload_building";
    static constexpr const char* FirstOpenUpgrade = "first_open_upgrade";
    static constexpr const char* PlayerUseUpgradeBuilding = "player_use_upgrade_building";
    static constexpr const char* FirstOpenMap = "first_open_map";
    static constexpr const char* FirstMapTravel = "first_map_travel";
    static constexpr const char* FirstBuyUpgrade = "first_buy_upgrade";
    static constexpr const char* BuyUpgrade = "buy_upgrade";
    static constexpr const char* UpgradeCycleFirstComplete = "upgrade_cycle_first_complete";
    static constexpr const char* UpgradeCycleSecondComplete = "upgrade_cycle_second_complete";
    static constexpr const char* UpgradeCycleOpenedSecond = "upgrade_cycle_opened_second";
    static constexpr const char* GrassMowPctg = "grass_mow_pctg";
    static constexpr const char* FirstGrassTooHard = "first_grass_too_hard";
    static constexpr const char* TrolleyOpenBuyMenu = "trolley_open_buy_menu";
    static constexpr const char* TrolleyBuy = "trolley_buy";
    static constexpr const char* TrolleyGetFree = "trolley_get_free";
    static constexpr const char* TrolleyLoadComplete = "trolley_load_complete";
    static constexpr const char* TrolleyUnloadComplete = "trolley_unload_complete";
    static constexpr const char* PlayerBoosterInteract = "player_booster_interact";
    static constexpr const char* PlayerBoosterTake = "player_booster_take";
    static constexpr const char* BoostApplied = "boost_applied";
    static constexpr const char* BoostCanceled = "boost_canceled";
    static constexpr const char* OfferShownEvent = "offer_shown";
    static constexpr const char* OfferPurchased = "offer_purchased";
    static constexpr const char* CustomIap = "custom_iap";

    static constexpr std::size_t FpsSampleCount = 300;

    struct Deps {
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<IGameProfileManager> profiles;
        std::shared_ptr<const IIapCoreConfig> iapConfig;  // the product table
        std::shared_ptr<IIapFacade> iap;                  // the store's catalogue and requests
        std::shared_ptr<engine::AppEvents> appEvents;
    };

    // The one live instance (the main scene's), or null.
    static GameplayAnalytics* Instance();

    void Inject(engine::di::Resolver& resolver) override;
    void Setup(Deps deps);

    // --- Gameplay events (to AppMetrica only)
    // An event without parameters, or with the given ones.
    void Send(const std::string& name, sdk::EventProperties properties = nullptr);
    void SendUseUnloadBuilding(int useNumber, int percent);
    void SendUseUpgradeBuilding(long long money, int minUpgradePrice, int useNumber);
    void SendBuyUpgrade(int upgradeLevel, const std::string& status, EUpgrade type);
    void SendGrassMowPercent(int percent);
    void SendFirstGrassTooHard();
    void SendBoostEvent(const std::string& name, EBoost boost);
    void SendCustomIapFailed(EIapProduct product, const std::string& message, const std::string& reason);

    // --- Levels (from the game's events sender)
    void SendLevelStartOrContinueEvent();
    void SendLevelFinishEvent();
    void SendLevelLeaveEvent();

    // --- Purchases
    void OfferShown(EIapProduct product);
    void SendPurchaseClicked(EIapProduct product, const std::string& placement);
    void SendSucceedPurchase(EIapProduct product, const std::string& placement);
    void SendFailedPurchase(EIapProduct product, const std::string& placement, const std::string& error);

    // --- Frame rate: the worst of the last FpsSampleCount frames, rounded half to even.
    float Fps() const;
    void AddFrameSample(float unscaledDuration);

    bool IsProviderResolved() const { return _provider != nullptr; }
    bool IsLevelTimerActive() const { return _isLevelTimerActive; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ResolveSdk();
    double Now() const;
    int LevelNumber() const;
    std::string LevelId() const;
    int ProgressPercent() const;
    int LevelTime();
    void ResetLevelTimer();
    void OnPause(bool paused);
    void ApplyPaidTotal();
    void ApplyPlayerState();
    void SubscribePlayerState();
    void OnPurchaseEnd(const IapPurchaseResult& result, bool success);
    bool TryProduct(const std::string& bundle, EIapProduct& product) const;
    sdk::EventProperties WithFps(sdk::EventProperties properties) const;

    Deps _d;
    std::shared_ptr<sdk::AppMetricaAnalyticsService> _provider;
    std::shared_ptr<sdk::IAnalyticsGlobalParametersRegistry> _registry;
    bool _waitingForSdk = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    std::vector<float> _samples;
    std::size_t _nextSample = 0;

    bool _isLevelTimerActive = false;
    double _levelTimerSegmentStart = 0.0;

    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
