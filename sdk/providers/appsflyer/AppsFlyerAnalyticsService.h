#pragma once
// The attribution provider's service: initialises the attribution SDK when the SDK installs its
// providers (with the consent inputs), starts it with the analytics layer, forwards events as
// text maps and watches the attribution user id.

#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "sdk/analytics/AbstractAnalyticsService.h"

#include "sdk/core/locator/IResolvable.h"
#include "sdk/core/locator/TypeInfo.h"

#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <string>

namespace sdk {

class AppsFlyerSettings;
class IAppsFlyerDeepLinkService;
class IAppsFlyerListener;
class LoggingSettings;
class UserInfo;
struct ServiceResponseData;

struct AdRevenueData {
    std::string MonetizationNetwork;
    sdk::MediationNetwork MediationNetwork = sdk::MediationNetwork::Custom;
    std::string CurrencyIso4217Code;
    double EventRevenue = 0.0;
};

class IAppsFlyerAnalytics {
public:
    virtual ~IAppsFlyerAnalytics() = default;
    virtual std::string GetUserId() = 0;
    virtual void SendAdRevenue(const AdRevenueData& data, const std::map<std::string, std::string>* additional) = 0;
};

class AppsFlyerAnalyticsService final : public AbstractAnalyticsService,
                                        public IAppsFlyerAnalytics,
                                        public IResolvable {
public:
    static constexpr float UserIdCheckSeconds = 30.0f;

    AppsFlyerAnalyticsService();

    void Initialize(bool isTrackingEnabled) override;
    std::string GetUserId() override;
    void SendAdRevenue(const AdRevenueData& data, const std::map<std::string, std::string>* additional) override;
    void ResolveDependencies(IServiceLocator& locator) override;

    // At installation: the SDK is initialised, the listener made and attached, consent given.
    void PreInitialize();

    const std::shared_ptr<IAppsFlyerListener>& Listener() const { return _listener; }

    // The text form the SDK takes: none -> empty text, numbers invariant.
    static std::map<std::string, std::string> ToTextMap(const EventProperties& properties);

protected:
    void SendEventToService(const std::string& eventName, const EventProperties& properties, bool force) override;

private:
    static engine::Routine WatchUserId(std::shared_ptr<UserInfo> userInfo);
    void OnStartResponse(const ServiceResponseData& data);

    std::shared_ptr<AppsFlyerSettings> _settings;
    std::shared_ptr<LoggingSettings> _loggingSettings;
    IServiceLocator* _locator = nullptr;
    std::shared_ptr<IAppsFlyerListener> _listener;
    std::shared_ptr<IAppsFlyerDeepLinkService> _deepLinkService;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAppsFlyerAnalytics);
QUORLANE_TYPE(sdk::AppsFlyerAnalyticsService, sdk::IAnalytics, sdk::IInitializable, sdk::IAppsFlyerAnalytics);
