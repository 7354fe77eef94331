/*
 * Builds and sends the ad events that are particular to this provider. A destroy event starts from
 * the family's Build, gains the shared destroy parameters and goes out through SendNamed under a
 * fixed name. The failed variants add the error on top. Replacement events bypass that path and go
 * directly to the analytics service.
 */
#include "sdk/providers/vantric/VantricAdsAnalytics.h"

#include "sdk/providers/vantric/VantricAnalyticsConstants.h"

namespace sdk {
namespace {

// The destroy events' parameters: the base set without impression data, with mediation and ad
// network, then the show number, the ad unit (when there is one), creative and revenue.
template <typename Family>
EventProperties DestroyProperties(const Family& family, const EventProperties& base, const MediationAdActionParams& p) {
    // The pointer is const but the object behind it is not: the values are written into the
    // caller's set, and the same set is returned. Parameter names come from the family, so one
    // template serves interstitials and rewarded ads.
    base->Set(family.NumberParameter(), p.ShowInSessionCount);
    if (!p.AdUnitId.empty()) base->Set(family.AdUnitIdParameter(), p.AdUnitId);
    base->Set(family.CreativeIdParameter(), p.CreativeId);
    base->Set(family.RevenueParameter(), p.Revenue);
    return base;
}

template <typename Family>
EventProperties DestroyFailedProperties(const Family& family, const EventProperties& base,
                                        const MediationAdActionParams& p) {
    // The returned pointer can be ignored because the call fills base itself; the error code and
    // message then join the same set.
    DestroyProperties(family, base, p);
    base->Set(family.ErrorCodeParameter(), p.ErrorCode);
    base->Set(family.ErrorMessageParameter(), p.ErrorMessage);
    return base;
}

}  // namespace

EventProperties VantricMediationInterstitialAdsAnalytics::Build(const MediationAdActionParams& p, bool impression,
                                                                bool mediation, bool adNetwork) const {
    auto properties = AbstractMediationInterstitialAdsAnalyticsWithCounters::Build(p, impression, mediation, adNetwork);
    // Without replacement data the parameter is left out altogether, not sent empty. The destroy
    // events below call this override too, so they carry the reason as well.
    if (p.AdReplacementData)
        properties->Set(
            std::string(VantricAnalyticsConstants::REPLACEMENT_REASON),
            VantricAnalyticsConstants::GetReplacementReasonStringValue(p.AdReplacementData->ReplacementType));
    return properties;
}

void VantricMediationInterstitialAdsAnalytics::SendAdTryDestroy(const MediationAdActionParams& p) {
    // The flags ask Build for no impression data but for mediation and ad network. The same three
    // are used by all six destroy methods.
    SendNamed("ad_inter_try_destroy", DestroyProperties(*this, Build(p, false, true, true), p));
}

void VantricMediationInterstitialAdsAnalytics::SendAdDestroy(const MediationAdActionParams& p) {
    SendNamed("ad_inter_destroy", DestroyProperties(*this, Build(p, false, true, true), p));
}

void VantricMediationInterstitialAdsAnalytics::SendAdDestroyFailed(const MediationAdActionParams& p) {
    SendNamed("ad_inter_destroy_error", DestroyFailedProperties(*this, Build(p, false, true, true), p));
}

// This family has no Build override, so its destroy events get no replacement reason from this
// class.
void VantricMediationRewardedAdsAnalytics::SendAdTryDestroy(const MediationAdActionParams& p) {
    SendNamed("ad_reward_try_destroy", DestroyProperties(*this, Build(p, false, true, true), p));
}

void VantricMediationRewardedAdsAnalytics::SendAdDestroy(const MediationAdActionParams& p) {
    SendNamed("ad_reward_destroy", DestroyProperties(*this, Build(p, false, true, true), p));
}

void VantricMediationRewardedAdsAnalytics::SendAdDestroyFailed(const MediationAdActionParams& p) {
    SendNamed("ad_reward_destroy_error", DestroyFailedProperties(*this, Build(p, false, true, true), p));
}

void VantricAdReplaceAnalytics::SendAdReplaced(const AdReplacementData& data) {
    // A missing service makes the report a silent no-op.
    if (!_service) return;
    // Both types have to match: an interstitial replaced by a rewarded ad, for example, is
    // dropped.
    if (data.OriginalAdType != AdType::RewardedVideo || data.ReplacementAdType != AdType::Interstitial) return;
    // May be null. The network is then sent as an empty string and the interstitial revenue as
    // 0.0, so both keys are present in every event.
    const MediationAdActionParams* shown = data.ReplacementAdParams.get();
    auto properties = MakeProperties();
    properties->Set("ad_network", shown ? shown->AdNetworkName : std::string());
    properties->Set("placement", data.Placement);
    properties->Set(std::string(VantricAnalyticsConstants::REPLACEMENT_REASON),
                    VantricAnalyticsConstants::GetReplacementReasonStringValue(data.ReplacementType));
    properties->Set(std::string(VantricAnalyticsConstants::INTERSTITIAL_REVENUE), shown ? shown->Revenue : 0.0);
    // Unlike the interstitial revenue, this key is omitted when the original ad's parameters are
    // missing, so an unknown revenue is not reported as zero.
    if (data.OriginalAdParams)
        properties->Set(std::string(VantricAnalyticsConstants::REWARDED_REVENUE), data.OriginalAdParams->Revenue);
    _service->SendEvent(std::string(VantricAnalyticsConstants::REWARDED_INTERSTITIAL_REPLACEMENT),
                        std::move(properties), nullptr, false);
}

}  // namespace sdk
