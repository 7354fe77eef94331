#pragma once
// The player's consent as the SDK sees it: the consent information, the initial consent form at
// start-up and the privacy-options form the settings screen opens.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include "engine/core/Routine.h"

#include <string_view>

namespace sdk {

class IConsentManager {
public:
    virtual ~IConsentManager() = default;

    virtual Event<>& OnConsentStatusUpdate() = 0;
    virtual Event<>& OnConsentFormShowed() = 0;
    virtual Event<>& OnConsentFormClosed() = 0;

    virtual std::string_view PluginVersion() const = 0;
    virtual bool IsUserConsentRequired() const = 0;
    virtual bool IsUserConsentMutable() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual bool IsPrivacySettingsAvailable() const = 0;

    virtual engine::Routine Initialize() = 0;
    virtual engine::Routine LoadConsentForm() = 0;
    virtual engine::Routine ShowInitialConsentForm() = 0;
    virtual void TryShowUpdateConsentForm() = 0;
    virtual void ResetConsentStatus() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IConsentManager);
