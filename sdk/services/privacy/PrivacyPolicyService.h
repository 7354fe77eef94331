#pragma once
// The privacy module: the player's acceptance of the privacy policy (and of its TCF wording) in
// the preferences store, the start-up sequence that shows the privacy window and then the initial
// consent form, and the policy links. Start-up waits for all of it.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/privacy/PrivacyPolicyTexts.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/core/startup/AbstractModuleInstaller.h"
#include "sdk/core/utils/Event.h"

#include "engine/core/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

class IConsentManager;
class IInitObserver;
class IWebPresenter;

struct PrivacyPolicyConstants {
    static constexpr const char* GdprKey = "QuorlaneGDPR";
    static constexpr const char* TcfGdprKey = "QuorlaneTcfGDPR";
};

// The built-in English texts, used when no texts record is bound.
PrivacyPolicyTexts BuiltInPrivacyPolicyTexts();

namespace privacy {

// The module's own settings asset. (The SDK's legacy root settings hold an older record of the
// same name, sdk::PrivacyPolicySettings, which keeps only the texts.)
class PrivacyPolicySettings final : public SettingsScriptable<PrivacyPolicySettings> {
public:
    static constexpr std::string_view AssetName = "PrivacyPolicySettings";
    static constexpr std::string_view SettingsFolderName = "PrivacyPolicy";

    std::string PrivacyPolicyTemplate = "PrivacyWindow";
    PlatformSpecificStringSetting PrivacyPolicyLink;
    PlatformSpecificStringSetting TermsLink;

    const std::string& AndroidPrivacyPolicyLink() const { return PrivacyPolicyLink.Android(); }
    const std::string& AndroidTermsLink() const { return TermsLink.Android(); }
    const std::string& IosPrivacyPolicyLink() const { return PrivacyPolicyLink.Ios(); }
    const std::string& IosTermsLink() const { return TermsLink.Ios(); }

    void Read(SettingsReader& reader) {
        reader.Field("PrivacyPolicyTemplate", PrivacyPolicyTemplate);
        reader.Field("PrivacyPolicyLink", PrivacyPolicyLink);
        reader.Field("TermsLink", TermsLink);
    }
};

}  // namespace privacy

class IPrivacyPolicyService {
public:
    virtual ~IPrivacyPolicyService() = default;
    virtual std::string PrivacyPolicyLink() const = 0;
    virtual std::string TermsOfUseLink() const = 0;
    virtual bool IsGdprAccepted() const = 0;
    virtual bool IsTcfGdprAccepted() const = 0;
    virtual bool IsTcfGdprNeeded() const = 0;
    virtual engine::Routine InitializeGDPR() = 0;
    virtual void AcceptPrivacyPolicy() = 0;
    virtual void OpenPrivacyPolicyLink() = 0;
    virtual void OpenTermsOfUseLink() = 0;
    virtual void AcceptTcfPrivacyPolicy() = 0;
};

// The privacy window on screen, made from the template its settings name; destroyed (reset) when
// the player has accepted.
class IPrivacyWindow {
public:
    virtual ~IPrivacyWindow() = default;
};

// Window templates by name. The game's interface registers its own; a name with no template
// gets a window nobody can see or tap, which is logged.
class PrivacyWindowTemplates {
public:
    using Builder = std::function<std::unique_ptr<IPrivacyWindow>(IPrivacyPolicyService&)>;
    static void Register(const std::string& name, Builder builder);
    static void Clear();
    static std::unique_ptr<IPrivacyWindow> Create(const std::string& name, IPrivacyPolicyService& service);
};

class PrivacyPolicyService final : public IPrivacyPolicyService {
public:
    PrivacyPolicyService();
    std::string PrivacyPolicyLink() const override;
    std::string TermsOfUseLink() const override;
    bool IsGdprAccepted() const override;
    bool IsTcfGdprAccepted() const override;
    bool IsTcfGdprNeeded() const override;
    engine::Routine InitializeGDPR() override;
    void AcceptPrivacyPolicy() override;
    void OpenPrivacyPolicyLink() override;
    void OpenTermsOfUseLink() override;
    void AcceptTcfPrivacyPolicy() override;

private:
    engine::Routine WindowStep();

    const privacy::PrivacyPolicySettings& _settings;
    std::shared_ptr<IConsentManager> _consentManager;
    std::shared_ptr<IWebPresenter> _webPresenter;
    std::shared_ptr<IInitObserver> _initObserver;
    bool _isGdprWindowConfirmed = false;
};

class PrivacyPolicyModuleInstaller final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::PrivacyPolicy; }
    std::string_view InstallerName() const override { return "PrivacyPolicyModuleInstaller"; }
    engine::Routine Initialize() override;

protected:
    void InstallModule() override;
};

struct PrivacyPolicyModuleConfiguration {
    static void Configure(class IServiceLocator& locator);
};

// The game's way to the consent forms and the policy pages (the settings screen's buttons).
class QuorlanePrivacyPolicy {
public:
    static Event<>& OnConsentFormClosed();
    static bool IsConsentFormAvailable();
    static void ShowUpdateConsentForm();
    static void ResetConsentFormStatus();
    static void ShowPrivacyPolicy();
    static void ShowTermsOfUse();
    // Before the first scene: relays the consent manager's form closes once start-up begins.
    static void Setup();
    static void ResetForTests();
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IPrivacyPolicyService);
QUORLANE_TYPE(sdk::PrivacyPolicyService, sdk::IPrivacyPolicyService);
QUORLANE_TYPE(sdk::PrivacyPolicyTexts);
QUORLANE_TYPE(sdk::privacy::PrivacyPolicySettings);
