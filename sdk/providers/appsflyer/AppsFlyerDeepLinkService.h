/*
 * Declares the service that owns the three link records and gives them out by reference, both as
 * the core's mutable records and as the provider's richer type. Callers use Initialise once and
 * then read the records or listen for their events; the two public On... methods are where
 * provider data comes in. Private helpers take that data through Apply to Report, the record's
 * event and the prefs cache.
 */
#pragma once
// The attribution provider's deep links: the install link (from a deferred link or the install's
// conversion data, kept across launches and reported once), the startup link and the last
// foreground link, each reported to the deep-link analytics and raised on the module's hub.

#include "sdk/providers/appsflyer/AppsFlyerDeepLinkData.h"
#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "sdk/core/deeplinks/AbstractDeepLinkService.h"
#include "sdk/core/locator/TypeInfo.h"

#include <memory>
#include <string_view>

namespace sdk {

// Forward declarations are enough here, as the header only holds pointers and references to these
// types; the .cpp includes the headers of those it calls.
class IAttService;
class IDeepLinkAnalyticsService;
class IEngineDeepLinkService;
class IServiceLocator;

// Kept apart from IDeepLinkService (the service implements both); the same object is bound
// under each.
class IAppsFlyerDeepLinkService {
public:
    virtual ~IAppsFlyerDeepLinkService() = default;
    virtual void Initialise() = 0;
    virtual IDeepLinkData* GetDeepLinkData(DeepLinkType type) = 0;
    virtual AppsFlyerDeepLinkData& InstallDeepLinkData() = 0;
    virtual AppsFlyerDeepLinkData& StartupAppsFlyerDeepLinkData() = 0;
    virtual AppsFlyerDeepLinkData& LastForegroundAppsFlyerDeepLinkData() = 0;
};

// The Initialise and GetDeepLinkData overrides below also serve calls made through
// IAppsFlyerDeepLinkService.
class AppsFlyerDeepLinkService final : public AbstractDeepLinkService, public IAppsFlyerDeepLinkService {
public:
    // Holds the install record's stored JSON, update flag included.
    static constexpr std::string_view InstallKey = "QLSDK_APPSFLYER_DEEPLINK_INSTALL";
    // Holds the hash of the last install link reported, which stops the same one being sent again
    // on a later launch.
    static constexpr std::string_view SentInstallHashKey = "QLSDK_APPSFLYER_SENT_INSTALL_HASH";

    // No locator: Quorlane's.
    explicit AppsFlyerDeepLinkService(IServiceLocator* locator = nullptr);
    ~AppsFlyerDeepLinkService() override;
    // Not copyable: the event handlers capture this, and a copy would share the subscription ids.
    AppsFlyerDeepLinkService(const AppsFlyerDeepLinkService&) = delete;
    AppsFlyerDeepLinkService& operator=(const AppsFlyerDeepLinkService&) = delete;

    void Initialise() override;
    void Dispose();
    IDeepLinkData* GetDeepLinkData(DeepLinkType type) override;

    // The core's view and the provider's view below return the same object, so a change through
    // one shows in the other.
    MutableDeepLinkData& StartupDeepLinkData() override { return _startup; }
    MutableDeepLinkData& LastForegroundDeepLinkData() override { return _foreground; }
    AppsFlyerDeepLinkData& InstallDeepLinkData() override { return _install; }
    AppsFlyerDeepLinkData& StartupAppsFlyerDeepLinkData() override { return _startup; }
    AppsFlyerDeepLinkData& LastForegroundAppsFlyerDeepLinkData() override { return _foreground; }

    void OnConversionData(const JsonObject& data);
    void OnDeepLinkReceived(const DeepLinkEventsArgs& args);

private:
    void OnActivated(AppsFlyerDeepLinkData& record);
    void OnUpdated(AppsFlyerDeepLinkData& record);
    void CacheInstall();
    void LoadCachedInstall();
    // updateIfActivated lets an already active record raise an update instead of another
    // activation; report sends the link to analytics first.
    void Apply(AppsFlyerDeepLinkData& record, const JsonObject& parameters, bool updateIfActivated, bool report);
    void Report(AppsFlyerDeepLinkData& record);
    bool MatchesEngineStartup(const JsonObject& parameters);

    IServiceLocator& Locator() const;
    std::shared_ptr<IDeepLinkAnalyticsService> Analytics();
    std::shared_ptr<IEngineDeepLinkService> EngineLinks();
    std::shared_ptr<IAttService> Att();

    // Not owned, so it must outlive the service when given; null means Quorlane's locator.
    IServiceLocator* _locator;
    AppsFlyerDeepLinkData _startup{DeepLinkType::Startup, true};
    // Starts with updates closed: each foreground link is raised as a fresh activation.
    AppsFlyerDeepLinkData _foreground{DeepLinkType::Foreground, false};
    AppsFlyerDeepLinkData _install{DeepLinkType::Install, true};
    std::shared_ptr<IDeepLinkAnalyticsService> _analytics;
    std::shared_ptr<IEngineDeepLinkService> _engineLinks;
    std::shared_ptr<IAttService> _att;
    bool _initialised = false;
    // Zero stands for no subscription, which is what Dispose tests before removing.
    Event<const DeepLinkEventsArgs&>::Id _deepLinkSubscription = 0;
    Event<const JsonObject&>::Id _conversionSubscription = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAppsFlyerDeepLinkService);
QUORLANE_TYPE(sdk::AppsFlyerDeepLinkService, sdk::IAppsFlyerDeepLinkService, sdk::IDeepLinkService);
