/*
 * Adapts the game-event, ad and deep-link analytics to AppMetrica. The game-event and ad classes
 * add a buffer flush after sending, so those events don't wait for the client's own schedule; deep
 * links are filtered by their source and sent without an explicit flush.
 */
#include "sdk/providers/appmetrica/AppMetricaFamilies.h"

#include "sdk/providers/appmetrica/AppMetricaAnalyticsService.h"

#include <algorithm>
#include <cctype>

namespace sdk {

AppMetricaGameEventsAnalytics::AppMetricaGameEventsAnalytics(
    std::shared_ptr<IGameEventsAnalyticsService> featureService, std::shared_ptr<IAnalytics> service)
    : DeepGameEventsAnalytics(std::move(featureService), std::move(service), "AppMetricaGameEventsAnalytics",
                              std::nullopt, GameEventsConstants{}) {}

void AppMetricaGameEventsAnalytics::AfterSend(GameEventsMask type) {
    // Every type except LevelContinue triggers a flush.
    if (type != GameEventsMask::LevelContinue) AppMetricaUtility::ForceSendEvents();
}

template <typename Base>
void AppMetricaMediationAdsAnalytics<Base>::SendAdTryShow(const MediationAdActionParams& p) {
    // The base sends first; flushing before it would leave this event behind in the buffer.
    Base::SendAdTryShow(p);
    AppMetricaUtility::ForceSendEvents();
}

template <typename Base>
void AppMetricaMediationAdsAnalytics<Base>::SendAdImpressionReceived(const MediationAdActionParams& p) {
    Base::SendAdImpressionReceived(p);
    AppMetricaUtility::ForceSendEvents();
}

// The template's bodies live in this source file, so each base used elsewhere needs an
// instantiation here or linking fails.
template class AppMetricaMediationAdsAnalytics<AbstractMediationInterstitialAdsAnalyticsWithCounters>;
template class AppMetricaMediationAdsAnalytics<AbstractMediationRewardedAdsAnalyticsWithCounters>;

namespace {

// Sizes are compared first, so std::equal can't read past b. The unsigned char parameters keep
// tolower defined for bytes above 127.
bool EqualsIgnoreCase(const std::string& a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

void AppMetricaDeeplinkAnalytics::SendDeepLinkReceived(const std::string& sourceServiceName,
                                                       const JsonObject& deepLink) {
    // "AppsFlyer" passes, while other sources are dropped silently.
    if (!EqualsIgnoreCase(sourceServiceName, "appsflyer")) return;
    Send(std::string(AppMetricaConstants::DeepLinkReceived), MakeProperties(deepLink), nullptr);
}

}  // namespace sdk
