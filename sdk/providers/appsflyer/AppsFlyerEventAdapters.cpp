/*
 * Turns level, ad and cross-promotion actions into AppsFlyer events and SDK calls. The settings
 * part supplies the rules that say which counts deserve an event; the ad adapters test a count
 * against them and send through the analytics service they were given. Level and rewarded events
 * come in two shapes: one puts the number into the event name, the other passes it as a parameter.
 * Ad revenue prefers the service's own revenue call and falls back to the SDK, while
 * cross-promotion calls the SDK directly; both are echoed to the event log.
 */
#include "sdk/providers/appsflyer/AppsFlyerEventAdapters.h"

#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"
#include "sdk/providers/appsflyer/desktop/AppsFlyerSdk.h"

#include "sdk/analytics/AnalyticsSettings.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "sdk/core/json/JsonUtility.h"
#include "sdk/core/json/ValueUtility.h"
#include "sdk/core/locator/IServiceLocator.h"

#include "engine/platform/Network.h"
#include "engine/platform/UrlOpener.h"
#include "engine/text/Uri.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>

namespace sdk {

namespace {
// Used by the shared base, so warnings raised by the new rewarded adapter carry this tag as well.
constexpr std::string_view MediationTag = "AppsFlyerMediationAdsAnalytics";
}

// --- settings ----------------------------------------------------------------------------------

EventsSequenceLogicSettings AppsFlyerAnalyticsOverridesSettings::DefaultGameEventsSettings() const {
    // The level, interstitial and rewarded defaults differ only in the second argument, which each
    // takes from its own maximum in AppsFlyerConstants.
    return EventsSequenceLogicSettings(5, AppsFlyerConstants::MaxLevels);
}

EventsSequenceLogicSettings AppsFlyerAnalyticsOverridesSettings::DefaultInterstitialEventsSettings() const {
    return EventsSequenceLogicSettings(5, AppsFlyerConstants::MaxInterstitials);
}

EventsSequenceLogicSettings AppsFlyerAnalyticsOverridesSettings::DefaultRewardedEventsSettings() const {
    return EventsSequenceLogicSettings(5, AppsFlyerConstants::MaxRewardedVideos);
}

// Passes the largest int where the numbered events pass a maximum from AppsFlyerConstants. The
// numbered events need a new name for each count; this one does not.
EventsSequenceLogicSettings AppsFlyerAnalyticsOverridesSettings::DefaultNewGameEventsSettings() {
    return EventsSequenceLogicSettings(1, std::numeric_limits<int>::max());
}

EventsSequenceLogicSettings AppsFlyerAnalyticsOverridesSettings::DefaultNewRewardedEventsSettings() {
    return EventsSequenceLogicSettings(1, std::numeric_limits<int>::max());
}

// The platform's rule counts only when it is marked as customised; otherwise the code's default is
// used, whatever values the stored rule holds. The result is a copy, so changing it does not touch
// the settings.
EventsSequenceLogicSettings AppsFlyerAnalyticsOverridesSettings::CurrentNewGameEventSettings() const {
    const auto& value = NewGameEventSettings.CurrentPlatformValue();
    return value.IsCustomized ? value : DefaultNewGameEventsSettings();
}

EventsSequenceLogicSettings AppsFlyerAnalyticsOverridesSettings::CurrentNewRewardedEventSettings() const {
    const auto& value = NewRewardedEventSettings.CurrentPlatformValue();
    return value.IsCustomized ? value : DefaultNewRewardedEventsSettings();
}

// After validation both platforms hold the default new-game rule, whatever was set before. The new
// rewarded rule is not touched here.
void AppsFlyerAnalyticsOverridesSettings::ValidateData() {
    AnalyticsConstantsSettings::ValidateData();
    NewGameEventSettings.SetIos(DefaultNewGameEventsSettings());
    NewGameEventSettings.SetAndroid(DefaultNewGameEventsSettings());
}

// The milestone fields are read first, then these two. The strings are the keys looked up in the
// settings data, so they must stay in step with it.
void AppsFlyerAnalyticsOverridesSettings::Read(SettingsReader& reader) {
    ReadMilestones(reader);
    reader.Field("NewGameEventSettings", NewGameEventSettings);
    reader.Field("NewRewardedEventSettings", NewRewardedEventSettings);
}

// The rule itself judges the count for the two known logic types. Any other type, such as a value
// read from settings that this code does not know, is logged as an error and sends nothing.
bool IsAppsFlyerMilestone(const EventsSequenceLogicSettings& rule, int count) {
    switch (rule.LogicType) {
        case ESequenceType::Formula:
        case ESequenceType::List:
            return rule.IsShouldNotify(count);
    }
    Quorlane::Logger().LogError(fmt::format("[AbstractMediationAdsAnalytics] Unsupported Logic type {0} in settings.",
                                            engine::EnumName(rule.LogicType)));
    return false;
}

// Sets only the two names that the level adapters need; the other names keep the defaults of
// GameEventsConstants.
GameEventsConstants AppsFlyerGameEventConstants() {
    GameEventsConstants constants;
    constants.LevelCompleteEventName = std::string(AppsFlyerConstants::LevelAchievedEvent);
    constants.LevelParameter = std::string(AppsFlyerConstants::LevelParameter);
    return constants;
}

// --- level events ------------------------------------------------------------------------------

AppsFlyerGameEventsAnalytics::AppsFlyerGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                                           std::shared_ptr<IAnalytics> service,
                                                           EventsSequenceLogicSettings rule)
    : CoreProgressionAnalytics(std::move(featureService), std::move(service), "AppsFlyerGameEventsAnalytics",
                               std::move(rule), AppsFlyerGameEventConstants()) {}

// The level number becomes part of the name, so level 12 is sent as the level event's name
// followed by 12. Each level that passes the rule is thus an event of its own.
std::string AppsFlyerGameEventsAnalytics::GetLevelCompleteEventName(const LevelAnalyticsParams& params, bool) const {
    return Constants().LevelCompleteEventName + std::to_string(params.LevelNumber);
}

AppsFlyerNewGameEventsAnalytics::AppsFlyerNewGameEventsAnalytics(
    std::shared_ptr<IGameEventsAnalyticsService> featureService, std::shared_ptr<IAnalytics> service,
    EventsSequenceLogicSettings rule)
    : CoreProgressionAnalytics(std::move(featureService), std::move(service), "AppsFlyerNewGameEventsAnalytics",
                               std::move(rule), AppsFlyerGameEventConstants()) {}

// Carries the level as a property, where AppsFlyerGameEventsAnalytics writes it into the name. The
// base fills its properties first, so the level set here is the one that stays if both use the
// same key.
void AppsFlyerNewGameEventsAnalytics::FillLevelCompletedEventData(JsonObject& properties,
                                                                  const LevelAnalyticsParams& params, bool completed,
                                                                  const EventData* data) {
    CoreProgressionAnalytics::FillLevelCompletedEventData(properties, params, completed, data);
    properties.Set(Constants().LevelParameter, params.LevelNumber);
}

// --- ads ---------------------------------------------------------------------------------------

const AppsFlyerAnalyticsOverridesSettings& AppsFlyerAdsAnalyticsBase::Overrides() const {
    // Looked up at each call. Settings passed to the constructor take the place of the shared
    // instance and must live as long as the adapter uses them.
    return _overrides ? *_overrides : AppsFlyerAnalyticsOverridesSettings::Instance();
}

// Existence is tested first so that the shared settings are never asked for when there are none;
// the flag then counts as off.
bool AppsFlyerAdsAnalyticsBase::IsRewardFlagOn() {
    return AnalyticsSettings::DoesInstanceExist() &&
           AnalyticsSettings::Instance()._sendRewardEventsToFirebaseAndAppsflyer.CurrentPlatformValue();
}

void AppsFlyerAdsAnalyticsBase::LogSkippedReward() {
    Quorlane::Logger().LogInfo("AppsFlyerMediationAdsAnalytics: Skipped sending rewarded event");
}

void AppsFlyerAdsAnalyticsBase::LogUnsupportedAdType(AdType type) {
    Quorlane::Logger().LogWarning(fmt::format("{0}: Not supported AdType ({1})", MediationTag, engine::EnumName(type)));
}

AppsFlyerMediationAdsAnalytics::AppsFlyerMediationAdsAnalytics(std::shared_ptr<IAnalytics> service,
                                                               const AppsFlyerAnalyticsOverridesSettings* overrides)
    : AppsFlyerAdsAnalyticsBase(overrides), _service(std::move(service)) {}

// Only rewarded and interstitial ads have a numbered rule. Other types are logged and refused
// before a rule is picked, since the choice below would treat them all as interstitials.
bool AppsFlyerMediationAdsAnalytics::IsShouldNotify(int count, AdType type) const {
    if (type != AdType::RewardedVideo && type != AdType::Interstitial) {
        LogUnsupportedMilestoneAdType(type);
        return false;
    }
    return IsAppsFlyerMilestone(type == AdType::RewardedVideo ? Overrides().CurrentRewardedEventSettings()
                                                              : Overrides().CurrentInterstitialEventSettings(),
                                count);
}

void AppsFlyerMediationAdsAnalytics::Send(const std::string& name, EventProperties properties) {
    // Without a service the event is dropped silently.
    if (_service) _service->SendEvent(name, std::move(properties), nullptr, false);
}

// The lifetime show count is both tested against the rule and appended to the name: if the rule
// accepts 10, the tenth interstitial is sent as the interstitial event's name followed by 10.
void AppsFlyerMediationAdsAnalytics::SendAdFullyWatched(const MediationAdActionParams& p) {
    const int count = p.ShowInLifetimeCount;
    switch (p.AdType) {
        case AdType::Interstitial:
            if (IsShouldNotify(count, AdType::Interstitial))
                Send(std::string(AppsFlyerConstants::InterstitialEvent) + std::to_string(count), nullptr);
            return;
        case AdType::RewardedVideo:
            // The rule comes before the reward flag, so a skipped reward is logged only for counts
            // that would otherwise have been sent. Interstitials do not depend on the flag.
            if (!IsShouldNotify(count, AdType::RewardedVideo)) return;
            if (IsRewardFlagOn())
                Send(std::string(AppsFlyerConstants::RewardEvent) + std::to_string(count), nullptr);
            else
                LogSkippedReward();
            return;
        default:
            LogUnsupportedAdType(p.AdType);
            return;
    }
}

// The match is exact, including letter case. Editor maps to Custom without a message; any other
// unknown name also gives Custom but logs an error, so the revenue is still passed on.
MediationNetwork AppsFlyerMediationAdsAnalytics::MapMediation(const std::string& mediationName) {
    if (mediationName == "AppLovin") return MediationNetwork::ApplovinMax;
    if (mediationName != "Editor") Quorlane::Logger().LogError("Not supported mediation: " + mediationName + ".");
    return MediationNetwork::Custom;
}

// Revenue has no milestone or reward flag: every impression received is passed on. The amount goes
// out unconverted under the fixed currency USD.
void AppsFlyerMediationAdsAnalytics::SendAdImpressionReceived(const MediationAdActionParams& p) {
    const std::string text =
        fmt::format("Revenue: Format: {0}, Mediation: {1}, AdNetwork: {2}, Revenue: {3}", engine::EnumName(p.AdType),
                    p.MediationName, p.AdNetworkName, ValueUtility::ToInvariantText(p.Revenue));
    const MediationNetwork network = MapMediation(p.MediationName);
    // A null service also fails this cast, so it takes the fallback branch and the revenue goes
    // straight to the SDK.
    if (auto* appsFlyer = dynamic_cast<IAppsFlyerAnalytics*>(_service.get())) {
        appsFlyer->SendAdRevenue(AdRevenueData{p.AdNetworkName, network, "USD", p.Revenue}, nullptr);
    } else {
        Quorlane::Logger().LogWarning(
            "AppsFlyerMediationAdsAnalytics has analytics reference that do not inherits IAppsFlyerAnalytics, "
            "fallback to AppsFlyer sdk direct usage.");
        AppsFlyer::logAdRevenue(p.AdNetworkName, network, "USD", p.Revenue, nullptr);
    }
    Quorlane::Logger().LogEvent(AppsFlyerConstants::ServiceName, text, std::string_view{});
}

AppsFlyerNewRewardedAdsAnalytics::AppsFlyerNewRewardedAdsAnalytics(std::shared_ptr<IAnalytics> service,
                                                                   const AppsFlyerAnalyticsOverridesSettings* overrides)
    : AppsFlyerAdsAnalyticsBase(overrides), _service(std::move(service)) {}

// Sends one event name for all counts and puts the count in a parameter: if the rule accepts 7,
// the seventh video sends the plain reward event with a count of 7. The three types listed with
// None are expected here and ignored quietly, while types beyond them are warned about.
void AppsFlyerNewRewardedAdsAnalytics::SendAdFullyWatched(const MediationAdActionParams& p) {
    switch (p.AdType) {
        case AdType::RewardedVideo:
            break;
        case AdType::None:
        case AdType::Interstitial:
        case AdType::Banner:
            return;
        default:
            LogUnsupportedAdType(p.AdType);
            return;
    }
    const int count = p.ShowInLifetimeCount;
    if (!IsAppsFlyerMilestone(Overrides().CurrentNewRewardedEventSettings(), count)) return;
    if (!IsRewardFlagOn()) {
        LogSkippedReward();
        return;
    }
    if (_service)
        _service->SendEvent(std::string(AppsFlyerConstants::RewardEvent),
                            MakeProperties({{std::string(AppsFlyerConstants::RewardedCountParameter), count}}), nullptr,
                            false);
}

}  // namespace sdk

namespace sdk {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The map orders the entries by key and keeps the first of two pairs with the same key, so the
// order of the list is lost here.
std::map<std::string, std::string> ToMap(const Pairs& pairs) {
    return {pairs.begin(), pairs.end()};
}

JsonObject ToObject(const Pairs& pairs) {
    JsonObject object;
    for (const auto& [key, value] : pairs) object.Set(key, value);
    return object;
}

}  // namespace

// Creates the four entries once and keeps pointers to their values, so each impression can
// overwrite the text without a lookup. Standard maps keep their elements in place when others are
// added, but the pointers would dangle if an entry were erased or the map replaced.
AppsFlyerCrossPromoAdsAnalytics::AppsFlyerCrossPromoAdsAnalytics(std::shared_ptr<IAnalytics> service)
    : AbstractCrossPromoAdsAnalytics(std::move(service)) {
    _adSet = &_parameters[std::string(AppsFlyerConstants::AdSet)];
    _ad = &_parameters[std::string(AppsFlyerConstants::Ad)];
    _adId = &_parameters[std::string(AppsFlyerConstants::AdId)];
    _siteId = &_parameters[std::string(AppsFlyerConstants::SiteId)];
}

void AppsFlyerCrossPromoAdsAnalytics::SendAdImpressionReceived(const CrossPromoAdActionParams& p) {
    AbstractCrossPromoAdsAnalytics::SendAdImpressionReceived(p);
    // The SDK takes its parameters as a dictionary: the kept one, every value written anew.
    _adSet->assign(engine::EnumName(p.AdType));
    _ad->assign(p.CreativeName);
    _adId->assign(p.CreativeId);
    _siteId->assign(AppsFlyerSettings::Instance().ProductName);
    AppsFlyer::recordCrossPromoteImpression(p.PromotedAppId, p.CampaignName, _parameters);
    // The echo's object is made only when the line is written.
    Quorlane::Logger().LogEvent(AppsFlyerConstants::ServiceName, AppsFlyerConstants::CrossPromoImpressionEvent, [&p] {
        // The callback holds p by reference, so it relies on LogEvent running it before this
        // method returns. App id and campaign are added here because the SDK call takes them as
        // separate arguments, not in the dictionary.
        JsonObject logged;
        logged.Set(std::string(AppsFlyerConstants::AppId), p.PromotedAppId);
        logged.Set(std::string(AppsFlyerConstants::Campaign), p.CampaignName);
        logged.Set(std::string(AppsFlyerConstants::AdSet), engine::EnumName(p.AdType));
        logged.Set(std::string(AppsFlyerConstants::Ad), p.CreativeName);
        logged.Set(std::string(AppsFlyerConstants::AdId), p.CreativeId);
        logged.Set(std::string(AppsFlyerConstants::SiteId), AppsFlyerSettings::Instance().ProductName);
        return JsonUtility::Serialize(JsonValue(std::move(logged)));
    });
}

AppsFlyerCrossPromoClickProcessor::AppsFlyerCrossPromoClickProcessor(UrlOpener opener) : _opener(std::move(opener)) {
    // An empty opener is replaced by one that uses the platform's browser, so OnClick can call
    // _opener without a check. Passing an opener redirects the links elsewhere.
    if (!_opener) {
        _opener = [](const std::string& url) {
            // Made on the first link opened and then shared by every processor that uses the
            // default.
            static engine::UrlOpener browser;
            browser.OpenUrl(url);
        };
    }
}

// Needed so that the listener does not keep logging for a processor that is gone. The handler
// captures nothing, so it never refers back to this object.
AppsFlyerCrossPromoClickProcessor::~AppsFlyerCrossPromoClickProcessor() {
    if (_listener && _linkSubscription) _listener->CrossPromoLinkGenerated().Remove(_linkSubscription);
}

// Builds the link from base, app id and query, encoding everything except the base, which must
// already end in its separator. Base B/, app id1 and the pair k, v&w give B/id1?k=v%26w; without
// encoding, the & would start another parameter. An empty list leaves a trailing question mark.
std::string AppsFlyerCrossPromoClickProcessor::ClickThroughUrl(const std::string& base, const std::string& appId,
                                                               const Pairs& parameters) {
    std::string url = base + engine::PercentEncode(appId) + "?";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) url += "&";
        url += engine::PercentEncode(parameters[i].first) + "=" + engine::PercentEncode(parameters[i].second);
    }
    return url;
}

void AppsFlyerCrossPromoClickProcessor::OnClick(const CrossPromoAdActionParams& ad) {
    _lastClicked = ad;
    const auto& settings = AppsFlyerSettings::Instance();
    // Kept as a list because the link uses the pairs in this order, while the SDK receives them as
    // a map and the log as an object.
    const Pairs parameters{{std::string(AppsFlyerConstants::AdSet), engine::EnumName(ad.AdType)},
                           {std::string(AppsFlyerConstants::Ad), ad.CreativeName},
                           {std::string(AppsFlyerConstants::AdId), ad.CreativeId},
                           {std::string(AppsFlyerConstants::Campaign), ad.CampaignName},
                           {std::string(AppsFlyerConstants::SiteId), settings.ProductName}};
    // Looked up on the first click and again on later ones until it is found. The subscription is
    // made together with it, so each processor adds its log handler only once.
    if (!_listener) {
        _listener = Quorlane::ServiceLocator().Resolve<IAppsFlyerListener>();
        if (_listener)
            _linkSubscription = _listener->CrossPromoLinkGenerated().Add(
                [](const std::string& link) { Quorlane::Logger().LogInfo("CrossPromo link: " + link); });
    }
    // Without a listener the component is null, and the cast below then yields null too, as it
    // does for a component that is no IAppsFlyerUserInvite.
    engine::Component* component = _listener ? _listener->Component() : nullptr;
    AppsFlyer::attributeAndOpenStore(ad.PromotedAppId, ad.CampaignName, ToMap(parameters),
                                     dynamic_cast<IAppsFlyerUserInvite*>(component));
    // Without a reachability service the link is not opened here.
    const auto reachability = Quorlane::ServiceLocator().Resolve<IInternetReachabilityService>();
    if (reachability && reachability->InternetReachability() == engine::ENetworkReachability::NotReachable)
        _opener(ClickThroughUrl(settings.CrossPromoClickBaseUrl, ad.PromotedAppId, parameters));
    Quorlane::Logger().LogEvent(AppsFlyerConstants::ServiceName, AppsFlyerConstants::CrossPromoClickEvent,
                                ToObject(parameters));
}

}  // namespace sdk
