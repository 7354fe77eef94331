#pragma once
// What the provider asks of the AppMetrica client: activation with the app's configuration,
// custom events (name alone, or name and the properties as one JSON text) and sending the event
// buffer now. The client runs only on the device; desktop/ holds our stand-in for it.

#include "sdk/core/locator/TypeInfo.h"

#include <string>

namespace sdk {

struct AppMetricaConfig {
    explicit AppMetricaConfig(std::string apiKey) : ApiKey(std::move(apiKey)) {}

    std::string ApiKey;
    bool Logs = false;
};

class IAppMetricaClient {
public:
    virtual ~IAppMetricaClient() = default;
    virtual void Activate(const AppMetricaConfig& config) = 0;
    virtual void ReportEvent(const std::string& name) = 0;
    virtual void ReportEvent(const std::string& name, const std::string& json) = 0;
    virtual void SendEventsBuffer() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAppMetricaClient);
