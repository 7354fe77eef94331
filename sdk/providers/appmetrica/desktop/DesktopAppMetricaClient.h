#pragma once
// Our desktop stand-in for the AppMetrica client. Nothing leaves the machine: it keeps what it
// was given (the activation, every reported event, each flush) so tests can read it, and writes
// a debug line per call.

#include "sdk/providers/appmetrica/IAppMetricaClient.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class DesktopAppMetricaClient final : public IAppMetricaClient {
public:
    struct ReportedEvent {
        std::string name;
        std::optional<std::string> json;  // none: reported by name alone
        int flushesBefore = 0;            // buffer flushes asked before this event
    };

    void Activate(const AppMetricaConfig& config) override;
    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const std::string& json) override;
    void SendEventsBuffer() override;

    bool IsActivated() const { return _config.has_value(); }
    const std::optional<AppMetricaConfig>& Config() const { return _config; }
    const std::vector<ReportedEvent>& Events() const { return _events; }
    // Events reported since the last flush (the buffer a flush would send).
    int Buffered() const { return _buffered; }
    int Flushes() const { return _flushes; }

private:
    std::optional<AppMetricaConfig> _config;
    std::vector<ReportedEvent> _events;
    int _buffered = 0;
    int _flushes = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DesktopAppMetricaClient, sdk::IAppMetricaClient);
