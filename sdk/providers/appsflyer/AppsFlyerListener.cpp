/*
 * Turns the attribution SDK's callbacks into events that other code can subscribe to. The factory
 * creates a scene object whose component receives the callbacks and passes them to a shared
 * listener, which invokes the matching event. When the component starts, the listener also
 * subscribes to the SDK's static request and deep-link events. Destroying the component cuts both
 * links and silences the listener, even if others still hold it.
 */
#include "sdk/providers/appsflyer/AppsFlyerListener.h"

#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "sdk/core/Quorlane.h"

#include "engine/core/GameObject.h"

namespace sdk {

// The static subscriptions capture a raw this, so they must be gone before the memory is.
AppsFlyerListener::~AppsFlyerListener() {
    Unsubscribe();
}

engine::Component* AppsFlyerListener::Component() {
    return _destroyed ? nullptr : _component.Get();
}

void AppsFlyerListener::SetComponent(AppsFlyerListenerComponent* component) {
    _component = engine::Ref<engine::Component>(component);
}

void AppsFlyerListener::OnStart() {
    // A non-zero id marks the listener as already subscribed, so a second start does not double
    // the events; a destroyed listener never subscribes again.
    if (_destroyed || _requestSubscription) return;
    _requestSubscription = AppsFlyer::OnRequestResponse().Add([this](const AppsFlyerRequestEventArgs& args) {
        _requestResponseReceived.Invoke(ServiceResponseData{std::string(AppsFlyerConstants::ServiceName), "Start",
                                                            args.statusCode, args.errorDescription});
    });
    _deepLinkSubscription =
        AppsFlyer::OnDeepLinkReceived().Add([this](const DeepLinkEventsArgs& args) { _deepLinkReceived.Invoke(args); });
}

void AppsFlyerListener::Unsubscribe() {
    if (_requestSubscription) AppsFlyer::OnRequestResponse().Remove(_requestSubscription);
    if (_deepLinkSubscription) AppsFlyer::OnDeepLinkReceived().Remove(_deepLinkSubscription);
    // Zeroing the ids makes a repeated call harmless, as when OnDestroyed is followed by the
    // destructor.
    _requestSubscription = _deepLinkSubscription = 0;
}

void AppsFlyerListener::OnDestroyed() {
    // The SDK's events are cut first, then the listener's own subscribers are dropped. Holders may
    // keep the pointer, but they hear nothing more and Component() returns null.
    Unsubscribe();
    _inviteLinkGenerated.Clear();
    _inviteLinkGeneratedFailure.Clear();
    _conversionDataSuccess.Clear();
    _conversionDataFail.Clear();
    _crossPromoLinkGenerated.Clear();
    _deepLinkReceived.Clear();
    _requestResponseReceived.Clear();
    _component.Reset();
    _destroyed = true;
}

void AppsFlyerListener::onConversionDataSuccess(const std::string& conversionData) {
    _conversionDataSuccess.Invoke(conversionData);
}

void AppsFlyerListener::onConversionDataFail(const std::string& error) {
    _conversionDataFail.Invoke(error);
}

void AppsFlyerListener::didFinishValidateReceipt(const std::string& result) {
    // Receipt results are only logged; no event carries them.
    Quorlane::Logger().LogInfo("AppsFlyer: Receipt validation result: " + result);
}

void AppsFlyerListener::didFinishValidateReceiptWithError(const std::string& error) {
    Quorlane::Logger().LogInfo("AppsFlyer: Receipt validation failed: " + error);
}

void AppsFlyerListener::onInviteLinkGenerated(const std::string& link) {
    _inviteLinkGenerated.Invoke(link);
}

void AppsFlyerListener::onInviteLinkGeneratedFailure(const std::string& error) {
    _inviteLinkGeneratedFailure.Invoke(error);
}

void AppsFlyerListener::onOpenStoreLinkGenerated(const std::string& link) {
    _crossPromoLinkGenerated.Invoke(link);
}

AppsFlyerListenerComponent::AppsFlyerListenerComponent(std::shared_ptr<AppsFlyerListener> listener)
    : _listener(std::move(listener)) {}

AppsFlyerListenerComponent::~AppsFlyerListenerComponent() {
    // Repeated from OnDestroy, so the SDK also drops its pointer if the component is deleted
    // without that call.
    AppsFlyer::ForgetCallbackObject(this);
}

void AppsFlyerListenerComponent::OnDestroy() {
    // The SDK must not call back on a destroyed object.
    AppsFlyer::ForgetCallbackObject(this);
    _listener->OnDestroyed();
}

std::shared_ptr<IAppsFlyerListener> AppsFlyerListenerFactory::CreateListener() {
    engine::GameObject* sdkObject = Quorlane::SdkObject();
    // Without the SDK's persistent object there is nothing to attach to, so callers must handle
    // null.
    if (!sdkObject) return nullptr;
    auto listener = std::make_shared<AppsFlyerListener>();
    engine::GameObject& object = sdkObject->CreateChild("AppsFlyerListener");
    // The component takes a share in the listener and so keeps it alive even if the caller drops
    // the result. The link back can be set only now, once the component exists.
    auto& component = object.AddComponent<AppsFlyerListenerComponent>(listener);
    listener->SetComponent(&component);
    return listener;
}

}  // namespace sdk
