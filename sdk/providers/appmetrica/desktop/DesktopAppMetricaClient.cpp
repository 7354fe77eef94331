/*
 * Keeps every reported event in memory in call order. A flush removes nothing from that list; it
 * only resets the buffered count and raises the flush count stamped on later events.
 */
#include "sdk/providers/appmetrica/desktop/DesktopAppMetricaClient.h"

#include "engine/core/Log.h"

namespace sdk {

void DesktopAppMetricaClient::Activate(const AppMetricaConfig& config) {
    // The key is the app's own: never written to the log.
    engine::Log::Debug("[AppMetrica desktop] activated (key {}, logs {})", config.ApiKey.empty() ? "empty" : "set",
                       config.Logs);
    _config = config;
}

void DesktopAppMetricaClient::ReportEvent(const std::string& name) {
    engine::Log::Debug("[AppMetrica desktop] event {}", name);
    // Two events, a flush and a third event leave stamps 0, 0 and 1, with one event buffered.
    _events.push_back({name, std::nullopt, _flushes});
    ++_buffered;
}

void DesktopAppMetricaClient::ReportEvent(const std::string& name, const std::string& json) {
    engine::Log::Debug("[AppMetrica desktop] event {} {}", name, json);
    _events.push_back({name, json, _flushes});
    ++_buffered;
}

void DesktopAppMetricaClient::SendEventsBuffer() {
    engine::Log::Debug("[AppMetrica desktop] sending {} buffered events", _buffered);
    // Reset only after the log line, which needs the old count.
    _buffered = 0;
    ++_flushes;
}

}  // namespace sdk
