#pragma once
// Holds ad types back by reason: a type is offered only while it has no reason. Consent forms,
// the in-app web view and full-screen ads add the SDK's own reasons; the game adds its own.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/AdType.h"
#include "sdk/core/utils/Event.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace sdk {

class IConsentManager;

class IAdvertisingBlocker {
public:
    static constexpr std::string_view FullScreenAdReason = "QLSDK_AdBlocker_FullScreenAd";
    static constexpr std::string_view CmpReason = "QLSDK_AdBlocker_CMP";
    static constexpr std::string_view WebViewReason = "QLSDK_AdBlocker_WebView";

    virtual ~IAdvertisingBlocker() = default;
    virtual Event<AdType>& AdTypeBlocked() = 0;
    virtual Event<AdType>& AdTypeUnblocked() = 0;
    virtual bool IsAdAvailable(AdType adType) const = 0;
    virtual void LockAd(AdType adType, const std::string& reason) = 0;
    virtual void LockAllAdTypes(const std::string& reason) = 0;
    virtual void UnlockAd(AdType adType, const std::string& reason) = 0;
    virtual void UnlockAllAdTypes(const std::string& reason) = 0;
};

class AdvertisingBlocker final : public IAdvertisingBlocker {
public:
    // Follows the consent form when a consent manager is given.
    explicit AdvertisingBlocker(std::shared_ptr<IConsentManager> consent = nullptr);
    ~AdvertisingBlocker() override;

    Event<AdType>& AdTypeBlocked() override { return _blocked; }
    Event<AdType>& AdTypeUnblocked() override { return _unblocked; }
    bool IsAdAvailable(AdType adType) const override;
    void LockAd(AdType adType, const std::string& reason) override;
    void LockAllAdTypes(const std::string& reason) override;
    void UnlockAd(AdType adType, const std::string& reason) override;
    void UnlockAllAdTypes(const std::string& reason) override;

    // The in-app web view's show and close (no presenter reports them yet).
    void OnWebViewShown() { LockAllAdTypes(std::string(WebViewReason)); }
    void OnWebViewClosed() { UnlockAllAdTypes(std::string(WebViewReason)); }

private:
    std::map<AdType, std::set<std::string>> _reasons;
    Event<AdType> _blocked;
    Event<AdType> _unblocked;
    std::shared_ptr<IConsentManager> _consent;
    Event<>::Id _formShown = 0;
    Event<>::Id _formClosed = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAdvertisingBlocker);
