#pragma once
// Sets each provider's event filter from the remote record FilterData: at creation from the
// record as it is, then once the remote configuration is fully initialized, and again at every
// refill of the record. A text that does not parse, or whose BlockedEvents is null, leaves that
// provider unfiltered (logged) until a valid text arrives.

#include "sdk/services/eventfilters/EventFilter.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class FilterData;
class ILogger;
class IRemoteConfig;
class IServiceLocator;

class RemoteEventControl {
public:
    // The SDK facade's locator and logger.
    RemoteEventControl();
    RemoteEventControl(IServiceLocator& locator, ILogger& logger);
    ~RemoteEventControl();
    RemoteEventControl(const RemoteEventControl&) = delete;
    RemoteEventControl& operator=(const RemoteEventControl&) = delete;

    void Apply(const FilterData& data);
    // The filter a text gives: none for a text that does not parse (logged) or a null list.
    std::shared_ptr<IEventFilter> BuildFilter(std::string_view providerTag, const std::string& text);

private:
    void OnRecordUpdated();
    // Until the records' filler is bound, the control reads the record's keys itself.
    void FillWithoutFiller(FilterData& data);

    IServiceLocator& _locator;
    ILogger& _logger;
    std::shared_ptr<IAnalyticsFilter> _filter;
    std::shared_ptr<IRemoteConfig> _remoteConfig;
    std::shared_ptr<FilterData> _data;
    Event<>::Id _subUpdated = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::RemoteEventControl);
