/*
 * Carries ad, mediation-start and cross-promotion reports to the registered provider families and
 * turns them into named events with a property map. A report enters a feature service, which logs
 * it, selects families (by ad type for ad steps, the whole list for start and replacement reports)
 * and calls the matching step on them in registration order. The family bases then build the
 * properties and hand them to Send. Nothing is stored for latecomers, so a family must be
 * registered before a report to receive it. Counts arrive in the params, except that the
 * cross-promotion banner family counts its own shows.
 */
#include "sdk/analytics/MediationAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/SoundUtility.h"
#include "sdk/core/json/ValueUtility.h"
#include "sdk/core/utils/AdvertisingShowCounter.h"

#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace sdk {
namespace {

// Keeps registration order and makes a repeated registration harmless. Without it, a family added
// twice would report the same step twice.
template <typename T>
void AddOnce(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> item) {
    // Shared pointers compare by address, so two separate objects of one class are both kept. The
    // search is linear and runs only at registration. A null item would be stored like any other,
    // which is why the callers filter nulls first.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

// Gives a readable class name for log messages, or the raw name from type_info when demangling
// does not succeed.
std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    // With a null output buffer the function allocates the result with malloc, so the caller owns
    // it and has to release it with free rather than delete.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied into the string before the buffer is released. Both the status and the
    // pointer are checked, because a failed call yields no usable buffer.
    std::string name = status == 0 && demangled ? demangled : type.name();
    // Freeing a null pointer is allowed, so the failure path needs no branch of its own.
    std::free(demangled);
    return name;
}

}  // namespace

// Copies the three counts as they stand at this moment. Later changes to the counter do not reach
// these params, so the call belongs right before the report whose numbers it should supply.
void AdActionParams::SetCounters(const AdvertisingShowCounter& counter) {
    RetryCount = counter.RetryCounter().Count();
    ShowInSessionCount = counter.ShowInSessionCounter().Count();
    ShowInLifetimeCount = counter.ShowInLifetimeCounter().Count();
}

// --- mediation feature service -----------------------------------------------------------------

void MediationAnalyticsService::AddMediationInitializationAnalytics(
    std::shared_ptr<IMediationInitializationAnalytics> analytics) {
    // A null or already registered family is ignored without a message. These families have no ad
    // type: one registration covers the start reports and the custom adapter reports of every
    // type.
    if (analytics) AddOnce(_initialization, std::move(analytics));
}

void MediationAnalyticsService::AddAnalyticsAds(std::shared_ptr<IMediationAdsAnalytics> analytics, AdType adType) {
    // Checked before the map is touched, since indexing with operator[] would create an empty
    // entry for the ad type.
    if (!analytics) return;
    // Duplicates are looked for within one ad type only. The same object may be registered for
    // both Interstitial and RewardedVideo, and then receives the steps of both.
    AddOnce(_ads[adType], std::move(analytics));
}

void MediationAnalyticsService::AddAdReplaceAnalytics(std::shared_ptr<IAdReplaceAnalytics> analytics) {
    if (!analytics) return;
    // Unlike the other two registrations, a duplicate is logged as an error here, so the search is
    // written out instead of using AddOnce.
    if (std::find(_replace.begin(), _replace.end(), analytics) != _replace.end()) {
        // The typeid of the dereferenced pointer gives the dynamic class of the family, because
        // the interface has virtual functions. The pointer is known to be non-null by now.
        Quorlane::Logger().LogError("[MediationAnalyticsService]: AddAdReplaceAnalytics: " +
                                    TypeNameOf(typeid(*analytics)) + " already present");
        // The first registration stays in place and keeps its position in the order.
        return;
    }
    _replace.push_back(std::move(analytics));
}

// Shared body of the thirteen ad steps. The step is given as a pointer to a member of the
// interface, and calling through it still dispatches virtually, so each family runs its own
// override.
void MediationAnalyticsService::Route(std::string_view operation, const MediationAdActionParams& p, AdMethod method) {
    // The message is passed as a lambda that captures by reference, so it depends on p and
    // operation being alive while the logger runs it.
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("MediationAnalyticsService: {}: Mediation: {}, AdType: {}", operation, p.MediationName,
                           engine::EnumName(p.AdType));
    });
    // Uses find rather than operator[], so a report for a type with no families adds no entry. It
    // is logged above and then ends here.
    const auto found = _ads.find(p.AdType);
    if (found == _ads.end()) return;
    // A family may register others while it reports: they are added at the end and wait for the
    // next report. Families are never removed, so the first `count` stay where they are.
    const auto& families = found->second;
    // The count is fixed before the loop. With two families where the first registers a third, the
    // count stays 2 and the third is first called for the next report.
    const std::size_t count = families.size();
    // Goes by index because a registration during the loop can reallocate the vector and
    // invalidate iterators. The reference to the vector itself stays valid, as std::map does not
    // move its values when other keys are added.
    for (std::size_t i = 0; i < count; ++i) {
        // Copies the shared pointer instead of binding a reference to the element. A reallocation
        // during the call would leave such a reference dangling, while the copy also keeps the
        // family alive until the call returns.
        const auto family = families[i];
        ((*family).*method)(p);
    }
}

// Defines one service method per step. The macro argument serves both as the logged operation name
// and as the interface member, so the two cannot drift apart.
#define MOWLAND_ROUTE(Method)                                                  \
    void MediationAnalyticsService::Method(const MediationAdActionParams& p) { \
        Route(#Method, p, &IMediationAdsAnalytics::Method);                    \
    }
// A new step needs a line here as well as its declarations in the interface and in the service
// class.
MOWLAND_ROUTE(SendAdRequested)
MOWLAND_ROUTE(SendAdLoaded)
MOWLAND_ROUTE(SendAdLoadFailed)
MOWLAND_ROUTE(SendAdTryShow)
MOWLAND_ROUTE(SendAdShow)
MOWLAND_ROUTE(SendAdShowFailed)
MOWLAND_ROUTE(SendAdFullyWatched)
MOWLAND_ROUTE(SendAdClosed)
MOWLAND_ROUTE(SendAdClicked)
MOWLAND_ROUTE(SendAdImpressionReceived)
MOWLAND_ROUTE(SendAdTryDestroy)
MOWLAND_ROUTE(SendAdDestroy)
MOWLAND_ROUTE(SendAdDestroyFailed)
#undef MOWLAND_ROUTE

void MediationAnalyticsService::SendAdReplaced(const AdReplacementData& data) {
    // Logs only the two types and the replacement type. The params handles in the data may be null
    // and are not dereferenced here, so a family that reads them has to check.
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("{0}: {1}: {2} -> {3} ({4})", "MediationAnalyticsService", "SendAdReplaced",
                           engine::EnumName(data.OriginalAdType), engine::EnumName(data.ReplacementAdType),
                           data.ReplacementType);
    });
    // Replacement families are not keyed by ad type: each one gets every replacement and filters
    // by the types in the data if it needs to.
    for (const auto& family : _replace) family->SendAdReplaced(data);
}

// The three start reports differ only in the step they call. They do not check that an init came
// before its success or failure; that order is up to the caller.
void MediationAnalyticsService::SendMediationInit(const std::string& mediation, const std::string& version) {
    Quorlane::Logger().LogInfo(
        [&] { return "MediationAnalyticsService: SendMediationInit: " + mediation + " " + version; });
    for (const auto& family : _initialization) family->SendMediationInit(mediation, version);
}

void MediationAnalyticsService::SendMediationInitSuccess(const std::string& mediation, const std::string& version) {
    Quorlane::Logger().LogInfo(
        [&] { return "MediationAnalyticsService: SendMediationInitSuccess: " + mediation + " " + version; });
    for (const auto& family : _initialization) family->SendMediationInitSuccess(mediation, version);
}

void MediationAnalyticsService::SendMediationInitFail(const std::string& mediation, const std::string& version) {
    Quorlane::Logger().LogInfo(
        [&] { return "MediationAnalyticsService: SendMediationInitFail: " + mediation + " " + version; });
    for (const auto& family : _initialization) family->SendMediationInitFail(mediation, version);
}

// Counterpart of Route for custom adapter requests. The ad type is logged but selects nothing,
// since the whole initialization list is called; the families put the type into the event name
// instead.
void MediationAnalyticsService::RouteAdapter(std::string_view operation, const CustomAdapterRequestAdData& data,
                                             InitMethod method) {
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("MediationAnalyticsService: {}: Mediation: {}, Adapter: {}, AdType: {}", operation,
                           data.MediationName, data.AdapterName, engine::EnumName(data.AdType));
    });
    for (const auto& family : _initialization) ((*family).*method)(data);
}

void MediationAnalyticsService::SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) {
    RouteAdapter("SendCustomAdapterAdRequestStart", data,
                 &IMediationInitializationAnalytics::SendCustomAdapterAdRequestStart);
}
void MediationAnalyticsService::SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) {
    RouteAdapter("SendCustomAdapterAdRequestSuccess", data,
                 &IMediationInitializationAnalytics::SendCustomAdapterAdRequestSuccess);
}
void MediationAnalyticsService::SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) {
    RouteAdapter("SendCustomAdapterAdRequestFail", data,
                 &IMediationInitializationAnalytics::SendCustomAdapterAdRequestFail);
}
void MediationAnalyticsService::SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) {
    RouteAdapter("SendCustomAdapterAdRequestTimeout", data,
                 &IMediationInitializationAnalytics::SendCustomAdapterAdRequestTimeout);
}

// --- ad families -------------------------------------------------------------------------------

const MediationAdEventNames& AbstractMediationInterstitialAdsAnalyticsWithCounters::Names() const {
    // Values are matched to the fields of MediationAdEventNames by position, so a name moved or
    // inserted here shifts the meaning of those after it. The table is built once, on first use,
    // and lives until the program ends, which makes the returned reference lasting.
    static const MediationAdEventNames names{"ad_inter_request",
                                             "ad_inter_response",
                                             "ad_inter_response_error",
                                             "ad_inter_try_show",
                                             "ad_inter_show",
                                             "ad_inter_show_error",
                                             "",
                                             "ad_inter_close",
                                             "ad_inter_click",
                                             "ad_inter_ilrd",
                                             "",
                                             "",
                                             "",
                                             false};
    return names;
}

const MediationAdEventNames& AbstractMediationRewardedAdsAnalyticsWithCounters::Names() const {
    // Same positional layout as the interstitial table; the seventh entry is the name for a fully
    // watched ad.
    static const MediationAdEventNames names{"ad_reward_request",
                                             "ad_reward_response",
                                             "ad_reward_response_error",
                                             "ad_reward_try_show",
                                             "ad_reward_show",
                                             "ad_reward_show_error",
                                             "ad_reward_full",
                                             "ad_reward_close",
                                             "ad_reward_click",
                                             "ad_reward_ilrd",
                                             "",
                                             "",
                                             "",
                                             false};
    return names;
}

const MediationAdEventNames& AbstractMediationBannerAdsAnalyticsWithCounters::Names() const {
    // The closing true switches the shared base to its banner behaviour: fewer properties on
    // request and load, and show and close sent through SendVisibility instead of by name.
    static const MediationAdEventNames names{"ad_banner_request",
                                             "ad_banner_response",
                                             "ad_banner_response_error",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "ad_banner_click",
                                             "ad_banner_ilrd",
                                             "",
                                             "",
                                             "",
                                             true};
    return names;
}

// Starts the property map for the named events; the flags choose which common parts go in. The
// step methods add their own values afterwards.
EventProperties AbstractMediationAdsAnalyticsWithCounters::Build(const MediationAdActionParams& p, bool impression,
                                                                 bool mediation, bool adNetwork) const {
    auto properties = MakeProperties();
    // Impression parameters go in first, and the mediation and network names are set after them.
    // Keys and values are taken over as they come, without the renaming that the parameter methods
    // offer.
    if (impression)
        for (const auto& [key, value] : p.GetImpressionParameters()) properties->Set(key, value);
    if (mediation) properties->Set(MediationParameter(), p.MediationName);
    if (adNetwork) properties->Set(AdNetworkParameter(), p.AdNetworkName);
    return properties;
}

void AbstractMediationAdsAnalyticsWithCounters::SendNamed(const std::string& name, EventProperties properties) {
    // An unnamed step ends here, after its properties have been built. This lets the step methods
    // stay the same for ad types that do not report the step.
    if (name.empty()) return;
    Send(name, std::move(properties), nullptr);
}

// Replaces the named show and close events for banners. The event name and the "visible" key are
// fixed; only the placement key follows a provider's override. A show with placement "menu" gives
// visible "on" and placement "menu", and its close gives "off".
void AbstractMediationAdsAnalyticsWithCounters::SendVisibility(const MediationAdActionParams& p, bool visible) {
    Send("ad_banner_visible",
         MakeProperties({{"visible", visible ? "on" : "off"}, {PlacementParameter(), p.Placement}}), nullptr);
}

// The request has no ad network, since Build is told to leave it out. An interstitial sends
// mediation, ad unit, number and retry.
void AbstractMediationAdsAnalyticsWithCounters::SendAdRequested(const MediationAdActionParams& p) {
    auto props = Build(p, false, true, false);
    // The banner's request carries the mediation alone.
    if (!Names().ShowAndCloseAsVisibility) {
        props->Set(AdUnitIdParameter(), p.AdUnitId);
        props->Set(NumberParameter(), p.ShowInSessionCount);
        props->Set(RetryParameter(), p.RetryCount);
    }
    SendNamed(Names().Requested, std::move(props));
}

void AbstractMediationAdsAnalyticsWithCounters::SendAdLoaded(const MediationAdActionParams& p) {
    auto props = Build(p, false, true, true);
    // A banner leaves out the ad unit and the revenue but still carries the number, retry and
    // creative, so the flag is tested twice to keep the insertion order of the other types.
    const bool banner = Names().ShowAndCloseAsVisibility;
    if (!banner) props->Set(AdUnitIdParameter(), p.AdUnitId);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(RetryParameter(), p.RetryCount);
    if (!banner) props->Set(RevenueParameter(), p.Revenue);
    props->Set(CreativeIdParameter(), p.CreativeId);
    SendNamed(Names().Loaded, std::move(props));
}

// Makes no exception for banners: the ad unit is included here even though a banner's request and
// load events omit it. The ad network is left out, as in the request.
void AbstractMediationAdsAnalyticsWithCounters::SendAdLoadFailed(const MediationAdActionParams& p) {
    auto props = Build(p, false, true, false);
    props->Set(AdUnitIdParameter(), p.AdUnitId);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(RetryParameter(), p.RetryCount);
    props->Set(ErrorCodeParameter(), p.ErrorCode);
    props->Set(ErrorMessageParameter(), p.ErrorMessage);
    SendNamed(Names().LoadFailed, std::move(props));
}

void AbstractMediationAdsAnalyticsWithCounters::SendAdTryShow(const MediationAdActionParams& p) {
    auto props = Build(p, false, true, true);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(PlacementParameter(), p.Placement);
    props->Set(CreativeIdParameter(), p.CreativeId);
    // Volume and mute state are read from the device at the moment of the report, not taken from
    // p. A delayed call would therefore describe the later state. The volume is sent as text.
    props->Set(DeviceVolumeParameter(), ValueUtility::ToStringInvariant(SoundUtility::Volume(), 2, true));
    props->Set(DeviceIsMutedParameter(), SoundUtility::IsMuted());
    SendNamed(Names().TryShow, std::move(props));
}

void AbstractMediationAdsAnalyticsWithCounters::SendAdShow(const MediationAdActionParams& p) {
    // Has to come before the property building, because the banner event has a different name and
    // a different set of values.
    if (Names().ShowAndCloseAsVisibility) return SendVisibility(p, true);
    auto props = Build(p, false, true, true);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(PlacementParameter(), p.Placement);
    props->Set(CreativeIdParameter(), p.CreativeId);
    SendNamed(Names().Show, std::move(props));
}

// Carries the error code and text in addition to what a show carries. It has no visibility branch,
// so a banner type goes by its table name here too.
void AbstractMediationAdsAnalyticsWithCounters::SendAdShowFailed(const MediationAdActionParams& p) {
    auto props = Build(p, false, true, true);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(PlacementParameter(), p.Placement);
    props->Set(ErrorCodeParameter(), p.ErrorCode);
    props->Set(ErrorMessageParameter(), p.ErrorMessage);
    props->Set(CreativeIdParameter(), p.CreativeId);
    SendNamed(Names().ShowFailed, std::move(props));
}

void AbstractMediationAdsAnalyticsWithCounters::SendAdFullyWatched(const MediationAdActionParams& p) {
    auto props = Build(p, false, true, true);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(PlacementParameter(), p.Placement);
    props->Set(CreativeIdParameter(), p.CreativeId);
    SendNamed(Names().FullyWatched, std::move(props));
}

void AbstractMediationAdsAnalyticsWithCounters::SendAdClosed(const MediationAdActionParams& p) {
    // Mirrors SendAdShow, so that a banner's "on" is answered by an "off" in the same event.
    if (Names().ShowAndCloseAsVisibility) return SendVisibility(p, false);
    auto props = Build(p, false, true, true);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(PlacementParameter(), p.Placement);
    props->Set(CreativeIdParameter(), p.CreativeId);
    SendNamed(Names().Closed, std::move(props));
}

void AbstractMediationAdsAnalyticsWithCounters::SendAdClicked(const MediationAdActionParams& p) {
    auto props = Build(p, false, true, true);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(PlacementParameter(), p.Placement);
    props->Set(CreativeIdParameter(), p.CreativeId);
    SendNamed(Names().Clicked, std::move(props));
}

void AbstractMediationAdsAnalyticsWithCounters::SendAdImpressionReceived(const MediationAdActionParams& p) {
    // The one step that asks for the impression parameters. The ad network from p is not added, so
    // a network appears only if those parameters bring one.
    auto props = Build(p, true, true, false);
    props->Set(NumberParameter(), p.ShowInSessionCount);
    props->Set(CreativeIdParameter(), p.CreativeId);
    SendNamed(Names().ImpressionReceived, std::move(props));
}

// --- initialization family ---------------------------------------------------------------------

std::string AbstractMediationInitializationAnalytics::AdTypeWord(AdType type) {
    // The word becomes part of an event name, so the default still returns text: an adapter
    // request for another type is sent as "custom_ad_unknown_request" rather than dropped.
    switch (type) {
        case AdType::RewardedVideo:
            return "reward";
        case AdType::Interstitial:
            return "inter";
        case AdType::Banner:
            return "banner";
        default:
            return "unknown";
    }
}

void AbstractMediationInitializationAnalytics::SendMediationInit(const std::string& mediation,
                                                                 const std::string& version) {
    // Start events use literal keys, so the parameter methods of the ad families have no effect on
    // them.
    Send("med_sdk_init", MakeProperties({{"med", mediation}, {"ver", version}}), nullptr);
}

void AbstractMediationInitializationAnalytics::SendMediationInitSuccess(const std::string& mediation,
                                                                        const std::string& version) {
    Send("med_sdk_init_success", MakeProperties({{"med", mediation}, {"ver", version}}), nullptr);
}

void AbstractMediationInitializationAnalytics::SendMediationInitFail(const std::string& mediation,
                                                                     const std::string& version) {
    Send("med_sdk_init_error", MakeProperties({{"med", mediation}, {"ver", version}}), nullptr);
}

void AbstractMediationInitializationAnalytics::SendAdapterEvent(const std::string& suffix,
                                                                const CustomAdapterRequestAdData& data, bool time,
                                                                bool error) {
    // Mediation, adapter and ad unit are common to the four adapter events. The flags add the
    // rest: a start has neither time nor error, a success and a timeout have the time, and a
    // failure has both.
    auto props =
        MakeProperties({{"med", data.MediationName}, {"adapter", data.AdapterName}, {"adUnitId", data.AdUnitId}});
    if (time) props->Set("time", data.ElapsedTime);
    if (error) {
        props->Set("errcode", data.ErrorCode);
        props->Set("errtext", data.ErrorText);
    }
    // The name is put together from type and suffix. An Interstitial with "response_timeout" gives
    // "custom_ad_inter_response_timeout".
    Send(fmt::format("custom_ad_{0}_{1}", AdTypeWord(data.AdType), suffix), std::move(props), nullptr);
}

void AbstractMediationInitializationAnalytics::SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& d) {
    SendAdapterEvent("request", d, false, false);
}
void AbstractMediationInitializationAnalytics::SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& d) {
    SendAdapterEvent("response", d, true, false);
}
void AbstractMediationInitializationAnalytics::SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& d) {
    SendAdapterEvent("response_error", d, true, true);
}
void AbstractMediationInitializationAnalytics::SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& d) {
    SendAdapterEvent("response_timeout", d, true, false);
}

// An ordinary function, so that the milestone template in the header can log without containing
// the logger call itself.
void LogUnsupportedMilestoneAdType(AdType adType) {
    Quorlane::Logger().LogError(
        fmt::format("[AbstractMediationAdsAnalytics] Unsupported AdType: {0} received.", engine::EnumName(adType)));
}

// --- cross-promotion ---------------------------------------------------------------------------

void CrossPromoAnalyticsService::AddCrossPromoAdsAnalytics(std::shared_ptr<ICrossPromoAdsAnalytics> analytics,
                                                           AdType adType) {
    // Nulls are dropped before the map is indexed, and a repeated registration for the same type
    // is ignored silently.
    if (!analytics) return;
    AddOnce(_ads[adType], std::move(analytics));
}

// Same scheme as the mediation Route: fixed count, access by index and a copied handle, so that a
// family may register others during its call.
void CrossPromoAnalyticsService::Route(std::string_view operation, const CrossPromoAdActionParams& p, Method method) {
    Quorlane::Logger().LogInfo([&] {
        return fmt::format("CrossPromoAnalyticsService: {}: Mediation: {}, AdType: {}", operation, p.MediationName,
                           engine::EnumName(p.AdType));
    });
    const auto found = _ads.find(p.AdType);
    if (found == _ads.end()) return;
    const auto& families = found->second;  // only ever added to, at the end (see above)
    const std::size_t count = families.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto family = families[i];
        ((*family).*method)(p);
    }
}

void CrossPromoAnalyticsService::SendAdClicked(const CrossPromoAdActionParams& p) {
    // Resolved on the first click rather than at construction, so the processor may be registered
    // later than this service. While nothing is found, each click asks again; once found, the
    // handle is kept.
    if (!_clickProcessor) _clickProcessor = Quorlane::ServiceLocator().Resolve<ICrossPromoClickProcessor>();
    // Runs before the analytics and regardless of them: a click is processed even if no family is
    // registered for its ad type.
    if (_clickProcessor) _clickProcessor->OnClick(p);
    Route("SendAdClicked", p, &ICrossPromoAdsAnalytics::SendAdClicked);
}

// SendAdClicked is absent from the list below because it has the hand-written body above.
#define MOWLAND_CP_ROUTE(Method)                                                 \
    void CrossPromoAnalyticsService::Method(const CrossPromoAdActionParams& p) { \
        Route(#Method, p, &ICrossPromoAdsAnalytics::Method);                     \
    }
MOWLAND_CP_ROUTE(SendAdVisibilityChanged)
MOWLAND_CP_ROUTE(SendAdShow)
MOWLAND_CP_ROUTE(SendAdImpressionReceived)
MOWLAND_CP_ROUTE(SendAdClosed)
MOWLAND_CP_ROUTE(SendAdPlayError)
MOWLAND_CP_ROUTE(SendAdLoadingTimeout)
#undef MOWLAND_CP_ROUTE

void AbstractCrossPromoBannerAdsAnalyticsWithCounters::SendAdShow(const CrossPromoAdActionParams& p) {
    // Raised before sending, so the first show has number 1. The other events read the count
    // unchanged: after two shows, a hide or a click is sent with 2.
    ++_shows;
    Send("ad_banner_show_cp",
         MakeProperties({{"num", _shows}, {"creative_id", p.CreativeId}, {"source", p.SourceType}}), nullptr);
}

// Does not raise the count, so the error carries the number of the latest reported show, or 0 if
// there has been none.
void AbstractCrossPromoBannerAdsAnalyticsWithCounters::SendAdPlayError(const CrossPromoAdActionParams& p) {
    Send("ad_banner_show_error_cp",
         MakeProperties(
             {{"num", _shows}, {"creative_id", p.CreativeId}, {"source", p.SourceType}, {"error", p.ErrorMessage}}),
         nullptr);
}

void AbstractCrossPromoBannerAdsAnalyticsWithCounters::SendAdClosed(const CrossPromoAdActionParams& p) {
    Send("ad_banner_hide_cp",
         MakeProperties({{"num", _shows}, {"creative_id", p.CreativeId}, {"source", p.SourceType}}), nullptr);
}

void AbstractCrossPromoBannerAdsAnalyticsWithCounters::SendAdClicked(const CrossPromoAdActionParams& p) {
    // Uses the event name of the mediation banner's click; the mediation value tells the sources
    // apart. It has number and placement, but no creative or source.
    Send("ad_banner_click", MakeProperties({{"med", p.MediationName}, {"num", _shows}, {"placement", p.Placement}}),
         nullptr);
}

void AbstractCrossPromoBannerAdsAnalyticsWithCounters::SendAdVisibilityChanged(const CrossPromoAdActionParams& p) {
    // Same event name and default keys as SendVisibility, so both kinds of banner report
    // visibility alike. The state comes from p.Visible, not from the show and close calls.
    Send("ad_banner_visible", MakeProperties({{"visible", p.Visible ? "on" : "off"}, {"placement", p.Placement}}),
         nullptr);
}

}  // namespace sdk
