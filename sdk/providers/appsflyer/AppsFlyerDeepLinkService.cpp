/*
 * Turns the provider's callbacks into three deep-link records and decides for each callback which
 * record changes, whether analytics hears of it, and whether it is raised as an activation or an
 * update. Initialise hooks the hub's events, then replays the install link kept in prefs. Links
 * and conversion data that carry a deep-link value go through Apply, which sets the data, calls
 * Report if asked and raises the record's event; the install handlers then write that record back
 * to prefs. The install record's update flag links the two callbacks: while it is false,
 * conversion data is ignored.
 */
#include "sdk/providers/appsflyer/AppsFlyerDeepLinkService.h"

#include "sdk/providers/appsflyer/AppsFlyerEvents.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"
#include "sdk/providers/appsflyer/AppsFlyerText.h"

#include "sdk/analytics/DeepLinkAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IAttService.h"
#include "sdk/core/deeplinks/IEngineDeepLinkService.h"
#include "sdk/core/json/StableHash.h"

#include "engine/platform/IPrefs.h"

#include <fmt/format.h>

namespace sdk {

namespace {

constexpr std::string_view Tag = "AppsFlyerDeepLinkService";

// A missing entry, an entry that is not text and blank text all count as having no value.
bool HasDeepLinkValue(const JsonObject& data) {
    const JsonValue* value = data.Find(AppsFlyerConstants::DeepLinkValue);
    const std::string* text = value ? value->As<std::string>() : nullptr;
    return text && !appsflyer::IsBlank(*text);
}

}  // namespace

AppsFlyerDeepLinkService::AppsFlyerDeepLinkService(IServiceLocator* locator)
    : AbstractDeepLinkService(std::string(Tag)), _locator(locator) {}

AppsFlyerDeepLinkService::~AppsFlyerDeepLinkService() {
    Dispose();
}

// Asked at each use, so a service built without a locator takes Quorlane's as it is at that
// moment, not as it was at construction.
IServiceLocator& AppsFlyerDeepLinkService::Locator() const {
    return _locator ? *_locator : Quorlane::ServiceLocator();
}

// Resolved on first use and then kept. A null result is not remembered, so a service bound later
// is found by the next call, and callers have to allow for null. EngineLinks and Att work the same
// way.
std::shared_ptr<IDeepLinkAnalyticsService> AppsFlyerDeepLinkService::Analytics() {
    if (!_analytics) _analytics = Locator().Resolve<IDeepLinkAnalyticsService>();
    return _analytics;
}

std::shared_ptr<IEngineDeepLinkService> AppsFlyerDeepLinkService::EngineLinks() {
    if (!_engineLinks) _engineLinks = Locator().Resolve<IEngineDeepLinkService>();
    return _engineLinks;
}

std::shared_ptr<IAttService> AppsFlyerDeepLinkService::Att() {
    if (!_att) _att = Locator().Resolve<IAttService>();
    return _att;
}

void AppsFlyerDeepLinkService::Initialise() {
    // A second call would add every handler again, and each link would then be raised twice.
    if (_initialised) return;
    _initialised = true;
    AbstractDeepLinkService::Initialise();
    // The base relays the startup and foreground records; the hub hears of them too.
    _startup.Activated().Add([this] { AppsFlyerEvents::DeepLinkActivated().Invoke(_startup); });
    _startup.Updated().Add([this] { AppsFlyerEvents::DeepLinkUpdated().Invoke(_startup); });
    _foreground.Activated().Add([this] { AppsFlyerEvents::DeepLinkActivated().Invoke(_foreground); });
    _foreground.Updated().Add([this] { AppsFlyerEvents::DeepLinkUpdated().Invoke(_foreground); });
    // The install record goes through OnActivated and OnUpdated because it must also be written to
    // prefs; the other two only need passing on to the hub.
    _install.Activated().Add([this] { OnActivated(_install); });
    _install.Updated().Add([this] { OnUpdated(_install); });
    _deepLinkSubscription =
        AppsFlyerEvents::DeepLinkReceived().Add([this](const DeepLinkEventsArgs& args) { OnDeepLinkReceived(args); });
    _conversionSubscription =
        AppsFlyerEvents::ConversionDataSuccess().Add([this](const JsonObject& data) { OnConversionData(data); });
    // Has to come last: loading activates the install record, and that reaches the listeners and
    // the hub only through the handlers added above.
    LoadCachedInstall();
}

// The hub's handlers capture this, so they must be gone before the object is. The ids are zeroed
// so that the destructor, running after an explicit Dispose, does not remove them a second time.
void AppsFlyerDeepLinkService::Dispose() {
    if (_deepLinkSubscription) AppsFlyerEvents::DeepLinkReceived().Remove(_deepLinkSubscription);
    if (_conversionSubscription) AppsFlyerEvents::ConversionDataSuccess().Remove(_conversionSubscription);
    _deepLinkSubscription = _conversionSubscription = 0;
    _install.Dispose();
}

IDeepLinkData* AppsFlyerDeepLinkService::GetDeepLinkData(DeepLinkType type) {
    if (type == DeepLinkType::Install) return &_install;
    return AbstractDeepLinkService::GetDeepLinkData(type);
}

void AppsFlyerDeepLinkService::LoadCachedInstall() {
    engine::IPrefs& prefs = Quorlane::Prefs();
    if (!prefs.HasKey(InstallKey)) {
        LogInfo("No cached install deep link data found.");
        return;
    }
    // A damaged record is logged by the reader; the install link then starts empty.
    if (!AppsFlyerDeepLinkData::TryReadStored(&_install, prefs.GetString(InstallKey))) return;
    // The stored form may hold nothing but a closed update flag, written when conversion data came
    // without a deep-link value. The flag is taken over, but there is no link to activate.
    if (_install.Data().Empty()) return;
    LogInfo("Install deep link data loaded from cache.");
    _install.InvokeActivated();
}

void AppsFlyerDeepLinkService::OnActivated(AppsFlyerDeepLinkData& record) {
    // Cached before anyone is told, so prefs already hold the link when the listeners run.
    if (&record == &_install) CacheInstall();
    LogInfo("Deep link data activated: " + record.ToString());
    DeepLinkDataActivated().Invoke(record);
    AppsFlyerEvents::DeepLinkActivated().Invoke(record);
}

void AppsFlyerDeepLinkService::OnUpdated(AppsFlyerDeepLinkData& record) {
    if (&record == &_install) {
        // Cleared before caching so that the stored form carries the closed flag; after a restart
        // OnConversionData then stops at its first check.
        _install.SetIsCanBeUpdated(false);
        CacheInstall();
    }
    LogInfo("Deep link data updated: " + record.ToString());
    DeepLinkDataUpdated().Invoke(record);
    AppsFlyerEvents::DeepLinkUpdated().Invoke(record);
}

void AppsFlyerDeepLinkService::CacheInstall() {
    engine::IPrefs& prefs = Quorlane::Prefs();
    const std::string stored = prefs.GetString(InstallKey);
    const std::string current = _install.ToStoredJson();
    // Activating the record just loaded from prefs also ends up here, and this check spares
    // writing the same text back. An empty stored text is always replaced.
    if (!stored.empty() && StableHash(stored) == StableHash(current)) return;
    prefs.SetString(InstallKey, current);
    prefs.Save();
    LogInfo("Install deep link data cached: " + current);
}

void AppsFlyerDeepLinkService::OnConversionData(const JsonObject& data) {
    if (!_install.IsCanBeUpdated()) return;
    if (!HasDeepLinkValue(data)) {
        // From now on the conversion data never changes the install link.
        _install.SetIsCanBeUpdated(false);
        CacheInstall();
        return;
    }
    // Entries with these names, in any letter case, are dropped before the data becomes the
    // record, so they reach neither prefs nor the analytics report.
    const JsonObject parameters = appsflyer::FilteredSortedIgnoreCase(
        data, {AppsFlyerConstants::Idfa, AppsFlyerConstants::AdvertisingId, AppsFlyerConstants::IsFirstLaunch}, Tag);
    // An install link that is already active, for instance from a deferred link, keeps the flag
    // open so that Apply raises an update, after which OnUpdated closes it. One that is not active
    // gets false here, so Apply activates it and OnActivated caches it already closed.
    _install.SetIsCanBeUpdated(_install.IsActivated());
    Apply(_install, parameters, true, true);
}

void AppsFlyerDeepLinkService::OnDeepLinkReceived(const DeepLinkEventsArgs& args) {
    LogInfo("OnDeepLinkReceived with status: " + engine::EnumName(args.status));
    switch (args.status) {
        case DeepLinkStatus::FOUND:
            break;
        case DeepLinkStatus::NOT_FOUND:
            LogInfo("Deferred deep link not found.");
            return;
        case DeepLinkStatus::ERROR:
            LogInfo("Error while receiving deep link data: " + engine::EnumName(args.error));
            return;
        default:
            return;
    }
    if (!HasDeepLinkValue(args.deepLink)) {
        LogInfo("No deep link value found. Skipping callback.");
        return;
    }
    const bool deferred = args.isDeferred();
    LogInfo(fmt::format("Is deep link deferred: {}", deferred ? "True" : "False"));

    JsonObject parameters = args.deepLink;
    const JsonValue* clickEvent = args.deepLink.Find(AppsFlyerConstants::ClickEvent);
    // Lifts the nested click entries to the top level, where they win over outer entries of the
    // same name: outer a=1, b=2 with nested b=3, c=4 gives a=1, b=3, c=4. If the entry is not an
    // object, the parameters stay as received.
    if (const JsonObject* click = clickEvent ? clickEvent->As<JsonObject>() : nullptr) {
        JsonObject unwrapped = args.deepLink;
        unwrapped.Remove(AppsFlyerConstants::ClickEvent);
        for (const auto& [key, value] : *click) unwrapped.Set(key, value);
        parameters = std::move(unwrapped);
    }

    if (deferred) {
        const auto att = Att();
        // With tracking allowed, or no service to ask, the flag stays open and reporting is left
        // to OnConversionData. With tracking off the link is reported at once and the flag closed,
        // so later conversion data cannot change it.
        const bool tracking = !att || att->IsTrackingEnabled();
        _install.SetIsCanBeUpdated(tracking);
        Apply(_install, parameters, false, !tracking);
        return;
    }
    AppsFlyerDeepLinkData& target = MatchesEngineStartup(parameters) ? _startup : _foreground;
    Apply(target, parameters, false, true);
}

// Decides whether a direct link is the one the engine was launched with. Once the startup record
// is active the answer is no, so later links go to the foreground record. The engine's own startup
// link must be active and have a URI, and the received link must be a well-formed absolute URI.
bool AppsFlyerDeepLinkService::MatchesEngineStartup(const JsonObject& parameters) {
    if (_startup.IsActivated()) return false;
    const auto engineLinks = EngineLinks();
    if (!engineLinks) return false;
    const EngineDeepLinkData& engineStartup = engineLinks->Startup();
    if (!engineStartup.IsActivated() || !engineStartup.Uri()) return false;
    ParsedUri link;
    if (!AppsFlyerDeepLinkData::TryGetLinkUri(parameters, link)) return false;
    const ParsedUri& launch = *engineStartup.Uri();
    return appsflyer::EqualsIgnoreCase(link.Scheme, launch.Scheme) &&
           appsflyer::EqualsIgnoreCase(link.Host, launch.Host) && appsflyer::EqualsIgnoreCase(link.Path, launch.Path);
}

// The order matters. The data is set first so that analytics and listeners see the new link, and
// the report precedes the event because OnUpdated changes the flag that Report's hash covers.
// Empty parameters leave the record as it was and raise nothing.
void AppsFlyerDeepLinkService::Apply(AppsFlyerDeepLinkData& record, const JsonObject& parameters,
                                     bool updateIfActivated, bool report) {
    if (parameters.Empty()) return;
    record.SetAndSortData(parameters);
    if (report) Report(record);
    if (updateIfActivated && record.IsActivated() && record.IsCanBeUpdated())
        record.InvokeUpdated();
    else
        record.InvokeActivated();
}

void AppsFlyerDeepLinkService::Report(AppsFlyerDeepLinkData& record) {
    engine::IPrefs& prefs = Quorlane::Prefs();
    const bool install = &record == &_install;
    // Taken over the stored form, so the update flag counts as well as the data. Only the install
    // link is checked against the last hash sent; startup and foreground links are reported each
    // time.
    const std::int32_t hash = StableHash(record.ToStoredJson());
    if (install && prefs.HasKey(SentInstallHashKey) && prefs.GetInt(SentInstallHashKey) == hash) return;
    // Any entry of this name that came with the link is removed first, whatever its letter case,
    // so the record's own type is the only one sent. The second pass puts the added entry in its
    // sorted place.
    JsonObject parameters = appsflyer::FilteredSortedIgnoreCase(record.Data(), {AppsFlyerConstants::DeepLinkType}, Tag);
    parameters.Set(std::string(AppsFlyerConstants::DeepLinkType), engine::EnumName(record.Type()));
    parameters = appsflyer::FilteredSortedIgnoreCase(parameters, {}, Tag);
    if (auto analytics = Analytics())
        analytics->SendDeepLinkReceived(std::string(AppsFlyerConstants::ServiceName), parameters);
    if (install) {
        prefs.SetInt(SentInstallHashKey, hash);
        prefs.Save();
    }
}

}  // namespace sdk
