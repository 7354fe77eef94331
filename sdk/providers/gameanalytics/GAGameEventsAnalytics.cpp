/*
 * Translates level and mediation ad notifications into GameAnalytics' typed events. Level starts,
 * completions and failures meet in SendProgression, which calls SendGameEvent; ad reports build a
 * property set and leave through SendGa, which calls SendAdEvent. Both exits cast the attached
 * service to IGameAnalytics and send nothing when it is absent or of another kind. Ad reports with
 * no typed action go out as named events through SendNamed instead, and an impression sends
 * nothing at all. The template bodies live here, so the instantiations at the end must cover each
 * base and ad type in use.
 */
#include "sdk/providers/gameanalytics/GAGameEventsAnalytics.h"

#include "sdk/providers/gameanalytics/GAAnalyticsService.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

GAGameEventsAnalytics::GAGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                             std::shared_ptr<IAnalytics> service)
    : DeepGameEventsAnalytics(std::move(featureService), std::move(service), "GAGameEventsAnalytics") {}

// Fills the level fields itself and goes directly to SendProgression, with no event name: the
// Start status tells what happened.
void GAGameEventsAnalytics::NotifyLevelStart(const LevelAnalyticsParams& params, const EventData* data,
                                             const AnalyticsEventCustomParameters* custom) {
    auto properties = MakeProperties();
    FillLevelEventData(GameEventsMask::LevelStart, *properties, params, data);
    SendProgression(GAProgressionStatus::Start, params.LevelNumber, std::move(properties), custom);
}

// The event name is dropped because the status already tells completion from failure.
void GAGameEventsAnalytics::SendLevelCompletedEvent(const std::string&, EventProperties properties,
                                                    const AnalyticsEventCustomParameters* custom,
                                                    const LevelAnalyticsParams& params, bool completed) {
    SendProgression(completed ? GAProgressionStatus::Complete : GAProgressionStatus::Fail, params.LevelNumber,
                    std::move(properties), custom);
}

void GAGameEventsAnalytics::SendProgression(GAProgressionStatus status, int level, EventProperties properties,
                                            const AnalyticsEventCustomParameters* custom) {
    // The properties are dereferenced below, so a null set is replaced by an empty one first.
    if (!properties) properties = MakeProperties();
    // Custom parameters are resolved by the service's name, so without a service they are left
    // out. They are merged after the level fields are in place.
    if (custom && Service())
        if (auto resolved = custom->ResolveFor(Service()->ServiceName(), nullptr))
            MergeCustomParams(*properties, *resolved);
    // The progression is the level parameter's text followed directly by the number, so level 12
    // ends in "12" with no separator or padding.
    if (auto ga = std::dynamic_pointer_cast<IGameAnalytics>(Service()))
        ga->SendGameEvent(status, Constants().LevelParameter + std::to_string(level), std::move(properties));
}

// --- ad families -------------------------------------------------------------------------------

namespace {

// Puts "missing" in place of an empty text, so the property is present with a readable value. It
// serves the properties only: SendGa passes the placement argument as it came, even when empty.
std::string OrMissing(const std::string& text) {
    return text.empty() ? GAAnalyticsService::Missing : text;
}

}  // namespace

// The common starting set for the typed ad events; callers then add the fields of their own
// action. `mediation` is true for all of them except a banner's show. The base is a template
// parameter, so its members need `this->` to be found.
template <typename B, GAAdType Type>
EventProperties GAMediationAdsAnalytics<B, Type>::AdProperties(const MediationAdActionParams& p, bool mediation) const {
    return this->Build(p, false, mediation, true);
}

// The single exit for typed ad events. The ad type comes from the template argument, so a caller
// chooses only the action.
template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendGa(GAAdAction action, const MediationAdActionParams& p,
                                              const EventProperties& properties) {
    if (auto ga = std::dynamic_pointer_cast<IGameAnalytics>(this->Service()))
        ga->SendAdEvent(action, Type, p.MediationName, p.Placement, properties);
}

// Logs that the report has no typed form, then sends it as a named event with just the show count,
// placement and creative id. It starts from an empty set, not from AdProperties, and bypasses
// SendGa.
template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendUnsupported(const char* operation, const std::string& eventName,
                                                       const MediationAdActionParams& p) {
    Quorlane::Logger().LogInfo(std::string(Label()) + ": " + operation + " event is not supported by GameAnalytics.");
    auto props = MakeProperties();
    props->Set(this->NumberParameter(), p.ShowInSessionCount);
    props->Set(this->PlacementParameter(), OrMissing(p.Placement));
    props->Set(this->CreativeIdParameter(), OrMissing(p.CreativeId));
    this->SendNamed(eventName, std::move(props));
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdClicked(const MediationAdActionParams& p) {
    auto props = AdProperties(p, true);
    props->Set(this->NumberParameter(), p.ShowInSessionCount);
    props->Set(this->PlacementParameter(), OrMissing(p.Placement));
    props->Set(this->CreativeIdParameter(), OrMissing(p.CreativeId));
    SendGa(GAAdAction::Clicked, p, props);
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdShow(const MediationAdActionParams& p) {
    auto props = AdProperties(p, !IsBanner);
    // A banner's show is reported as becoming visible, the counterpart of the "off" that
    // SendAdClosed sends. It has no show count or creative id, and the ad format is added only
    // when known, not as "missing".
    if constexpr (IsBanner) {
        props->Set("visible", "on");
        props->Set(this->PlacementParameter(), OrMissing(p.Placement));
        if (!p.AdFormatName.empty()) props->Set(GAAnalyticsService::AdFormat, p.AdFormatName);
    } else {
        props->Set(this->NumberParameter(), p.ShowInSessionCount);
        props->Set(this->PlacementParameter(), OrMissing(p.Placement));
        props->Set(this->CreativeIdParameter(), OrMissing(p.CreativeId));
    }
    SendGa(GAAdAction::Show, p, props);
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdShowFailed(const MediationAdActionParams& p) {
    auto props = AdProperties(p, true);
    props->Set(this->NumberParameter(), p.ShowInSessionCount);
    props->Set(this->PlacementParameter(), OrMissing(p.Placement));
    props->Set(this->CreativeIdParameter(), OrMissing(p.CreativeId));
    // The error code is set as it is, zero included; only the message gets the "missing"
    // substitute.
    props->Set(this->ErrorCodeParameter(), p.ErrorCode);
    props->Set(this->ErrorMessageParameter(), OrMissing(p.ErrorMessage));
    SendGa(GAAdAction::FailedShow, p, props);
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdLoaded(const MediationAdActionParams& p) {
    auto props = AdProperties(p, true);
    props->Set(this->NumberParameter(), p.ShowInSessionCount);
    props->Set(this->RetryParameter(), p.RetryCount);
    // A loaded ad reports the network that filled it and the retry count, but adds no placement
    // here.
    props->Set(this->AdNetworkParameter(), OrMissing(p.AdNetworkName));
    props->Set(this->CreativeIdParameter(), OrMissing(p.CreativeId));
    SendGa(GAAdAction::Loaded, p, props);
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdRequested(const MediationAdActionParams& p) {
    auto props = AdProperties(p, true);
    // Banner requests carry neither a show count nor a retry count, although a banner's load
    // carries both.
    if constexpr (!IsBanner) {
        props->Set(this->NumberParameter(), p.ShowInSessionCount);
        props->Set(this->RetryParameter(), p.RetryCount);
    }
    SendGa(GAAdAction::Request, p, props);
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdFullyWatched(const MediationAdActionParams& p) {
    // Only rewarded ads have a reward to report. The others go to the base, and the explicit `B::`
    // matters: an unqualified call would dispatch back to this override and recurse.
    if constexpr (!IsRewarded) {
        B::SendAdFullyWatched(p);
    } else {
        auto props = AdProperties(p, true);
        props->Set(this->NumberParameter(), p.ShowInSessionCount);
        props->Set(this->PlacementParameter(), OrMissing(p.Placement));
        props->Set(this->CreativeIdParameter(), OrMissing(p.CreativeId));
        SendGa(GAAdAction::RewardReceived, p, props);
    }
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdClosed(const MediationAdActionParams& p) {
    // A hidden banner goes out as a named event with "visible" set to "off", while its show is a
    // typed ad event. Full-screen ads have no typed close and take the unsupported path under
    // their own event names.
    if constexpr (IsBanner) {
        auto props = MakeProperties();
        props->Set("visible", "off");
        props->Set(this->PlacementParameter(), OrMissing(p.Placement));
        if (!p.AdFormatName.empty()) props->Set(GAAnalyticsService::AdFormat, p.AdFormatName);
        this->SendNamed("ad_banner_visible", std::move(props));
    } else {
        SendUnsupported("AdClosed", IsRewarded ? "ad_reward_close" : "ad_inter_close", p);
    }
}

template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdTryShow(const MediationAdActionParams& p) {
    if constexpr (IsBanner)
        B::SendAdTryShow(p);
    else
        SendUnsupported("TryShow", IsRewarded ? "ad_reward_try_show" : "ad_inter_try_show", p);
}

// The base's handler is not called, so no impression is sent from here. Banners do not even get
// the log line, since Label has no name for them.
template <typename B, GAAdType Type>
void GAMediationAdsAnalytics<B, Type>::SendAdImpressionReceived(const MediationAdActionParams&) {
    if constexpr (!IsBanner)
        Quorlane::Logger().LogInfo(std::string(Label()) +
                                   ": AdImpressionReceived event is not supported by GameAnalytics.");
}

// These match the `extern template` lines of the header. A further pair of base and ad type needs
// a line in both places, or its users fail to link.
template class GAMediationAdsAnalytics<AbstractMediationBannerAdsAnalyticsWithCounters, GAAdType::Banner>;
template class GAMediationAdsAnalytics<AbstractMediationInterstitialAdsAnalyticsWithCounters, GAAdType::Interstitial>;
template class GAMediationAdsAnalytics<AbstractMediationRewardedAdsAnalyticsWithCounters, GAAdType::RewardedVideo>;

}  // namespace sdk
