/*
 * Runs the privacy part of start-up and remembers its result in the preferences store. The module
 * installer awaits InitializeGDPR, which prepares the consent manager, keeps the privacy window
 * open until the player accepts, then shows the initial consent form. The window is built from a
 * named template and is given the service to report to; the waiting routine polls the acceptance
 * each frame. A separate static facade gives the game the consent forms and policy pages,
 * resolving what it needs on first use.
 */
#include "sdk/services/privacy/PrivacyPolicyService.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IWebPresenter.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/startup/IInitObserver.h"
#include "sdk/core/startup/IModulesInitializer.h"
#include "sdk/core/utils/IRoutineRunner.h"
#include "sdk/services/consent/IConsentManager.h"

#include "engine/platform/IPrefs.h"

namespace sdk {

PrivacyPolicyTexts BuiltInPrivacyPolicyTexts() {
    const std::string read =
        "Please read our Terms of Use, which sets out the terms of use of this game, and our Privacy Policy, which "
        "explains what information of yours we process, how we process your information, the privacy rights "
        "available to you, and instructions on exercising such privacy rights.";
    // This text quotes the button label, so it must change together with the "Continue" passed on
    // its own below.
    const std::string choose =
        "Tap the \u201cContinue\u201d button to select your privacy choices before you start the game. You can change "
        "your selection later in the Privacy Settings section in the game settings menu.\n\nBy tapping the "
        "\u201cContinue\u201d button and setting up your privacy choices, you confirm that you acknowledge and accept "
        "our Terms of Use and Privacy Policy.";
    return PrivacyPolicyTexts(
        "Thanks for choosing this game",
        read +
            "\n\nBy tapping the \u201cContinue\u201d button, you confirm that you acknowledge and accept our Terms of "
            "Use and Privacy Policy.",
        read + "\n\n" + choose, "Privacy Policy", "Terms of Use", "Continue",
        "To be consistent with data protection laws in the EU, we are asking you to take a moment to review our Terms "
        "of Use, which sets out the terms of use of this game, and our Privacy Policy, which explains what information "
        "of yours we process, how we process your information, the privacy rights available to you, and instructions "
        "on exercising such privacy rights.\n\n" +
            choose);
}

// --- window templates --------------------------------------------------------------------------

namespace {

// Built on first use, so templates can also be registered from static initializers.
std::map<std::string, PrivacyWindowTemplates::Builder>& Templates() {
    static std::map<std::string, PrivacyWindowTemplates::Builder> templates;
    return templates;
}

// This window calls no accept method, so WindowStep waits until acceptance reaches the service
// from elsewhere.
class UnseenWindow final : public IPrivacyWindow {};

}  // namespace

void PrivacyWindowTemplates::Register(const std::string& name, Builder builder) {
    // A second registration under the same name replaces the first.
    Templates()[name] = std::move(builder);
}

void PrivacyWindowTemplates::Clear() {
    Templates().clear();
}

std::unique_ptr<IPrivacyWindow> PrivacyWindowTemplates::Create(const std::string& name,
                                                               IPrivacyPolicyService& service) {
    auto it = Templates().find(name);
    if (it == Templates().end()) {
        Quorlane::Logger().LogError("[PrivacyPolicy] No privacy window template named '" + name + "'");
        return std::make_unique<UnseenWindow>();
    }
    return it->second(service);
}

// --- service -----------------------------------------------------------------------------------

PrivacyPolicyService::PrivacyPolicyService() : _settings(privacy::PrivacyPolicySettings::Instance()) {}

std::string PrivacyPolicyService::PrivacyPolicyLink() const {
    return _settings.AndroidPrivacyPolicyLink();
}
std::string PrivacyPolicyService::TermsOfUseLink() const {
    return _settings.AndroidTermsLink();
}

bool PrivacyPolicyService::IsGdprAccepted() const {
    return Quorlane::Prefs().GetInt(PrivacyPolicyConstants::GdprKey, 0) != 0;
}

bool PrivacyPolicyService::IsTcfGdprAccepted() const {
    return Quorlane::Prefs().GetInt(PrivacyPolicyConstants::TcfGdprKey, 0) != 0;
}

// False while no consent manager is held, so also before InitializeGDPR resolves one, and false
// once the TCF wording is accepted.
bool PrivacyPolicyService::IsTcfGdprNeeded() const {
    if (IsTcfGdprAccepted()) return false;
    return _consentManager && _consentManager->IsUserConsentMutable();
}

void PrivacyPolicyService::AcceptPrivacyPolicy() {
    // The stored key alone cannot end the wait in WindowStep: a player who accepted in an earlier
    // run but now needs the TCF wording already has it set. This flag says that the acceptance
    // happened during this service's lifetime.
    _isGdprWindowConfirmed = true;
    Quorlane::Prefs().SetInt(PrivacyPolicyConstants::GdprKey, 1);
    Quorlane::Prefs().Save();
}

void PrivacyPolicyService::AcceptTcfPrivacyPolicy() {
    Quorlane::Prefs().SetInt(PrivacyPolicyConstants::TcfGdprKey, 1);
    Quorlane::Prefs().Save();
}

void PrivacyPolicyService::OpenPrivacyPolicyLink() {
    if (auto web = Quorlane::WebPresenter()) web->ShowPage(PrivacyPolicyLink());
}

void PrivacyPolicyService::OpenTermsOfUseLink() {
    if (auto web = Quorlane::WebPresenter()) web->ShowPage(TermsOfUseLink());
}

engine::Routine PrivacyPolicyService::InitializeGDPR() {
    auto& locator = Quorlane::ServiceLocator();
    // Must come before WindowStep, since IsTcfGdprNeeded reads this member.
    _consentManager = locator.Resolve<IConsentManager>();
    _webPresenter = Quorlane::WebPresenter();
    _initObserver = locator.Resolve<IInitObserver>();
    if (!_consentManager) {
        co_await WindowStep();
        co_return;
    }
    co_await _consentManager->Initialize();
    // The form loads in a routine of its own while the player reads the privacy window, so the
    // window does not wait for it. With no runner bound, this load is skipped.
    if (_consentManager->IsUserConsentRequired())
        if (auto runner = locator.Resolve<IRoutineRunner>()) runner->Run(_consentManager->LoadConsentForm());
    co_await WindowStep();
    co_await _consentManager->ShowInitialConsentForm();
}

engine::Routine PrivacyPolicyService::WindowStep() {
    auto flag = [](bool v) { return v ? std::string("True") : std::string("False"); };
    // Left empty in the log when there is no consent manager, which tells that case from False.
    const std::string mutableText = _consentManager ? flag(_consentManager->IsUserConsentMutable()) : "";
    const std::string requiredText = _consentManager ? flag(_consentManager->IsUserConsentRequired()) : "";
    Quorlane::Logger().LogInfo("GDPR window decision: " + ("IsGdprAccepted: " + flag(IsGdprAccepted()) + ", ") +
                               ("IsTcfGdprAccepted: " + flag(IsTcfGdprAccepted()) + ", ") +
                               ("IsUserConsentMutable: " + mutableText + ", ") +
                               ("IsUserConsentRequired: " + requiredText));
    // With GDPR stored as 1 but the TCF wording still needed, the window opens although
    // IsGdprAccepted is already true. Both must be settled to skip it.
    if (IsGdprAccepted() && !IsTcfGdprNeeded()) co_return;
    Quorlane::Logger().LogInfo("Request GDPR");
    const float start = _initObserver ? _initObserver->CurrentTime() : 0.0f;
    // The player's reading time is not the SDK's own start-up time.
    auto modules = Quorlane::ServiceLocator().Resolve<IModulesInitializer>();
    if (modules) modules->BeginPlayerWait();
    // Acceptance is polled each frame, not acted on in the click, so the window is destroyed by
    // this routine and not inside its own button handler. Holding it in this local keeps it alive
    // for the whole wait.
    auto window = PrivacyWindowTemplates::Create(_settings.PrivacyPolicyTemplate, *this);
    while (!(IsGdprAccepted() && _isGdprWindowConfirmed)) co_await engine::NextFrame();
    window.reset();
    if (modules) modules->EndPlayerWait();
    if (_initObserver) _initObserver->SetModuleUnitInitTime(ModuleType::PrivacyPolicy, "user_gdpr_time", start, true);
}

// --- module ------------------------------------------------------------------------------------

void PrivacyPolicyModuleInstaller::InstallModule() {
    ServiceLocator().Bind<IPrivacyPolicyService>().AsSingleton<PrivacyPolicyService>(true);
}

engine::Routine PrivacyPolicyModuleInstaller::Initialize() {
    if (auto service = ServiceLocator().Resolve<IPrivacyPolicyService>()) co_await service->InitializeGDPR();
    // Marked only after the awaited sequence ends, and also when no service could be resolved, so
    // a missing one does not hold up start-up.
    SetInitialized(true);
}

void PrivacyPolicyModuleConfiguration::Configure(IServiceLocator& locator) {
    locator.AddInstaller(std::make_shared<PrivacyPolicyModuleInstaller>());
}

// --- facade ------------------------------------------------------------------------------------

namespace {

// Shared by the facade's static calls. The two pointers are filled on demand and kept until
// ResetForTests, so something bound later under the same interface is not picked up.
struct FacadeState {
    Event<> onConsentFormClosed;
    std::shared_ptr<IConsentManager> consentManager;
    std::shared_ptr<IPrivacyPolicyService> service;
    std::uint64_t startSubscription = 0;
};

FacadeState& Facade() {
    static FacadeState state;
    return state;
}

std::shared_ptr<IConsentManager> ConsentManager() {
    auto& s = Facade();
    // A null result is not remembered: a call made before the manager is bound does nothing, and
    // the next call looks again.
    if (!s.consentManager) s.consentManager = Quorlane::ServiceLocator().Resolve<IConsentManager>();
    return s.consentManager;
}

std::shared_ptr<IPrivacyPolicyService> Service() {
    auto& s = Facade();
    if (!s.service) s.service = Quorlane::ServiceLocator().Resolve<IPrivacyPolicyService>();
    return s.service;
}

}  // namespace

Event<>& QuorlanePrivacyPolicy::OnConsentFormClosed() {
    return Facade().onConsentFormClosed;
}

bool QuorlanePrivacyPolicy::IsConsentFormAvailable() {
    auto m = ConsentManager();
    return m && m->IsPrivacySettingsAvailable();
}

void QuorlanePrivacyPolicy::ShowUpdateConsentForm() {
    if (auto m = ConsentManager()) m->TryShowUpdateConsentForm();
}

void QuorlanePrivacyPolicy::ResetConsentFormStatus() {
    if (auto m = ConsentManager()) m->ResetConsentStatus();
}

void QuorlanePrivacyPolicy::ShowPrivacyPolicy() {
    if (auto s = Service()) s->OpenPrivacyPolicyLink();
}

void QuorlanePrivacyPolicy::ShowTermsOfUse() {
    if (auto s = Service()) s->OpenTermsOfUseLink();
}

void QuorlanePrivacyPolicy::Setup() {
    auto& s = Facade();
    // startSubscription stays non-zero after the handler has removed itself, so repeated calls of
    // Setup add only one relay.
    if (s.startSubscription) return;
    s.startSubscription = Quorlane::OnInitializationStarted().Add([] {
        auto& st = Facade();
        // Leaving this handler in place would add another relay at each start of initialization,
        // and one form close would then be announced several times.
        Quorlane::OnInitializationStarted().Remove(st.startSubscription);
        if (auto m = ConsentManager()) {
            m->OnConsentFormClosed().Add([] {
                Quorlane::Logger().LogInfo("CMP form closed.");
                Facade().onConsentFormClosed.Invoke();
            });
        }
    });
}

void QuorlanePrivacyPolicy::ResetForTests() {
    // This zeroes startSubscription too, so Setup can subscribe again. The object itself stays, so
    // a reference from OnConsentFormClosed still points to it.
    Facade() = FacadeState{};
}

}  // namespace sdk
