#pragma once
// AppMetrica's family objects: what of each SDK event family reaches AppMetrica, and which
// events are flushed at once.

#include "sdk/analytics/DeepLinkAnalytics.h"
#include "sdk/analytics/EconomicsAnalytics.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"

#include <memory>
#include <string>

namespace sdk {

// Levels and stages, flushed once each: a continue through its force flag, the others after sending.
class AppMetricaGameEventsAnalytics final : public DeepGameEventsAnalytics {
public:
    static constexpr GameEventsMask Supported = static_cast<GameEventsMask>(2046);

    AppMetricaGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                  std::shared_ptr<IAnalytics> service);

protected:
    GameEventsMask SupportedEvents() const override { return Supported; }
    bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
    bool IsForceSend(GameEventsMask type) const override { return type == GameEventsMask::LevelContinue; }
    void AfterSend(GameEventsMask type) override;
};

// Clicks, successes and failures through the mask; the store and offer shows send nothing.
class AppMetricaInAppPurchasesAnalytics final : public AbstractInAppPurchasesAnalytics {
public:
    explicit AppMetricaInAppPurchasesAnalytics(std::shared_ptr<IAnalytics> service)
        : AbstractInAppPurchasesAnalytics(std::move(service), PurchasesAnalyticsConstants{}) {}

    void LogStoreShow(const std::string&, const AnalyticsEventCustomParameters*) override {}
    void LogOfferShow(const PurchaseAnalyticsParams&, const AnalyticsEventCustomParameters*) override {}
};

class AppMetricaEconomicsAnalytics final : public AbstractEconomicsAnalytics {
public:
    using AbstractEconomicsAnalytics::AbstractEconomicsAnalytics;
};

// Of an ad's life only the try-show and the impression, each flushed at once.
template <typename Base>
class AppMetricaMediationAdsAnalytics : public Base {
public:
    using Base::Base;

    void SendAdRequested(const MediationAdActionParams&) override {}
    void SendAdLoaded(const MediationAdActionParams&) override {}
    void SendAdLoadFailed(const MediationAdActionParams&) override {}
    void SendAdShow(const MediationAdActionParams&) override {}
    void SendAdShowFailed(const MediationAdActionParams&) override {}
    void SendAdFullyWatched(const MediationAdActionParams&) override {}
    void SendAdClosed(const MediationAdActionParams&) override {}
    void SendAdClicked(const MediationAdActionParams&) override {}
    void SendAdTryShow(const MediationAdActionParams& p) override;
    void SendAdImpressionReceived(const MediationAdActionParams& p) override;
};

class AppMetricaMediationInterstitialAdsAnalytics final
    : public AppMetricaMediationAdsAnalytics<AbstractMediationInterstitialAdsAnalyticsWithCounters> {
public:
    using AppMetricaMediationAdsAnalytics::AppMetricaMediationAdsAnalytics;
};

class AppMetricaMediationRewardedAdsAnalytics final
    : public AppMetricaMediationAdsAnalytics<AbstractMediationRewardedAdsAnalyticsWithCounters> {
public:
    using AppMetricaMediationAdsAnalytics::AppMetricaMediationAdsAnalytics;
};

// The attribution provider's deep links, as "appsflyer_deeplink_received".
class AppMetricaDeeplinkAnalytics final : public AbstractDeepLinkAnalytics {
public:
    using AbstractDeepLinkAnalytics::AbstractDeepLinkAnalytics;
    using AbstractDeepLinkAnalytics::SendDeepLinkReceived;
    void SendDeepLinkReceived(const std::string& sourceServiceName, const JsonObject& deepLink) override;
};

// Defined for completeness; the installer leaves them out.
class AppMetricaMediationInitializationAnalytics final : public AbstractMediationInitializationAnalytics {
public:
    using AbstractMediationInitializationAnalytics::AbstractMediationInitializationAnalytics;
};
class AppMetricaMediationBannerAdsAnalytics final : public AbstractMediationBannerAdsAnalyticsWithCounters {
public:
    using AbstractMediationBannerAdsAnalyticsWithCounters::AbstractMediationBannerAdsAnalyticsWithCounters;
};
class AppMetricaCrossPromoBannerAdsAnalytics final : public AbstractCrossPromoBannerAdsAnalyticsWithCounters {
public:
    using AbstractCrossPromoBannerAdsAnalyticsWithCounters::AbstractCrossPromoBannerAdsAnalyticsWithCounters;
};

}  // namespace sdk
