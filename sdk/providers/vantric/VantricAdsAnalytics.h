#pragma once
// The publisher's provider's ad families: which steps of an ad's life it sends (it skips shows,
// closes and clicks, which the library measures itself), the destroy events of interstitials and
// rewarded ads, the replacement reason on interstitial events, and the rewarded-by-interstitial
// replacement event.

#include "sdk/analytics/MediationAnalytics.h"

#include <memory>

namespace sdk {

class VantricMediationBannerAdsAnalytics final : public AbstractMediationBannerAdsAnalyticsWithCounters {
public:
    using AbstractMediationBannerAdsAnalyticsWithCounters::AbstractMediationBannerAdsAnalyticsWithCounters;
    void SendAdLoaded(const MediationAdActionParams&) override {}
    void SendAdShow(const MediationAdActionParams&) override {}
    void SendAdClosed(const MediationAdActionParams&) override {}
    void SendAdClicked(const MediationAdActionParams&) override {}
};

class VantricMediationInterstitialAdsAnalytics final : public AbstractMediationInterstitialAdsAnalyticsWithCounters {
public:
    using AbstractMediationInterstitialAdsAnalyticsWithCounters::AbstractMediationInterstitialAdsAnalyticsWithCounters;
    void SendAdShow(const MediationAdActionParams&) override {}
    void SendAdClosed(const MediationAdActionParams&) override {}
    void SendAdClicked(const MediationAdActionParams&) override {}
    void SendAdTryDestroy(const MediationAdActionParams& p) override;
    void SendAdDestroy(const MediationAdActionParams& p) override;
    void SendAdDestroyFailed(const MediationAdActionParams& p) override;

protected:
    // Every interstitial event of this provider carries the replacement reason when the ad
    // stands in for another.
    EventProperties Build(const MediationAdActionParams& p, bool impression, bool mediation,
                          bool adNetwork) const override;
};

class VantricMediationRewardedAdsAnalytics final : public AbstractMediationRewardedAdsAnalyticsWithCounters {
public:
    using AbstractMediationRewardedAdsAnalyticsWithCounters::AbstractMediationRewardedAdsAnalyticsWithCounters;
    void SendAdShow(const MediationAdActionParams&) override {}
    void SendAdClosed(const MediationAdActionParams&) override {}
    void SendAdClicked(const MediationAdActionParams&) override {}
    void SendAdFullyWatched(const MediationAdActionParams&) override {}
    void SendAdTryDestroy(const MediationAdActionParams& p) override;
    void SendAdDestroy(const MediationAdActionParams& p) override;
    void SendAdDestroyFailed(const MediationAdActionParams& p) override;
};

class VantricMediationInitializationAnalytics final : public AbstractMediationInitializationAnalytics {
public:
    using AbstractMediationInitializationAnalytics::AbstractMediationInitializationAnalytics;
    void SendMediationInit(const std::string&, const std::string&) override {}
};

class VantricCrossPromoBannerAdsAnalytics final : public AbstractCrossPromoBannerAdsAnalyticsWithCounters {
public:
    using AbstractCrossPromoBannerAdsAnalyticsWithCounters::AbstractCrossPromoBannerAdsAnalyticsWithCounters;
    void SendAdShow(const CrossPromoAdActionParams&) override {}
    void SendAdClosed(const CrossPromoAdActionParams&) override {}
    void SendAdClicked(const CrossPromoAdActionParams&) override {}
    void SendAdVisibilityChanged(const CrossPromoAdActionParams&) override {}
};

// Only a rewarded ad served by an interstitial is reported.
class VantricAdReplaceAnalytics final : public IAdReplaceAnalytics {
public:
    explicit VantricAdReplaceAnalytics(std::shared_ptr<IAnalytics> service) : _service(std::move(service)) {}
    void SendAdReplaced(const AdReplacementData& data) override;

private:
    std::shared_ptr<IAnalytics> _service;
};

}  // namespace sdk
