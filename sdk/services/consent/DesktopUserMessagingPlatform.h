#pragma once
// Our stand-in for the ads SDK's consent platform. Consent is required (as in the EEA) unless
// its settings say otherwise; the form is our own, shown by an IConsentFormPresenter, and a
// choice is stored as a TC string in the engine's preferences, committed at once. Every callback
// goes through the SDK's main-thread dispatcher.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/services/consent/ConsentChoice.h"
#include "sdk/services/consent/IUserMessagingPlatform.h"

#include <functional>
#include <memory>

namespace engine {
class IPrefs;
}
namespace engine::rx {
class MainThreadDispatcher;
}

namespace sdk {

class DesktopConsentSettings final : public SettingsScriptable<DesktopConsentSettings> {
public:
    static constexpr std::string_view AssetName = "DesktopConsentSettings";
    static constexpr std::string_view SettingsFolderName = "AdMob";

    bool IsConsentRequired = true;
    int CmpId = 2;  // ids 0 and 1 are not valid CMP ids
    int CmpVersion = 1;
    int VendorListVersion = 1;

    void Read(SettingsReader& reader) {
        reader.Field("IsConsentRequired", IsConsentRequired);
        reader.Field("CmpId", CmpId);
        reader.Field("CmpVersion", CmpVersion);
        reader.Field("VendorListVersion", VendorListVersion);
    }
};

// Shows the consent form and hands back the player's choice (never, while the player decides).
class IConsentFormPresenter {
public:
    virtual ~IConsentFormPresenter() = default;
    // `shown` is the stored choice (all off on a first form); `privacyOptions` tells the
    // privacy-options form from the initial one.
    virtual void Present(const ConsentChoice& shown, bool privacyOptions,
                         std::function<void(ConsentChoice)> onChosen) = 0;
};

// Answers every form at once with all or nothing, or never (the player who has not decided).
class ScriptedConsentPresenter final : public IConsentFormPresenter {
public:
    enum class Answer { Accept, Reject, Ask };
    explicit ScriptedConsentPresenter(Answer answer) : _answer(answer) {}
    void Present(const ConsentChoice&, bool, std::function<void(ConsentChoice)> onChosen) override;

private:
    Answer _answer;
};

class DesktopUserMessagingPlatform final : public IUserMessagingPlatform {
public:
    static constexpr const char* TcStringKey = "IABTCF_TCString";
    static constexpr const char* AdditionalConsentKey = "IABTCF_AddtlConsent";
    static constexpr const char* GdprAppliesKey = "IABTCF_gdprApplies";

    DesktopUserMessagingPlatform(engine::IPrefs& prefs, std::shared_ptr<engine::rx::MainThreadDispatcher> dispatcher,
                                 const DesktopConsentSettings& settings, std::function<TcfDateTime()> clock);

    void SetPresenter(std::shared_ptr<IConsentFormPresenter> presenter) { _presenter = std::move(presenter); }

    ConsentStatus GetConsentStatus() const override { return _status; }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
    void Update(bool tagForUnderAgeOfConsent, FormCallback onComplete) override;
    void Reset() override;
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(
        std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> onLoaded) override;
    void ShowPrivacyOptionsForm(FormCallback onDismissed) override;
    void SetRaiseCallbacksOnMainThread(bool) override {}

private:
    class Form;
    void Present(bool privacyOptions, FormCallback onDismissed);
    void Post(std::function<void()> action);
    bool HasStoredChoice() const;

    engine::IPrefs& _prefs;
    std::weak_ptr<engine::rx::MainThreadDispatcher> _dispatcher;
    DesktopConsentSettings _settings;
    std::function<TcfDateTime()> _clock;
    std::shared_ptr<IConsentFormPresenter> _presenter;
    ConsentStatus _status = ConsentStatus::Unknown;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DesktopConsentSettings);
QUORLANE_TYPE(sdk::IConsentFormPresenter);
QUORLANE_TYPE(sdk::ScriptedConsentPresenter, sdk::IConsentFormPresenter);
