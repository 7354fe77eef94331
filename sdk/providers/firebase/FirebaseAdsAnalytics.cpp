/*
 * Translates mediation ad actions and level completions into Firebase events. A fully watched ad
 * becomes an event with the lifetime count in its name, provided the count is one to be notified.
 * An impression goes out under the custom name, and a second time under the ad impression name
 * unless its network is on the ignore list. The constructor adds the networks of the revenue
 * filter settings to that list, and Send passes events on to the analytics service.
 */
#include "sdk/providers/firebase/FirebaseAdsAnalytics.h"

#include "sdk/analytics/AnalyticsSettings.h"

#include "sdk/core/Quorlane.h"

#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace sdk {
namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which plain
// char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

FirebaseMediationAdsAnalytics::FirebaseMediationAdsAnalytics(std::shared_ptr<IMediationAnalyticsService> mediation,
                                                             std::shared_ptr<IAnalytics> analytics)
    : AbstractMediationAdsAnalytics(std::move(analytics), &FirebaseAnalyticsOverridesSettings::Instance(),
                                    std::move(mediation)) {
    // The filter is optional: with no settings instance, or with the filter switched off, no
    // network is added to the ignore list.
    if (!FirebaseRevenueFilterSettings::DoesInstanceExist()) return;
    const auto& filter = FirebaseRevenueFilterSettings::Instance();
    if (!filter.RevenueFilterEnabledAndroid()) return;
    // Duplicates are dropped by exact spelling, so two spellings that differ in case are both
    // kept. That does not change the result, since the matching ignores case.
    for (const auto& network : filter.NetworksToFilter())
        if (std::find(_networksToIgnore.begin(), _networksToIgnore.end(), network) == _networksToIgnore.end())
            _networksToIgnore.push_back(network);
}

void FirebaseMediationAdsAnalytics::Send(const std::string& name, EventProperties properties) {
    // Without a service the event is dropped silently. The properties may be null, as they are for
    // the watched events.
    if (Service()) Service()->SendEvent(name, std::move(properties), nullptr, false);
}

void FirebaseMediationAdsAnalytics::SendAdFullyWatched(const MediationAdActionParams& p) {
    const int count = p.ShowInLifetimeCount;
    switch (p.AdType) {
        case AdType::RewardedVideo:
            // The count becomes part of the event name, so each notified count is an event of its
            // own: a count of 5 ends the name in "5".
            if (!IsShouldNotify(count, AdType::RewardedVideo)) return;
            // The existence test must come first, so that Instance() is asked only when there are
            // settings. Missing settings act like a switch that is off: the event is skipped and
            // logged.
            if (AnalyticsSettings::DoesInstanceExist() &&
                AnalyticsSettings::Instance()._sendRewardEventsToFirebaseAndAppsflyer.CurrentPlatformValue()) {
                Send(FirebaseConstants::RewardedWatchedEventName + std::to_string(count), nullptr);
            } else {
                Quorlane::Logger().LogInfo("FirebaseMediationAdsAnalytics: Skipped sending rewarded event");
            }
            return;
        case AdType::Interstitial:
            // Interstitials depend on the count alone; the reward switch does not apply to them.
            if (IsShouldNotify(count, AdType::Interstitial))
                Send(FirebaseConstants::InterstitialWatchedEventName + std::to_string(count), nullptr);
            return;
        default:
            Quorlane::Logger().LogWarning(fmt::format("{0}: Not supported AdType ({1})",
                                                      "FirebaseMediationAdsAnalytics", engine::EnumName(p.AdType)));
            return;
    }
}

bool FirebaseMediationAdsAnalytics::IsIgnoredNetwork(const std::string& network) const {
    // An impression without a network name is never ignored, so it is sent under both names.
    if (network.empty()) return false;
    const std::string lowered = Lower(network);
    // An entry matches anywhere in the name and in any case: "Net" ignores "MyNetwork", because
    // "mynetwork" contains "net". Short entries can therefore catch more networks than intended.
    return std::any_of(_networksToIgnore.begin(), _networksToIgnore.end(),
                       [&](const std::string& ignored) { return lowered.find(Lower(ignored)) != std::string::npos; });
}

void FirebaseMediationAdsAnalytics::SendAdImpressionReceived(const MediationAdActionParams& p) {
    auto properties = MakeProperties({{FirebaseConstants::AdPlatformParameter, p.MediationName},
                                      {FirebaseConstants::AdSourceParameter, p.AdNetworkName},
                                      {FirebaseConstants::AdUnitNameParameter, p.AdTypeName},
                                      {FirebaseConstants::AdFormatParameter, p.AdFormatName},
                                      {FirebaseConstants::PlacementParameter, p.Placement},
                                      {FirebaseConstants::CurrencyParameter, "USD"},
                                      {FirebaseConstants::ValueParameter, p.Revenue}});
    // The copy has to be made before the first Send, which takes the original properties over.
    auto copy = MakeProperties(*properties);
    Send(FirebaseConstants::CustomAdImpressionEventName, std::move(properties));
    // The filter holds back only this second event; the custom one above is sent for ignored
    // networks as well.
    if (!IsIgnoredNetwork(p.AdNetworkName)) Send(FirebaseConstants::AdImpressionEventName, std::move(copy));
}

FirebaseGameEventsAnalytics::FirebaseGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                                         std::shared_ptr<IAnalytics> service,
                                                         FirebaseGameEventsConstants constants,
                                                         EventsSequenceLogicSettings settings)
    : CoreProgressionAnalytics(std::move(featureService), std::move(service), "FirebaseGameEventsAnalytics",
                               std::move(settings), std::move(constants)) {}

std::string FirebaseGameEventsAnalytics::GetLevelCompleteEventName(const LevelAnalyticsParams& params, bool) const {
    // The level number goes into the name itself, so level 12 ends it in "12". The unnamed flag
    // has no influence on the name.
    return Constants().LevelCompleteEventName + std::to_string(params.LevelNumber);
}

}  // namespace sdk
