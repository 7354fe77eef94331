#pragma once
// The consent manager over the consent platform: refreshes the consent information, loads the
// form, shows the initial form at start-up where consent is required and the privacy-options form
// on request, numbers the forms it shows ("Quorlane.Cmp.FormNum") and reports each closed form.

#include "sdk/core/privacy/CmpInfo.h"
#include "sdk/services/consent/IConsentManager.h"
#include "sdk/services/consent/IUserMessagingPlatform.h"

#include <memory>
#include <optional>

namespace sdk {

class IInitObserver;
class IModulesInitializer;
class IUserAnalyticsService;
enum class ModuleType;

class AdMobConsentManager final : public IConsentManager {
public:
    static constexpr const char* FormNumberKey = "Quorlane.Cmp.FormNum";

    // Takes the platform bound in the SDK's locator.
    AdMobConsentManager();
    explicit AdMobConsentManager(std::shared_ptr<IUserMessagingPlatform> platform);
    ~AdMobConsentManager() override;

    Event<>& OnConsentStatusUpdate() override { return _onConsentStatusUpdate; }
    Event<>& OnConsentFormShowed() override { return _onConsentFormShowed; }
    Event<>& OnConsentFormClosed() override { return _onConsentFormClosed; }

    std::string_view PluginVersion() const override { return "10.7.0"; }
    bool IsUserConsentRequired() const override;
    bool IsUserConsentMutable() const override;
    bool IsConsentFormAvailable() const override;
    bool IsPrivacySettingsAvailable() const override;

    engine::Routine Initialize() override;
    engine::Routine LoadConsentForm() override;
    engine::Routine ShowInitialConsentForm() override;
    void TryShowUpdateConsentForm() override;
    void ResetConsentStatus() override;

    int FormNumber() const;

private:
    ConsentStatus Status() const;
    engine::Routine UpdateStatus();
    engine::Routine ShowUpdateConsentForm();
    void OnConsentInfoUpdated(const std::optional<FormError>& error);
    void OnFormLoaded(std::shared_ptr<IConsentForm> form, const std::optional<FormError>& error);
    void OnInitialFormClosed(const std::optional<FormError>& error);
    void OnUpdateFormClosed(const std::optional<FormError>& error);
    void SendFormRecord();
    void OnModuleInitialized(ModuleType module);

    std::shared_ptr<IInitObserver> InitObserver();
    std::shared_ptr<IUserAnalyticsService> UserAnalytics();
    std::shared_ptr<IModulesInitializer> Modules();

    std::shared_ptr<IUserMessagingPlatform> _platform;
    std::shared_ptr<IConsentForm> _consentForm;
    bool _isConsentInfoLoading = false;
    bool _isConsentFormLoading = false;
    bool _isInitialConsentFormPassed = false;
    bool _isInitialConsentFormShowing = false;
    std::optional<FormError> _initialConsentFormError;
    bool _isFirstFormLoading = true;
    bool _isUpdateConsentFormShowing = false;
    std::unique_ptr<CmpInfo> _currentCmpFormInfo;
    // Nothing stores a record here: a form that closes while no user analytics is bound goes
    // unreported, as it always has.
    std::unique_ptr<CmpInfo> _cachedCmpFormInfo;
    bool _isInitialized = false;
    std::shared_ptr<IUserAnalyticsService> _userAnalytics;
    std::shared_ptr<IModulesInitializer> _modules;
    std::shared_ptr<IInitObserver> _initObserver;
    std::uint64_t _moduleSubscription = 0;

    Event<> _onConsentStatusUpdate;
    Event<> _onConsentFormShowed;
    Event<> _onConsentFormClosed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Binds the consent manager (one instance, made on first use) and its settings.
struct AdMobConfiguration {
    static void Configure(class IServiceLocator& locator);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AdMobConsentManager, sdk::IConsentManager);
