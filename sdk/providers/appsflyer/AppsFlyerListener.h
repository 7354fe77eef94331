#pragma once
// The persistent object the attribution SDK calls back on: it turns each callback into an event
// of the same meaning, and the SDK's static request and deep-link events into its own.

#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "sdk/analytics/ServiceResponseAnalytics.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace sdk {

class IAppsFlyerListener {
public:
    using TextEvent = Event<const std::string&>;
    using DeepLinkEvent = Event<const DeepLinkEventsArgs&>;

    virtual ~IAppsFlyerListener() = default;
    virtual TextEvent& InviteLinkGenerated() = 0;
    virtual TextEvent& InviteLinkGeneratedFailure() = 0;
    virtual TextEvent& ConversionDataSuccess() = 0;
    virtual TextEvent& ConversionDataFail() = 0;
    virtual TextEvent& CrossPromoLinkGenerated() = 0;
    virtual DeepLinkEvent& DeepLinkReceived() = 0;
    // Its engine component; null once destroyed.
    virtual engine::Component* Component() = 0;
};

// The start request's answer, for the service-response analytics.
class IResponseHandler {
public:
    virtual ~IResponseHandler() = default;
    virtual Event<const ServiceResponseData&>& RequestResponseReceived() = 0;
};

class AppsFlyerListenerComponent;

// The listener's events and callbacks. It lives as long as anyone holds it; its component (the
// SDK's callback object, on the persistent scene object) subscribes it to the SDK's static
// events when it starts and clears it when it is destroyed.
class AppsFlyerListener final : public IAppsFlyerListener,
                                public IResponseHandler,
                                public IAppsFlyerConversionData,
                                public IAppsFlyerValidateReceipt,
                                public IAppsFlyerUserInvite {
public:
    TextEvent& InviteLinkGenerated() override { return _inviteLinkGenerated; }
    TextEvent& InviteLinkGeneratedFailure() override { return _inviteLinkGeneratedFailure; }
    TextEvent& ConversionDataSuccess() override { return _conversionDataSuccess; }
    TextEvent& ConversionDataFail() override { return _conversionDataFail; }
    TextEvent& CrossPromoLinkGenerated() override { return _crossPromoLinkGenerated; }
    DeepLinkEvent& DeepLinkReceived() override { return _deepLinkReceived; }
    Event<const ServiceResponseData&>& RequestResponseReceived() override { return _requestResponseReceived; }
    engine::Component* Component() override;
    bool IsDestroyed() const { return _destroyed; }
    ~AppsFlyerListener() override;

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string&) override {}
    void onAppOpenAttributionFailure(const std::string&) override {}
    void didFinishValidateReceipt(const std::string& result) override;
    void didFinishValidateReceiptWithError(const std::string& error) override;
    void onInviteLinkGenerated(const std::string& link) override;
    void onInviteLinkGeneratedFailure(const std::string& error) override;
    void onOpenStoreLinkGenerated(const std::string& link) override;

    void OnStart();
    void OnDestroyed();
    void SetComponent(AppsFlyerListenerComponent* component);

private:
    void Unsubscribe();

    TextEvent _inviteLinkGenerated, _inviteLinkGeneratedFailure, _conversionDataSuccess, _conversionDataFail,
        _crossPromoLinkGenerated;
    DeepLinkEvent _deepLinkReceived;
    Event<const ServiceResponseData&> _requestResponseReceived;
    Event<const AppsFlyerRequestEventArgs&>::Id _requestSubscription = 0;
    Event<const DeepLinkEventsArgs&>::Id _deepLinkSubscription = 0;
    engine::Ref<engine::Component> _component;
    bool _destroyed = false;
};

// The engine side of the listener: the SDK calls back on it.
class AppsFlyerListenerComponent final : public engine::Component,
                                         public IAppsFlyerConversionData,
                                         public IAppsFlyerValidateReceipt,
                                         public IAppsFlyerUserInvite {
public:
    explicit AppsFlyerListenerComponent(std::shared_ptr<AppsFlyerListener> listener);
    ~AppsFlyerListenerComponent() override;
    const std::shared_ptr<AppsFlyerListener>& Listener() const { return _listener; }

    void onConversionDataSuccess(const std::string& data) override { _listener->onConversionDataSuccess(data); }
    void onConversionDataFail(const std::string& error) override { _listener->onConversionDataFail(error); }
    void onAppOpenAttribution(const std::string& data) override { _listener->onAppOpenAttribution(data); }
    void onAppOpenAttributionFailure(const std::string& e) override { _listener->onAppOpenAttributionFailure(e); }
    void didFinishValidateReceipt(const std::string& result) override { _listener->didFinishValidateReceipt(result); }
    void didFinishValidateReceiptWithError(const std::string& error) override {
        _listener->didFinishValidateReceiptWithError(error);
    }
    void onInviteLinkGenerated(const std::string& link) override { _listener->onInviteLinkGenerated(link); }
    void onInviteLinkGeneratedFailure(const std::string& e) override { _listener->onInviteLinkGeneratedFailure(e); }
    void onOpenStoreLinkGenerated(const std::string& link) override { _listener->onOpenStoreLinkGenerated(link); }

protected:
    void Start() override { _listener->OnStart(); }
    void OnDestroy() override;

private:
    std::shared_ptr<AppsFlyerListener> _listener;
};

class IAppsFlyerListenerFactory {
public:
    virtual ~IAppsFlyerListenerFactory() = default;
    virtual std::shared_ptr<IAppsFlyerListener> CreateListener() = 0;
};

// An object "AppsFlyerListener" under the SDK's persistent object, so it outlives scene loads;
// none without an engine application.
class AppsFlyerListenerFactory final : public IAppsFlyerListenerFactory {
public:
    std::shared_ptr<IAppsFlyerListener> CreateListener() override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAppsFlyerListener);
QUORLANE_TYPE(sdk::IAppsFlyerListenerFactory);
QUORLANE_TYPE(sdk::AppsFlyerListenerFactory, sdk::IAppsFlyerListenerFactory);
