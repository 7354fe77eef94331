#pragma once
// The module's static event hub: what the listener reports, checked and logged once, for the
// conversion source, the deep-link service and anyone else. Main thread only.

#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "sdk/core/deeplinks/IDeepLinkData.h"
#include "sdk/core/json/JsonValue.h"
#include "sdk/core/utils/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class IAppsFlyerListener;
class IAppsFlyerDeepLinkData;
class IAppsFlyerDeepLinkService;

class AppsFlyerEvents {
public:
    static constexpr std::string_view LogTag = "AppsFlyerEvents";

    static Event<>& SdkInitCalled();
    static Event<>& SdkStartCalled();
    static Event<const std::string&>& InviteLinkGenerated();
    static Event<const std::string&>& InviteLinkGeneratedFailure();
    static Event<const std::string&>& CrossPromoLinkGenerated();
    static Event<const std::string&>& ConversionDataFail();
    static Event<const JsonObject&>& ConversionDataSuccess();
    static Event<const DeepLinkEventsArgs&>& DeepLinkReceived();
    static Event<IAppsFlyerDeepLinkData&>& DeepLinkActivated();
    static Event<IAppsFlyerDeepLinkData&>& DeepLinkUpdated();

    // The first listener is kept and listened to; a second is refused with a warning.
    static void SetListener(const std::shared_ptr<IAppsFlyerListener>& listener);
    static void SetDeepLinkService(std::shared_ptr<IAppsFlyerDeepLinkService> service);
    static IDeepLinkData* GetDeepLinkData(DeepLinkType type);

    // Each fires once: raising calls the subscribers, then drops them.
    static void RaiseSdkInitCalled();
    static void RaiseSdkStartCalled();

    // The listener's handlers.
    static void OnInviteLinkGenerated(const std::string& link);
    static void OnInviteLinkGeneratedFailure(const std::string& error);
    static void OnCrossPromoLinkGenerated(const std::string& link);
    // Parsed by the SDK's reader; only a non-empty object is raised.
    static void OnConversionDataSuccess(const std::string& json);
    static void OnConversionDataFail(const std::string& error);
    static void OnDeepLinkReceived(const DeepLinkEventsArgs& args);

    static void ResetForTests();
};

}  // namespace sdk
