#pragma once
// The publisher's analytics provider: every event family reaches it through the shared pipeline
// (filter "VantricEventsFilter", cache until initialized, global parameters), and it hands each
// event to the native library through the facade, which it makes in Initialize and owns. It
// starts first among the providers (priority 10) and always reports success.

#include "sdk/analytics/AbTestsAnalytics.h"
#include "sdk/analytics/AbstractAnalyticsService.h"
#include "sdk/providers/vantric/IVantricAnalytics.h"
#include "sdk/providers/vantric/VantricAnalytics.h"

#include "sdk/core/locator/IResolvable.h"
#include "sdk/core/locator/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class LoggingSettings;
class VantricAnalyticsSettings;

class VantricAnalyticsService final : public AbstractAnalyticsService,
                                      public IVantricAnalytics,
                                      public IAbTestsAnalytics,
                                      public IResolvable {
public:
    static constexpr std::string_view Name = "VantricAnalytics";

    VantricAnalyticsService();
    ~VantricAnalyticsService() override;

    int Priority() const override { return 10; }
    void ResolveDependencies(IServiceLocator& locator) override;
    void Initialize(bool isTrackingEnabled) override;

    // Before Initialize has made the facade these do nothing.
    void ForceSendEvents() override;
    void SetAppsFlyerId(const std::string& id) override;
    void SetGameLevelNumber(int level, std::optional<int> stage = std::nullopt) override;
    void SetMinTimeBetweenSessionsMillis(std::int64_t millis);
    void SetAbProperties(const std::string& source, const JsonObject& properties) override;
    void RemoveAbProperties(const std::vector<std::string>& keys) override;

    // Null until Initialize.
    VantricAnalyticsSDK::VantricAnalytics* Facade() { return _facade.get(); }

protected:
    void SendEventToService(const std::string& eventName, const EventProperties& properties, bool force) override;

private:
    std::shared_ptr<VantricAnalyticsSettings> _settings;
    std::shared_ptr<LoggingSettings> _loggingSettings;
    std::unique_ptr<VantricAnalyticsSDK::VantricAnalytics> _facade;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::VantricAnalyticsService, sdk::IAnalytics, sdk::IInitializable, sdk::IVantricAnalytics);
