#pragma once
// The consent platform the consent manager drives: consent information, a consent form and the
// privacy-options form. On the desktop it is our own stand-in (DesktopUserMessagingPlatform).

#include "sdk/core/locator/TypeInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

using FormCallback = std::function<void(std::optional<FormError>)>;

class IConsentForm {
public:
    virtual ~IConsentForm() = default;
    virtual void Show(FormCallback onDismissed) = 0;
};

class IUserMessagingPlatform {
public:
    virtual ~IUserMessagingPlatform() = default;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    virtual void Update(bool tagForUnderAgeOfConsent, FormCallback onComplete) = 0;
    virtual void Reset() = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(
        std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> onLoaded) = 0;
    virtual void ShowPrivacyOptionsForm(FormCallback onDismissed) = 0;
    // Callbacks are delivered on the main thread once this is on.
    virtual void SetRaiseCallbacksOnMainThread(bool enabled) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IUserMessagingPlatform);
