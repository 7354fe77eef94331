/*
 * Relays what the attribution SDK's listener reports to subscribers across the program, through
 * events held in one shared State. SetListener wires a listener's events to the On... handlers,
 * which log each report, drop blank links and unusable conversion data, and then invoke the
 * matching event. The two SDK lifecycle events skip the listener: the Raise calls fire them and
 * empty their subscriber lists. Nothing is stored for latecomers, so subscribers have to be in
 * place before a report arrives. Deep-link data takes another path: GetDeepLinkData asks the
 * service given to SetDeepLinkService.
 */
#include "sdk/providers/appsflyer/AppsFlyerEvents.h"

#include "sdk/providers/appsflyer/AppsFlyerDeepLinkService.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/JsonUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>

namespace sdk {

namespace {

struct State {
    Event<> sdkInitCalled, sdkStartCalled;
    Event<const std::string&> inviteLinkGenerated, inviteLinkGeneratedFailure, crossPromoLinkGenerated,
        conversionDataFail;
    Event<const JsonObject&> conversionDataSuccess;
    Event<const DeepLinkEventsArgs&> deepLinkReceived;
    Event<IAppsFlyerDeepLinkData&> deepLinkActivated, deepLinkUpdated;
    // Weak: a listener whose SDK is gone (tests start several) makes room for the next one.
    std::weak_ptr<IAppsFlyerListener> listener;
    // An owning pointer, unlike the listener: the service stays alive until it is replaced or
    // ResetForTests runs. As State itself is never destroyed, program exit does not release it.
    std::shared_ptr<IAppsFlyerDeepLinkService> deepLinkService;
};

// Never destroyed: the locator's services unsubscribe from it during static destruction.
State& S() {
    // Built on the first call, so code that runs during static initialisation can already
    // subscribe.
    static State* state = new State;
    return *state;
}

// True for an empty text too, since all_of over nothing is true: "" and " \n" are blank, " a" is
// not. The unsigned char parameter matters, because isspace is undefined for negative char values,
// which UTF-8 bytes can be.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Works on a copy of the handlers and clears the event before calling them. With three
// subscribers, all three are called while the list is already empty, so a second raise calls none
// of them. A handler that subscribes again during its call lands in the emptied list and waits for
// the next raise; clearing afterwards would wipe it. If a handler throws, those behind it are
// skipped and are no longer subscribed.
void RaiseOnce(Event<>& event) {
    auto handlers = event.Handlers();
    event.Clear();
    for (auto& handler : handlers) handler();
}

}  // namespace

Event<>& AppsFlyerEvents::SdkInitCalled() {
    return S().sdkInitCalled;
}
Event<>& AppsFlyerEvents::SdkStartCalled() {
    return S().sdkStartCalled;
}
Event<const std::string&>& AppsFlyerEvents::InviteLinkGenerated() {
    return S().inviteLinkGenerated;
}
Event<const std::string&>& AppsFlyerEvents::InviteLinkGeneratedFailure() {
    return S().inviteLinkGeneratedFailure;
}
Event<const std::string&>& AppsFlyerEvents::CrossPromoLinkGenerated() {
    return S().crossPromoLinkGenerated;
}
Event<const std::string&>& AppsFlyerEvents::ConversionDataFail() {
    return S().conversionDataFail;
}
Event<const JsonObject&>& AppsFlyerEvents::ConversionDataSuccess() {
    return S().conversionDataSuccess;
}
Event<const DeepLinkEventsArgs&>& AppsFlyerEvents::DeepLinkReceived() {
    return S().deepLinkReceived;
}
Event<IAppsFlyerDeepLinkData&>& AppsFlyerEvents::DeepLinkActivated() {
    return S().deepLinkActivated;
}
Event<IAppsFlyerDeepLinkData&>& AppsFlyerEvents::DeepLinkUpdated() {
    return S().deepLinkUpdated;
}

void AppsFlyerEvents::SetListener(const std::shared_ptr<IAppsFlyerListener>& listener) {
    State& s = S();
    if (!listener) {
        Quorlane::Logger().LogError("AppsFlyerEvents: AppsFlyerListener cannot be null");
        return;
    }
    // Acceptance depends on ownership, not on the engine component: a listener whose component was
    // destroyed still counts as set while somebody holds it.
    if (!s.listener.expired()) {
        Quorlane::Logger().LogWarning("AppsFlyerEvents: AppsFlyerListener is already set. Setting ignored");
        return;
    }
    s.listener = listener;
    // The subscription ids are not kept. These lambdas capture nothing and live in the listener's
    // own events, so they disappear when that listener clears its events or is freed.
    listener->InviteLinkGenerated().Add([](const std::string& link) { OnInviteLinkGenerated(link); });
    listener->InviteLinkGeneratedFailure().Add([](const std::string& error) { OnInviteLinkGeneratedFailure(error); });
    listener->ConversionDataSuccess().Add([](const std::string& json) { OnConversionDataSuccess(json); });
    listener->ConversionDataFail().Add([](const std::string& error) { OnConversionDataFail(error); });
    listener->CrossPromoLinkGenerated().Add([](const std::string& link) { OnCrossPromoLinkGenerated(link); });
    listener->DeepLinkReceived().Add([](const DeepLinkEventsArgs& args) { OnDeepLinkReceived(args); });
}

// The last service wins, with no check for an earlier one. Null is accepted and makes
// GetDeepLinkData return null from then on.
void AppsFlyerEvents::SetDeepLinkService(std::shared_ptr<IAppsFlyerDeepLinkService> service) {
    S().deepLinkService = std::move(service);
}

// Null means either that no service is set or that the service has nothing for this type; both log
// the same error, so callers must check the result. The pointer carries no ownership.
IDeepLinkData* AppsFlyerEvents::GetDeepLinkData(DeepLinkType type) {
    IDeepLinkData* data = S().deepLinkService ? S().deepLinkService->GetDeepLinkData(type) : nullptr;
    if (!data)
        Quorlane::Logger().LogError(
            fmt::format("{0}: Deep link data not found or not initialized yet: {1}", LogTag, engine::EnumName(type)));
    return data;
}

// A subscriber added after this call is not told that it has happened; it waits for another raise.
void AppsFlyerEvents::RaiseSdkInitCalled() {
    RaiseOnce(S().sdkInitCalled);
}

void AppsFlyerEvents::RaiseSdkStartCalled() {
    RaiseOnce(S().sdkStartCalled);
}

void AppsFlyerEvents::OnInviteLinkGenerated(const std::string& link) {
    // A blank link raises neither the success event nor the failure event, so whoever waits for an
    // answer gets none.
    if (IsBlank(link)) {
        Quorlane::Logger().LogWarning("AppsFlyerEvents: Empty Invite link generated: " + link);
        return;
    }
    Quorlane::Logger().LogInfo("AppsFlyerEvents: Invite link generated: " + link);
    S().inviteLinkGenerated.Invoke(link);
}

void AppsFlyerEvents::OnInviteLinkGeneratedFailure(const std::string& error) {
    Quorlane::Logger().LogInfo("AppsFlyerEvents: Invite link generation failed: " + error);
    S().inviteLinkGeneratedFailure.Invoke(error);
}

void AppsFlyerEvents::OnCrossPromoLinkGenerated(const std::string& link) {
    if (IsBlank(link)) {
        Quorlane::Logger().LogWarning("AppsFlyerEvents: Empty CrossPromo link generated: " + link);
        return;
    }
    Quorlane::Logger().LogInfo("AppsFlyerEvents: CrossPromo link generated: " + link);
    S().crossPromoLinkGenerated.Invoke(link);
}

void AppsFlyerEvents::OnConversionDataSuccess(const std::string& json) {
    State& s = S();
    // Without subscribers the payload is not even parsed, and it is not kept for one that comes
    // later.
    if (s.conversionDataSuccess.Empty() || IsBlank(json)) return;
    try {
        const auto parsed = JsonUtility::Deserialize(json);
        const JsonObject* map = parsed ? parsed->As<JsonObject>() : nullptr;
        // By example: "{}" is dropped silently, "[1]" is logged as not a JSON object, and a text
        // the parser rejects is logged as not valid JSON.
        if (!map || map->Empty()) {
            // Not an object (or not JSON at all): dropped, and said so.
            if (!map)
                Quorlane::Logger().LogError(
                    fmt::format("AppsFlyerEvents: Error while parsing ConversionData! ConversionData: {0}; "
                                "Exception: {1}",
                                json, parsed ? "not a JSON object" : "not valid JSON"));
            return;
        }
        Quorlane::Logger().LogInfo("AppsFlyerEvents: ConversionDataSuccess");
        // Subscribers get a reference into the parsed value, which ends with this block, so they
        // must copy what they want to keep. They run inside the try, so a standard exception from
        // one of them ends in the catch below and does not reach the listener.
        s.conversionDataSuccess.Invoke(*map);
    } catch (const std::exception& e) {
        Quorlane::Logger().LogError(
            fmt::format("AppsFlyerEvents: Error while parsing ConversionData! ConversionData: {0}; Exception: {1}",
                        json, e.what()));
    }
}

void AppsFlyerEvents::OnConversionDataFail(const std::string& error) {
    Quorlane::Logger().LogInfo("AppsFlyerEvents: Conversion data error: " + error);
    S().conversionDataFail.Invoke(error);
}

void AppsFlyerEvents::OnDeepLinkReceived(const DeepLinkEventsArgs& args) {
    auto& logger = Quorlane::Logger();
    // The status decides only what is logged. Every status, errors and unknown values included,
    // goes on to the subscribers, which must check args.status themselves.
    switch (args.status) {
        case DeepLinkStatus::FOUND:
            logger.LogInfo("AppsFlyerEvents: Deep link received");
            break;
        case DeepLinkStatus::NOT_FOUND:
            logger.LogInfo("AppsFlyerEvents: Deep link not found");
            break;
        case DeepLinkStatus::ERROR: {
            const std::string text = fmt::format("{0}: Deep link error: {1}", LogTag, engine::EnumName(args.error));
            if (args.error == DeepLinkError::HTTP_STATUS_CODE)
                logger.LogError(text);
            else
                logger.LogInfo(text);
            break;
        }
        default:
            logger.LogError(fmt::format("{0}: Unknown deep link status: {1}", LogTag, engine::EnumName(args.status)));
            break;
    }
    S().deepLinkReceived.Invoke(args);
}

void AppsFlyerEvents::ResetForTests() {
    State& s = S();
    s.sdkInitCalled.Clear();
    s.sdkStartCalled.Clear();
    s.inviteLinkGenerated.Clear();
    s.inviteLinkGeneratedFailure.Clear();
    s.crossPromoLinkGenerated.Clear();
    s.conversionDataFail.Clear();
    s.conversionDataSuccess.Clear();
    s.deepLinkReceived.Clear();
    s.deepLinkActivated.Clear();
    s.deepLinkUpdated.Clear();
    // Only the hub forgets the listener; the lambdas added to it stay. Setting the same living
    // listener again would add a second set, and one invite link would then be raised twice.
    s.listener.reset();
    s.deepLinkService.reset();
}

}  // namespace sdk
