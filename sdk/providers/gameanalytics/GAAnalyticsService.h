#pragma once
// GameAnalytics as a provider of the analytics layer. It takes typed progression and ad events
// only; a generic event routed here ends in an error line and reaches nothing.

#include "sdk/analytics/AbstractAnalyticsService.h"
#include "sdk/providers/gameanalytics/IGameAnalyticsClient.h"

#include "sdk/core/locator/IResolvable.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace sdk {

class LoggingSettings;

class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;
    virtual void SendGameEvent(GAProgressionStatus status, const std::string& progression,
                               EventProperties properties) = 0;
    virtual void SendAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                             const EventProperties& properties) = 0;
};

class GAAnalyticsService final : public AbstractAnalyticsService, public IGameAnalytics, public IResolvable {
public:
    static constexpr const char* Missing = "missing";
    static constexpr const char* AdFormat = "ad_format";
    // The client's object under the analytics manager's parent.
    static constexpr const char* ClientObjectName = "GameAnalytics";

    GAAnalyticsService();

    void ResolveDependencies(IServiceLocator& locator) override;
    void Initialize(bool isTrackingEnabled) override;

    using AbstractAnalyticsService::SendEvent;
    // Skips the filter and the cache: nothing generic is ever sent.
    void SendEvent(const std::string& eventName, EventProperties properties, bool force) override;

    void SendGameEvent(GAProgressionStatus status, const std::string& progression, EventProperties properties) override;
    void SendAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                     const EventProperties& properties) override;

    engine::GameObject* ClientObject() const { return _clientObject; }

protected:
    void SendEventToService(const std::string& eventName, const EventProperties& properties, bool force) override;

private:
    EventProperties AttachGlobalParameters(EventProperties properties);

    IServiceLocator* _locator = nullptr;
    std::shared_ptr<LoggingSettings> _loggingSettings;
    std::shared_ptr<IGameAnalyticsClient> _client;
    engine::GameObject* _clientObject = nullptr;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IGameAnalytics);
QUORLANE_TYPE(sdk::GAAnalyticsService, sdk::IAnalytics, sdk::IInitializable, sdk::IGameAnalytics);
