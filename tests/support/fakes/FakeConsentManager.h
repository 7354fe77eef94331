#pragma once
// A consent manager whose only answer that matters is whether the player's choice can still
// change (required and mutable alike); its forms never show and its events fire only when a test
// invokes them.

#include "sdk/services/consent/IConsentManager.h"

#include <string_view>

namespace sdk::testing {

class FakeConsentManager final : public IConsentManager {
public:
    explicit FakeConsentManager(bool mutableConsent = false) : mutableConsent(mutableConsent) {}
    Event<>& OnConsentStatusUpdate() override { return update; }
    Event<>& OnConsentFormShowed() override { return showed; }
    Event<>& OnConsentFormClosed() override { return closed; }
    std::string_view PluginVersion() const override { return "test"; }
    bool IsUserConsentRequired() const override { return mutableConsent; }
    bool IsUserConsentMutable() const override { return mutableConsent; }
    bool IsConsentFormAvailable() const override { return false; }
    bool IsPrivacySettingsAvailable() const override { return false; }
    engine::Routine Initialize() override { co_return; }
    engine::Routine LoadConsentForm() override { co_return; }
    engine::Routine ShowInitialConsentForm() override { co_return; }
    void TryShowUpdateConsentForm() override {}
    void ResetConsentStatus() override {}

    bool mutableConsent;
    Event<> update, showed, closed;
};

}  // namespace sdk::testing
