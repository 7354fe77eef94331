/*
 * Filters the answers of outside services and reports the rest: the feature service stops code
 * 200, and the families build the event from what remains.
 */
#include "sdk/analytics/ServiceResponseAnalytics.h"

#include <fmt/format.h>

namespace sdk {

std::string ServiceResponseData::ToString() const {
    return fmt::format("ServiceResponseData {{ ServiceName = {}, RequestName = {}, Code = {}, Description = {} }}",
                       ServiceName, RequestName, Code, Description);
}

void ServiceResponseAnalyticsService::SendResponseFromService(const ServiceResponseData& data) {
    // Just 200 counts as success. Another code, such as 204 or the default 0, goes on to the
    // families.
    if (data.Code == 200) {
        Quorlane::Logger().LogInfo("Ignore response from " + data.ServiceName +
                                   " because it was successful (code 200)");
        return;
    }
    for (auto& family : CollectFamilies<IServiceResponseAnalytics>()) family->SendServiceResponse(data);
}

void AbstractServicesResponseAnalytics::SendServiceResponse(const ServiceResponseData& data) {
    auto properties = MakeProperties({{"service_name", data.ServiceName}});
    // Empty texts are left out, so a missing "request_name" or "message" means that none was
    // given, while the service name and the code are set in each event.
    if (!data.RequestName.empty()) properties->Set("request_name", data.RequestName);
    properties->Set("code", data.Code);
    if (!data.Description.empty()) properties->Set("message", data.Description);
    Send("service_response", std::move(properties), nullptr);
}

}  // namespace sdk
