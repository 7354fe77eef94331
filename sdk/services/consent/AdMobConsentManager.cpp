/*
 * Takes the player through consent on top of a messaging platform: refreshes the consent info,
 * shows the initial form until it is passed or the attempts run out, and reopens the privacy
 * options on request. Each step is a routine that raises a flag, gives the platform a callback and
 * waits frame by frame until the callback clears the flag; refreshing and loading also give up
 * after a timeout. A form closed without error raises the events and sends a numbered record to
 * analytics. Callbacks carry a weak token, so an answer that comes after the manager's destruction
 * is ignored.
 */
#include "sdk/services/consent/AdMobConsentManager.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/analytics/IUserAnalyticsService.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/startup/IInitObserver.h"
#include "sdk/core/startup/IModulesInitializer.h"
#include "sdk/core/utils/IRoutineRunner.h"
#include "sdk/services/consent/AdMobSettings.h"
#include "sdk/services/consent/DesktopUserMessagingPlatform.h"

#include "engine/platform/IPrefs.h"
#include "engine/rx/MainThreadDispatcher.h"

#include <fmt/format.h>

#include <algorithm>

namespace sdk {

namespace {

const char* StatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new status is not handled.
    return "Unknown";
}

const char* StatusName(PrivacyOptionsRequirementStatus s) {
    switch (s) {
        case PrivacyOptionsRequirementStatus::Unknown:
            return "Unknown";
        case PrivacyOptionsRequirementStatus::NotRequired:
            return "NotRequired";
        case PrivacyOptionsRequirementStatus::Required:
            return "Required";
    }
    return "Unknown";
}

std::string ErrorText(const FormError& e) {
    return fmt::format("Code: {} ", e.ErrorCode) + "Message: " + e.Message;
}

}  // namespace

AdMobConsentManager::AdMobConsentManager()
    : AdMobConsentManager(Quorlane::ServiceLocator().Resolve<IUserMessagingPlatform>()) {}

AdMobConsentManager::AdMobConsentManager(std::shared_ptr<IUserMessagingPlatform> platform)
    : _platform(std::move(platform)) {}

AdMobConsentManager::~AdMobConsentManager() {
    // Uses the stored pointer rather than Modules(), so destruction does not go back to the
    // locator. A zero id means that nothing is subscribed.
    if (_modules && _moduleSubscription) _modules->OnModuleInitialized().Remove(_moduleSubscription);
}

ConsentStatus AdMobConsentManager::Status() const {
    return _platform ? _platform->GetConsentStatus() : ConsentStatus::Unknown;
}

bool AdMobConsentManager::IsUserConsentRequired() const {
    return Status() == ConsentStatus::Required;
}

// The player can still change the answer: either one was given, or one is being asked for.
// ShowUpdateConsentForm applies the same test before it loads anything.
bool AdMobConsentManager::IsUserConsentMutable() const {
    return Status() == ConsentStatus::Obtained || Status() == ConsentStatus::Required;
}

// Both sides must agree: a form object kept from a load, and a platform that reports one
// available. Dropping _consentForm is therefore enough to force a reload.
bool AdMobConsentManager::IsConsentFormAvailable() const {
    return _consentForm && _platform && _platform->IsConsentFormAvailable();
}

bool AdMobConsentManager::IsPrivacySettingsAvailable() const {
    return _platform && _platform->GetPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required;
}

// The number of the next form to be recorded, counted from 1 and kept in the prefs across runs;
// SendFormRecord moves it on.
int AdMobConsentManager::FormNumber() const {
    return Quorlane::Prefs().GetInt(FormNumberKey, 1);
}

// Resolved on first use and kept. A null result is not remembered as final: the next call asks the
// locator again, so a service bound later is still found. The two getters below work the same way.
std::shared_ptr<IInitObserver> AdMobConsentManager::InitObserver() {
    if (!_initObserver) _initObserver = Quorlane::ServiceLocator().Resolve<IInitObserver>();
    return _initObserver;
}

std::shared_ptr<IUserAnalyticsService> AdMobConsentManager::UserAnalytics() {
    if (!_userAnalytics) _userAnalytics = Quorlane::ServiceLocator().Resolve<IUserAnalyticsService>();
    return _userAnalytics;
}

std::shared_ptr<IModulesInitializer> AdMobConsentManager::Modules() {
    if (!_modules) _modules = Quorlane::ServiceLocator().Resolve<IModulesInitializer>();
    return _modules;
}

engine::Routine AdMobConsentManager::Initialize() {
    if (_isInitialized) co_return;
    // Set before the first await, so a second call made while the first is still waiting returns
    // at once and does not subscribe twice. Such a caller does not wait for the status.
    _isInitialized = true;
    std::optional<float> start;
    if (auto observer = InitObserver()) start = observer->CurrentTime();
    Quorlane::Logger().LogInfo("Start initializing AdMobConsentManager");
    if (auto modules = Modules()) {
        std::weak_ptr<bool> alive = _alive;
        _moduleSubscription = modules->OnModuleInitialized().Add([this, alive](ModuleType m) {
            if (!alive.expired()) OnModuleInitialized(m);
        });
    }
    // The callbacks write plain members that the routines poll, with no lock between them, so they
    // have to arrive on the main thread.
    if (_platform) _platform->SetRaiseCallbacksOnMainThread(true);
    co_await UpdateStatus();
    if (start)
        if (auto observer = InitObserver())
            observer->SetModuleUnitInitTime(ModuleType::PrivacyPolicy, "admob_consent_init_time", *start, false);
}

engine::Routine AdMobConsentManager::UpdateStatus() {
    if (!_platform) co_return;
    // A request already under way is not sent again; a second caller just joins the wait below.
    // The flag goes up before the call because the platform may answer inside Update, and setting
    // it afterwards would wipe out that answer.
    if (!_isConsentInfoLoading) {
        _isConsentInfoLoading = true;
        std::weak_ptr<bool> alive = _alive;
        _platform->Update(false, [this, alive](std::optional<FormError> error) {
            if (!alive.expired()) OnConsentInfoUpdated(error);
        });
    }
    // The timeout has a floor of one second: a setting of 0 or 0.2 gives 1, a setting of 5 stays
    // 5. The clock is real time.
    const float timeout = std::max(AdMobSettings::Instance().ConsentInfoUpdateTimeout, 1.0f);
    const double deadline = Quorlane::RealtimeSinceStartup() + timeout;
    while (_isConsentInfoLoading && Quorlane::RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
    if (_isConsentInfoLoading) {
        Quorlane::Logger().LogWarning(std::string("AdMobConsentManager: consent info update timed out after ") +
                                      fmt::format("{} s. ConsentStatus: {}", timeout, StatusName(Status())));
        // Lowered so that a later call can send a new request. The timed-out one is not cancelled:
        // if it answers later, OnConsentInfoUpdated still runs and records the result.
        _isConsentInfoLoading = false;
    }
}

void AdMobConsentManager::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    _isConsentInfoLoading = false;
    if (error) {
        Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: OnInitializeConsentInfo: Failed with") +
                                   fmt::format("ErrorCode: {} and Message: {}", error->ErrorCode, error->Message));
    } else {
        Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: OnInitializeConsentInfo: ") +
                                   fmt::format("Success with Status: {}", StatusName(Status())));
    }
    // Consent given in an earlier run counts as passed. The status is read even after an error,
    // since the platform may still know the previous answer.
    _isInitialConsentFormPassed = Status() == ConsentStatus::Obtained;
}

engine::Routine AdMobConsentManager::LoadConsentForm() {
    std::optional<float> start;
    if (!_isConsentFormLoading && _platform) {
        // Only the first load is timed for start-up; later loads, from retries or the privacy
        // options, leave start empty and report nothing.
        if (_isFirstFormLoading) {
            _isFirstFormLoading = false;
            if (auto observer = InitObserver()) start = observer->CurrentTime();
        }
        Quorlane::Logger().LogInfo("AdMobConsentManager: Start loading consent form");
        _isConsentFormLoading = true;
        std::weak_ptr<bool> alive = _alive;
        _platform->LoadConsentForm([this, alive](std::shared_ptr<IConsentForm> form, std::optional<FormError> error) {
            if (!alive.expired()) OnFormLoaded(std::move(form), error);
        });
    }
    // A platform that never answers must not hold start-up or the privacy options: after the
    // timeout the load counts as failed. A late answer still stores its form.
    const float timeout = std::max(AdMobSettings::Instance().ConsentInfoUpdateTimeout, 1.0f);
    const double deadline = Quorlane::RealtimeSinceStartup() + timeout;
    while (_isConsentFormLoading && Quorlane::RealtimeSinceStartup() < deadline) co_await engine::NextFrame();
    if (_isConsentFormLoading) {
        Quorlane::Logger().LogWarning(std::string("AdMobConsentManager: consent form load timed out after ") +
                                      fmt::format("{} s. ConsentStatus: {}", timeout, StatusName(Status())));
        _isConsentFormLoading = false;
        // Clears any form left from an earlier load as well, so IsConsentFormAvailable is false
        // and the caller takes its failure path.
        _consentForm = nullptr;
    }
    if (start)
        if (auto observer = InitObserver())
            observer->SetModuleUnitInitTime(ModuleType::PrivacyPolicy, "admob_consent_form_load_time", *start, false);
}

void AdMobConsentManager::OnFormLoaded(std::shared_ptr<IConsentForm> form, const std::optional<FormError>& error) {
    // An error wins over a form delivered with it, and a form from an earlier load is not kept
    // after a failed one.
    _consentForm = error ? nullptr : std::move(form);
    _isConsentFormLoading = false;
    if (error) {
        Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: OnConsentFormLoaded: Form failed to load: ") +
                                   ErrorText(*error) + " " + fmt::format("ConsentStatus: {}", StatusName(Status())));
    } else {
        Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: OnConsentFormLoaded: ") +
                                   fmt::format("Success with ConsentStatus: {}", StatusName(Status())));
    }
}

engine::Routine AdMobConsentManager::ShowInitialConsentForm() {
    if (Status() != ConsentStatus::Required) {
        Quorlane::Logger().LogInfo(
            std::string("AdMobConsentManager: ShowInitialConsentForm is skipped: ") +
            fmt::format("user consent is not required. ConsentStatus: {}", StatusName(Status())));
        co_return;
    }
    // A form closed without error sets this flag, so it is not shown twice even if the platform
    // still reports Required.
    if (_isInitialConsentFormPassed) {
        Quorlane::Logger().LogInfo(
            "AdMobConsentManager: ShowInitialConsentForm is skipped: the initial consent form has already been "
            "passed.");
        co_return;
    }
    auto observer = InitObserver();
    const float start = observer ? observer->CurrentTime() : 0.0f;
    const auto& settings = AdMobSettings::Instance();
    // At least one attempt is made and the delay is not negative: settings of 0 attempts and -1
    // delay give one attempt and no delay.
    const int attempts = std::max(settings.InitialConsentFormShowAttempts, 1);
    const float delay = std::max(settings.InitialConsentFormRetryDelay, 0.0f);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // A form loaded earlier is used as it is; the load runs only when none is ready.
        if (!IsConsentFormAvailable()) co_await LoadConsentForm();
        if (IsConsentFormAvailable()) {
            _currentCmpFormInfo = std::make_unique<CmpInfo>(FormNumber());
            _initialConsentFormError.reset();
            // Raised before Show, since the form may close inside that call; raised afterwards,
            // the wait below would not end. That wait has no timeout, because the player may take
            // as long as they like.
            _isInitialConsentFormShowing = true;
            std::weak_ptr<bool> alive = _alive;
            _consentForm->Show([this, alive](std::optional<FormError> error) {
                if (!alive.expired()) OnInitialFormClosed(error);
            });
            // The player's time on the form is not the SDK's own start-up time.
            auto modules = Modules();
            if (modules) modules->BeginPlayerWait();
            while (_isInitialConsentFormShowing) co_await engine::NextFrame();
            if (modules) modules->EndPlayerWait();
            // No error means that OnInitialFormClosed has already raised the events and sent the
            // record, so nothing is left to do but report the time.
            if (!_initialConsentFormError) break;
        } else {
            Quorlane::Logger().LogWarning(
                std::string("AdMobConsentManager: ShowInitialConsentForm: consent form is not available. ") +
                fmt::format("Attempt {} of {}", attempt, attempts));
        }
        if (attempt < attempts) {
            // Forces a fresh load on the next attempt. With 3 attempts, failures 1 and 2 come here
            // and wait for the delay, while failure 3 takes the other branch.
            _consentForm = nullptr;
            co_await engine::WaitForSecondsRealtime(delay);
        } else {
            Quorlane::Logger().LogWarning(
                std::string("AdMobConsentManager: ShowInitialConsentForm: ") +
                fmt::format("the initial consent form was not passed after {} attempts. ", attempts) +
                fmt::format("ConsentStatus: {}", StatusName(Status())));
            // A failed attempt raises no event of its own, so this is the one closing signal when
            // all attempts fail; those waiting for the form can go on without consent.
            _onConsentFormClosed.Invoke();
        }
    }
    if (observer) observer->SetModuleUnitInitTime(ModuleType::PrivacyPolicy, "user_consent_time", start, true);
}

// Stores the outcome for ShowInitialConsentForm, which reads the error once the flag is down. On
// an error it returns before the events, since another attempt may follow.
void AdMobConsentManager::OnInitialFormClosed(const std::optional<FormError>& error) {
    _initialConsentFormError = error;
    _isInitialConsentFormShowing = false;
    _isInitialConsentFormPassed = !error;
    if (error) {
        Quorlane::Logger().LogWarning(std::string("AdMobConsentManager: OnCloseInitialConsentForm: ") +
                                      ErrorText(*error) + " " + fmt::format("ConsentStatus: {}", StatusName(Status())));
        return;
    }
    Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: OnCloseInitialConsentForm: ") +
                               fmt::format("ConsentStatus: {}", StatusName(Status())));
    _onConsentFormClosed.Invoke();
    _onConsentStatusUpdate.Invoke();
    SendFormRecord();
}

void AdMobConsentManager::TryShowUpdateConsentForm() {
    auto runner = Quorlane::ServiceLocator().Resolve<IRoutineRunner>();
    if (!runner) return;
    runner->Run(ShowUpdateConsentForm());
}

engine::Routine AdMobConsentManager::ShowUpdateConsentForm() {
    if (_isUpdateConsentFormShowing) co_return;
    // Held from here on, across the awaits, so a second request during loading is turned away.
    // Every early exit below has to go through skip, which lowers it; otherwise no privacy options
    // could be opened again.
    _isUpdateConsentFormShowing = true;
    auto skip = [this](const char* why) {
        Quorlane::Logger().LogWarning(std::string("AdMobConsentManager: ShowUpdateConsentForm is skipped: ") +
                                      fmt::format("{}. ConsentStatus: {}", why, StatusName(Status())));
        _isUpdateConsentFormShowing = false;
    };
    if (Status() == ConsentStatus::Unknown) co_await UpdateStatus();
    if (Status() != ConsentStatus::Obtained && Status() != ConsentStatus::Required) {
        skip("user consent is not mutable");
        co_return;
    }
    co_await LoadConsentForm();
    // The platform is not null here: without one the status is Unknown, and the check above has
    // already left. Only NotRequired stops the form; an Unknown requirement goes on.
    if (_platform->GetPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::NotRequired) {
        skip("privacy options form is not required");
        co_return;
    }
    if (!IsConsentFormAvailable()) {
        skip("consent form is not available");
        co_return;
    }
    _onConsentFormShowed.Invoke();
    if (auto analytics = UserAnalytics()) analytics->SendTryShowUpdateCmp(FormNumber());
    // Created before the form opens, with the same number as the attempt event above, so both can
    // be matched in analytics.
    _currentCmpFormInfo = std::make_unique<CmpInfo>(FormNumber());
    Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: ShowUpdateConsentForm: ") +
                               fmt::format("PrivacyOptionsRequirementStatus: {}",
                                           StatusName(_platform->GetPrivacyOptionsRequirementStatus())));
    std::weak_ptr<bool> alive = _alive;
    _platform->ShowPrivacyOptionsForm([this, alive](std::optional<FormError> error) {
        if (!alive.expired()) OnUpdateFormClosed(error);
    });
    while (_isUpdateConsentFormShowing) co_await engine::NextFrame();
}

// Unlike the initial form, both events are raised even on an error, because there is no retry and
// listeners must learn that the form is gone. Only the record is left out.
void AdMobConsentManager::OnUpdateFormClosed(const std::optional<FormError>& error) {
    _isUpdateConsentFormShowing = false;
    _onConsentFormClosed.Invoke();
    _onConsentStatusUpdate.Invoke();
    if (error) {
        Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: OnCloseUpdateConsentForm: ") + ErrorText(*error) +
                                   fmt::format("ConsentStatus: {}", StatusName(Status())));
        return;
    }
    Quorlane::Logger().LogInfo(std::string("AdMobConsentManager: OnCloseUpdateConsentForm:") +
                               fmt::format("ConsentStatus: {}", StatusName(Status())));
    SendFormRecord();
}

void AdMobConsentManager::SendFormRecord() {
    if (_currentCmpFormInfo) _currentCmpFormInfo->Refresh();
    // The number moves on after the form's info has taken the old one: with nothing stored the
    // info carries 1 and the prefs get 2. Saving at once keeps the count if the game is killed
    // soon after.
    Quorlane::Prefs().SetInt(FormNumberKey, FormNumber() + 1);
    Quorlane::Prefs().Save();
    if (auto analytics = UserAnalytics(); analytics && _currentCmpFormInfo)
        analytics->SendCmpClosed(*_currentCmpFormInfo);
}

void AdMobConsentManager::OnModuleInitialized(ModuleType module) {
    if (module != ModuleType::Analytics) return;
    if (_modules && _moduleSubscription) _modules->OnModuleInitialized().Remove(_moduleSubscription);
    // Zeroed so that the destructor does not remove the same subscription again.
    _moduleSubscription = 0;
    if (_cachedCmpFormInfo)
        if (auto analytics = UserAnalytics()) analytics->SendCmpClosed(*_cachedCmpFormInfo);
}

void AdMobConsentManager::ResetConsentStatus() {
    if (_platform) _platform->Reset();
}

void AdMobConfiguration::Configure(IServiceLocator& locator) {
    // A platform bound before this call, such as a test one, is kept.
    if (!locator.IsBound<IUserMessagingPlatform>()) {
        // The holder is shared by all copies of the lambda, so the platform is created at the
        // first resolve and the same object is returned from then on. Creating it late also lets
        // the dispatcher and the presenter be bound after this call.
        auto made = std::make_shared<std::shared_ptr<IUserMessagingPlatform>>();
        locator.Bind<IUserMessagingPlatform>().FromMethod([made] {
            if (!*made) {
                auto platform = std::make_shared<DesktopUserMessagingPlatform>(
                    Quorlane::Prefs(), Quorlane::ServiceLocator().Resolve<engine::rx::MainThreadDispatcher>(),
                    DesktopConsentSettings::Instance(),
                    // Consent strings keep only the day of their dates (TCF 2.2): no time of day
                    // that could tell players apart, and one day's strings alike.
                    [] {
                        return std::chrono::time_point_cast<TcfDateTime::duration>(
                            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
                    });
                // The form the game draws (or answers for the player), when it bound one.
                platform->SetPresenter(Quorlane::ServiceLocator().Resolve<IConsentFormPresenter>());
                *made = platform;
            }
            return *made;
        });
    }
    locator.Bind<IConsentManager>().AsSingleton<AdMobConsentManager>(true);
    // The settings live as long as the process; the locator only lends them out.
    locator.Bind<AdMobSettings>().FromInstance(
        std::shared_ptr<AdMobSettings>(&AdMobSettings::Instance(), [](AdMobSettings*) {}));
}

}  // namespace sdk
