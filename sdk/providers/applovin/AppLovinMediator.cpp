/*
 * Installs the AppLovin MAX module and starts its SDK. The installer binds the settings, helpers
 * and one ad source per enabled ad type, then hands sources, adapters and the A/B handler to the
 * mediator. The mediator subscribes to the SDK's events, applies logging, consent and user id, and
 * only then starts the SDK with the collected ad units. The result is reported once, by the SDK's
 * answer or by the offline check.
 */
#include "sdk/providers/applovin/AppLovinMediator.h"

#include "sdk/providers/applovin/AppLovinSdkSettings.h"
#include "sdk/providers/applovin/desktop/DesktopAdNativeWrapper.h"
#include "sdk/providers/applovin/desktop/MaxSdk.h"

#include "sdk/services/consent/IConsentManager.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/LoggingSettings.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/userid/IUserIdStorage.h"

#include <fmt/format.h>

namespace sdk {

namespace {
// The order in which the ad unit ids are handed to the SDK.
constexpr AdType CollectionOrder[] = {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner};
}

AppLovinAdvertisingMediatorImplementor::AppLovinAdvertisingMediatorImplementor(
    std::vector<std::shared_ptr<AdvertisingSourceBase>> sources,
    std::vector<std::shared_ptr<IAppLovinCustomAdapter>> adapters, std::shared_ptr<AppLovinAbTestHandler> abTestHandler)
    : _sources(std::move(sources)), _adapters(std::move(adapters)), _abTestHandler(std::move(abTestHandler)) {}

// The SDK-initialized handler captures this mediator, so it must be removed before the object
// goes.
AppLovinAdvertisingMediatorImplementor::~AppLovinAdvertisingMediatorImplementor() {
    for (auto& remove : _unsubscribe) remove();
}

std::string AppLovinAdvertisingMediatorImplementor::MediationVersion() const {
    return MaxSdk::Version();
}

// With two rewarded units, interstitials disabled and one banner unit, the result is three ids,
// rewarded first. An enabled type without module settings adds nothing.
std::vector<std::string> AppLovinAdvertisingMediatorImplementor::CollectAdUnitIds() {
    const auto& advertising = AdvertisingSettings::Instance();
    const auto& settings = AppLovinSdkSettings::Instance();
    std::vector<std::string> ids;
    for (AdType type : CollectionOrder) {
        if (!advertising.IsAdTypeEnabled(type)) continue;
        if (const auto* module = settings.GetAdModuleSettingsForAdType(type))
            ids.insert(ids.end(), module->AdUnitIds.begin(), module->AdUnitIds.end());
    }
    return ids;
}

void AppLovinAdvertisingMediatorImplementor::Initialize(bool isTrackingEnabled) {
    AbstractInitializable::Initialize(isTrackingEnabled);
    for (auto& adapter : _adapters) adapter->Initialize();
    {
        // Subscribed before InitializeSdk below, so an answer raised during that call is not
        // missed.
        auto& event = MaxSdk::OnSdkInitializedEvent();
        const auto id = event.Add([this](const MaxSdkConfiguration&) { OnSdkInitialized(); });
        _unsubscribe.push_back([&event, id] { event.Remove(id); });
    }

    auto& locator = Quorlane::ServiceLocator();
    const auto& settings = AppLovinSdkSettings::Instance();
    const auto& logging = LoggingSettings::Instance();
    auto audienceNetwork = locator.Resolve<IAudienceNetworkAdapterWrapper>();
    auto consent = locator.Resolve<IConsentManager>();

    // Kept in a member because OnSdkInitialized passes it on to the native wrapper later.
    _logsEnabled = logging.IsExternalSdkInfoLogEnabled(&Quorlane::Prefs());
    MaxSdk::SetVerboseLogging(_logsEnabled);
    if (!_logsEnabled) MaxSdk::SetExtraParameter("disable_all_logs", "true");

    // A choice the player cannot change (no consent zone) counts as consent.
    if (consent && !consent->IsUserConsentMutable()) {
        MaxSdk::SetHasUserConsent(true);
        MaxSdk::SetDoNotSell(false);
    }

    if (auto userIds = Quorlane::UserIdStorage()) {
        std::string id;
        // The id known now is set before the SDK starts; later changes arrive through the
        // subscription, whose handler does not touch this mediator.
        if (userIds->GetAdvertisingCustomId(id)) MaxSdk::SetUserId(id);
        auto& event = userIds->AdvertisingCustomIdChanged();
        const auto subscription = event.Add([](const std::string& changed) { MaxSdk::SetUserId(changed); });
        // A weak reference, so that the remover does not keep the storage alive; if the storage
        // went first there is nothing left to remove.
        std::weak_ptr<IUserIdStorage> weak = userIds;
        _unsubscribe.push_back([weak, subscription] {
            if (auto storage = weak.lock()) storage->AdvertisingCustomIdChanged().Remove(subscription);
        });
    }

    const std::vector<std::string> adUnitIds = CollectAdUnitIds();
    // The audience network wrapper is set up and initialized before the mediation SDK starts.
    if (audienceNetwork) {
        audienceNetwork->SetUp();
        audienceNetwork->Initialize();
    }
    // An empty key is only logged; the start goes on with it.
    if (settings.SdkKey.empty()) Quorlane::Logger().LogWarning("[AppLovin] The SdkKey setting is empty");
    Quorlane::Logger().LogInfo(fmt::format("[AppLovin] Start initialization with {} ad units", adUnitIds.size()));
    MaxSdk::InitializeSdk(settings.SdkKey, adUnitIds);

    // Offline the SDK may take long to answer; the start-up does not wait for it.
    auto reachability = locator.Resolve<IInternetReachabilityService>();
    // The reported flag is checked because the SDK may have answered within InitializeSdk; a
    // Warning must not follow that Success.
    if (!_reported && reachability &&
        reachability->InternetReachability() == engine::ENetworkReachability::NotReachable) {
        _initialized = true;
        Report(InitializationStatus::Warning);
    }
}

// May also run after an offline Warning. The wrapper is still bound then, but the Success is
// dropped because a status was already reported.
void AppLovinAdvertisingMediatorImplementor::OnSdkInitialized() {
    _initialized = true;
    auto& locator = Quorlane::ServiceLocator();
    // An existing binding is kept, so a repeated event does not replace the wrapper.
    if (!locator.IsBound<IAdNativeWrapper>())
        locator.Bind<IAdNativeWrapper>().FromInstance(std::make_shared<DesktopAdNativeWrapper>(_logsEnabled));
    Report(InitializationStatus::Success);
}

// Once: whichever comes first, the offline Warning or the SDK's answer.
void AppLovinAdvertisingMediatorImplementor::Report(InitializationStatus status) {
    if (_reported) return;
    // Set before the listeners are called, so a listener that leads back here cannot cause a
    // second report.
    _reported = true;
    Quorlane::Logger().LogInfo(fmt::format("[AppLovin] Initialization finished: {}", engine::EnumName(status)));
    InvokeOnServiceInitialized(status);
}

// Only logs the state; it gives no verdict. The ad units are counted afresh from the settings.
void AppLovinAdvertisingMediatorImplementor::ValidateIntegration() {
    Quorlane::Logger().LogInfo(fmt::format("[AppLovin] SDK {} initialized: {}; {} ad units", MaxSdk::Version(),
                                           MaxSdk::IsInitialized(), CollectAdUnitIds().size()));
}

// --- Module

void AppLovinConfiguration::Configure() {
    // Nothing is bound at this point; the bindings are made in InstallModule.
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<AppLovinModuleInstaller>());
}

bool AppLovinModuleInstaller::IsModuleNeedToBeInstalled() const {
    return AppLovinSdkSettings::Instance().IsModuleEnabled && AdvertisingSettings::Instance().IsAnyAdModuleSupported();
}

void AppLovinModuleInstaller::InstallModule() {
    auto& locator = ServiceLocator();
    const auto& advertising = AdvertisingSettings::Instance();
    auto& settings = AppLovinSdkSettings::Instance();
    // The settings instance is not owned by this pointer, so the deleter does nothing; a normal
    // one would delete an object that was not handed over.
    locator.Bind<AppLovinSdkSettings>().FromInstance(
        std::shared_ptr<AppLovinSdkSettings>(&settings, [](AppLovinSdkSettings*) {}));
    locator.Bind<IAppLovinHelper>().FromInstance(std::make_shared<AppLovinHelper>());
    locator.Bind<IAudienceNetworkAdapterWrapper>().FromInstance(std::make_shared<DummyAudienceNetworkAdapterWrapper>());
    // The same adapters are bound in the locator and later passed to the mediator, which
    // initializes them.
    std::vector<std::shared_ptr<IAppLovinCustomAdapter>> adapters{std::make_shared<DummyAmazonAdsAdapter>()};
    for (auto& adapter : adapters) locator.Bind<IAppLovinCustomAdapter>().AddInstance(adapter);
    auto abTests = std::make_shared<AppLovinAbTestHandler>();
    locator.Bind<AppLovinAbTestHandler>().FromInstance(abTests);

    // Returns a copy. An enabled type without module settings gets an empty list, and its source
    // is still created.
    const auto unitsOf = [&](AdType type) {
        const auto* module = settings.GetAdModuleSettingsForAdType(type);
        return module ? module->AdUnitIds : std::vector<std::string>{};
    };
    std::vector<std::shared_ptr<AdvertisingSourceBase>> sources;
    if (advertising.IsAdTypeEnabled(AdType::RewardedVideo)) {
        auto rewarded = std::make_shared<AppLovinRewardedSource>(unitsOf(AdType::RewardedVideo), abTests);
        locator.Bind<AppLovinRewardedSource>().FromInstance(rewarded);
        sources.push_back(rewarded);
    }
    if (advertising.IsAdTypeEnabled(AdType::Interstitial)) {
        auto interstitial = std::make_shared<AppLovinInterstitialSource>(unitsOf(AdType::Interstitial), abTests);
        locator.Bind<AppLovinInterstitialSource>().FromInstance(interstitial);
        sources.push_back(interstitial);
    }
    if (advertising.IsAdTypeEnabled(AdType::Banner)) {
        const auto units = unitsOf(AdType::Banner);
        // A banner source takes a single unit, the first one: units a and b give a, and no units
        // give an empty id.
        auto banner = std::make_shared<AppLovinBannerSource>(
            units.empty() ? std::string{} : units.front(),
            AppLovinBannerSource::Look{settings.AppLovinBannerPosition, settings.BannerBackgroundColor.ToMax()},
            abTests);
        locator.Bind<AppLovinBannerSource>().FromInstance(banner);
        sources.push_back(banner);
    }
    // The sources are moved because the list is not needed afterwards. The A/B handler is the same
    // object the sources hold, so test names are kept in one place.
    auto mediator = std::make_shared<AppLovinAdvertisingMediatorImplementor>(std::move(sources), adapters, abTests);
    // One mediator object is reachable both by its own class and among the advertising mediators.
    locator.Bind<AppLovinAdvertisingMediatorImplementor>().FromInstance(mediator);
    locator.Bind<IAdvertisingMediator>().AddInstance(mediator);
}

}  // namespace sdk
