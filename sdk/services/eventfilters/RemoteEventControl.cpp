#include "sdk/services/eventfilters/RemoteEventControl.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/ILogger.h"
#include "sdk/core/utils/RemoteDataRecords.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"

#include <fmt/format.h>

namespace sdk {

RemoteEventControl::RemoteEventControl() : RemoteEventControl(Quorlane::ServiceLocator(), Quorlane::Logger()) {}

RemoteEventControl::RemoteEventControl(IServiceLocator& locator, ILogger& logger) : _locator(locator), _logger(logger) {
    _filter = _locator.Resolve<IAnalyticsFilter>();
    if (auto data = _locator.Resolve<FilterData>()) Apply(*data);
    _remoteConfig = _locator.Resolve<IRemoteConfig>();
    if (!_remoteConfig) return;
    std::weak_ptr<bool> alive = _alive;
    _remoteConfig->InvokeOnFullyInitialized([this, alive] {
        if (!alive.lock()) return;
        _data = _locator.Resolve<FilterData>();
        if (!_data) return;
        OnRecordUpdated();
        _subUpdated = _data->Updated().Add([this] { OnRecordUpdated(); });
    });
}

RemoteEventControl::~RemoteEventControl() {
    if (_data) _data->Updated().Remove(_subUpdated);
}

void RemoteEventControl::OnRecordUpdated() {
    if (!_data) return;
    if (!_locator.IsBound<IRemoteDataFiller>()) FillWithoutFiller(*_data);
    Apply(*_data);
}

void RemoteEventControl::FillWithoutFiller(FilterData& data) {
    if (!_remoteConfig) return;
    const auto read = [&](const char* key, std::string& field) {
        if (_remoteConfig->HasKey(key)) field = _remoteConfig->GetString(key);
    };
    read("AMEventsFilter", data.AppMetricaAnalyticsFilter);
    read("AFEventsFilter", data.AppsFlyerAnalyticsFilter);
    read("FBSEventsFilter", data.FirebaseAnalyticsFilter);
    read("VantricEventsFilter", data.VantricAnalyticsFilter);
}

void RemoteEventControl::Apply(const FilterData& data) {
    if (!_filter) return;
    _filter->SetFilterForService("VantricAnalytics", BuildFilter("Vantric", data.VantricAnalyticsFilter));
    _filter->SetFilterForService("AppMetrica", BuildFilter("AM", data.AppMetricaAnalyticsFilter));
    _filter->SetFilterForService("Firebase", BuildFilter("FBS", data.FirebaseAnalyticsFilter));
    _filter->SetFilterForService("AppsFlyer", BuildFilter("AF", data.AppsFlyerAnalyticsFilter));
}

std::shared_ptr<IEventFilter> RemoteEventControl::BuildFilter(std::string_view providerTag, const std::string& text) {
    std::string error;
    auto config = EventConfig::Parse(text, error);
    if (!config) {
        _logger.LogError(fmt::format("Error during {0} parsing. Please check filter's json format.\n{1}", text, error));
        return nullptr;
    }
    if (!config->BlockedEvents) return nullptr;
    _logger.LogInfo([&] {
        std::string list;
        for (const auto& name : *config->BlockedEvents) list += " " + name + ";";
        return "Set filter for " + std::string(providerTag) + " from " + text + " with events " + list;
    });
    return std::make_shared<EventFilter>(std::make_shared<EventConfig>(std::move(*config)));
}

}  // namespace sdk
