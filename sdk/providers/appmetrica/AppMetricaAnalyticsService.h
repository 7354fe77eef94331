#pragma once
// AppMetrica as one provider of the analytics layer: activates the client with the app's key and
// reports every event as a custom event, its properties as one JSON text. The game's own gameplay
// events come here too, through the inherited SendEvent.

#include "sdk/analytics/AbstractAnalyticsService.h"
#include "sdk/providers/appmetrica/IAppMetricaClient.h"

#include "sdk/core/locator/IResolvable.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/IInitializable.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class AppMetricaSettings;
class LoggingSettings;

struct AppMetricaConstants {
    static constexpr std::string_view DeepLinkReceived = "appsflyer_deeplink_received";
    static constexpr std::string_view Message = "message";
};

// Marker of this provider.
class IAppMetricaAnalytics {
public:
    virtual ~IAppMetricaAnalytics() = default;
};

class AppMetricaUtility {
public:
    // Asks the client to send its event buffer now.
    static void ForceSendEvents();
};

class AppMetricaAnalyticsService final : public AbstractAnalyticsService,
                                         public IAppMetricaAnalytics,
                                         public IResolvable {
public:
    static constexpr std::string_view Name = "AppMetrica";

    AppMetricaAnalyticsService() : AbstractAnalyticsService(Name) {}

    void ResolveDependencies(IServiceLocator& locator) override;
    void Initialize(bool isTrackingEnabled) override;

protected:
    void SendEventToService(const std::string& eventName, const EventProperties& properties, bool force) override;

private:
    std::shared_ptr<AppMetricaSettings> _settings;
    std::shared_ptr<LoggingSettings> _loggingSettings;
    std::shared_ptr<IAppMetricaClient> _client;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAppMetricaAnalytics);
QUORLANE_TYPE(sdk::AppMetricaAnalyticsService, sdk::IAnalytics, sdk::IInitializable, sdk::IAppMetricaAnalytics);
