#pragma once
// The attribution provider's family objects: level completions and fully watched ads become its
// milestone events, every ad impression's revenue goes to its SDK. Which milestones count is the
// settings asset's, with the defaults below.

#include "sdk/providers/appsflyer/AppsFlyerAnalyticsService.h"

#include "sdk/analytics/AnalyticsEventsOverrideSettings.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/MediationAnalytics.h"

#include "sdk/core/locator/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

class AppsFlyerAnalyticsOverridesSettings final
    : public AnalyticsConstantsSettings<AppsFlyerAnalyticsOverridesSettings> {
public:
    static constexpr std::string_view AssetName = "AppsFlyerAnalyticsOverridesSettings";
    static constexpr std::string_view SettingsFolderName = "AppsFlyer";

    PlatformSpecificSetting<EventsSequenceLogicSettings> NewGameEventSettings;
    PlatformSpecificSetting<EventsSequenceLogicSettings> NewRewardedEventSettings;

    EventsSequenceLogicSettings DefaultGameEventsSettings() const override;
    EventsSequenceLogicSettings DefaultInterstitialEventsSettings() const override;
    EventsSequenceLogicSettings DefaultRewardedEventsSettings() const override;
    static EventsSequenceLogicSettings DefaultNewGameEventsSettings();
    static EventsSequenceLogicSettings DefaultNewRewardedEventsSettings();
    bool HasGameEvents() const override { return true; }
    bool HasInterEvents() const override { return true; }
    bool HasRewardedEvents() const override { return true; }

    EventsSequenceLogicSettings CurrentNewGameEventSettings() const;
    EventsSequenceLogicSettings CurrentNewRewardedEventSettings() const;

    // The new rewarded rule keeps its values.
    void ValidateData() override;
    void Read(SettingsReader& reader);
};

// The milestone test of the provider's adapters; an unknown logic type is logged and never passes.
bool IsAppsFlyerMilestone(const EventsSequenceLogicSettings& rule, int count);

GameEventsConstants AppsFlyerGameEventConstants();

// "af_level_achieved" followed by the level, at the game rule's milestones, once per level.
class AppsFlyerGameEventsAnalytics final : public CoreProgressionAnalytics {
public:
    AppsFlyerGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                 std::shared_ptr<IAnalytics> service, EventsSequenceLogicSettings rule);

protected:
    GameEventsMask SupportedEvents() const override { return GameEventsMask::LevelComplete; }
    std::string GetLevelCompleteEventName(const LevelAnalyticsParams& params, bool completed) const override;
};

// "af_level_achieved" with "af_level" at every level of the new game rule.
class AppsFlyerNewGameEventsAnalytics final : public CoreProgressionAnalytics {
public:
    AppsFlyerNewGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                    std::shared_ptr<IAnalytics> service, EventsSequenceLogicSettings rule);

protected:
    bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
    GameEventsMask SupportedEvents() const override { return GameEventsMask::LevelComplete; }
    void FillLevelCompletedEventData(JsonObject& properties, const LevelAnalyticsParams& params, bool completed,
                                     const EventData* data) override;
};

// Ad families: both report only what they are asked for and ignore the rest of an ad's life.
class AppsFlyerAdsAnalyticsBase : public IgnoringMediationAdsAnalytics {
protected:
    explicit AppsFlyerAdsAnalyticsBase(const AppsFlyerAnalyticsOverridesSettings* overrides) : _overrides(overrides) {}
    const AppsFlyerAnalyticsOverridesSettings& Overrides() const;
    static bool IsRewardFlagOn();
    static void LogSkippedReward();
    static void LogUnsupportedAdType(AdType type);

private:
    const AppsFlyerAnalyticsOverridesSettings* _overrides;
};

// "af_ad_interstitial<N>" and "af_ad_reward<N>" at the milestones; every impression's revenue.
class AppsFlyerMediationAdsAnalytics final : public AppsFlyerAdsAnalyticsBase {
public:
    // No overrides: the settings asset's, read at each use.
    explicit AppsFlyerMediationAdsAnalytics(std::shared_ptr<IAnalytics> service,
                                            const AppsFlyerAnalyticsOverridesSettings* overrides = nullptr);

    void SendAdFullyWatched(const MediationAdActionParams& p) override;
    void SendAdImpressionReceived(const MediationAdActionParams& p) override;

    // "AppLovin" is AppLovin MAX; any other name the custom network ("Editor" without an error).
    static MediationNetwork MapMediation(const std::string& mediationName);

private:
    bool IsShouldNotify(int count, AdType type) const;
    void Send(const std::string& name, EventProperties properties);

    std::shared_ptr<IAnalytics> _service;
};

// "af_ad_reward" with "af_rewarded_count" at the new rewarded rule's counts.
class AppsFlyerNewRewardedAdsAnalytics final : public AppsFlyerAdsAnalyticsBase {
public:
    explicit AppsFlyerNewRewardedAdsAnalytics(std::shared_ptr<IAnalytics> service,
                                              const AppsFlyerAnalyticsOverridesSettings* overrides = nullptr);

    void SendAdFullyWatched(const MediationAdActionParams& p) override;

private:
    std::shared_ptr<IAnalytics> _service;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppsFlyerAnalyticsOverridesSettings);
QUORLANE_TYPE(sdk::AppsFlyerGameEventsAnalytics);
QUORLANE_TYPE(sdk::AppsFlyerNewGameEventsAnalytics);

namespace sdk {

class IAppsFlyerListener;

// Cross-promotion impressions, recorded by the attribution SDK.
class AppsFlyerCrossPromoAdsAnalytics final : public AbstractCrossPromoAdsAnalytics {
public:
    explicit AppsFlyerCrossPromoAdsAnalytics(std::shared_ptr<IAnalytics> service);
    // The value pointers point into this one's own dictionary.
    AppsFlyerCrossPromoAdsAnalytics(const AppsFlyerCrossPromoAdsAnalytics&) = delete;
    AppsFlyerCrossPromoAdsAnalytics& operator=(const AppsFlyerCrossPromoAdsAnalytics&) = delete;
    void SendAdImpressionReceived(const CrossPromoAdActionParams& p) override;

private:
    // The SDK's dictionary, made once: each impression refills its values in place.
    std::map<std::string, std::string> _parameters;
    std::string* _adSet = nullptr;
    std::string* _ad = nullptr;
    std::string* _adId = nullptr;
    std::string* _siteId = nullptr;
};

// A click on a promoted app: attributed and sent to the store by the SDK; offline, the
// attribution provider's click-through address also opens in the browser.
class AppsFlyerCrossPromoClickProcessor final : public ICrossPromoClickProcessor {
public:
    using UrlOpener = std::function<void(const std::string& url)>;

    // No opener: the system browser.
    explicit AppsFlyerCrossPromoClickProcessor(UrlOpener opener = {});
    ~AppsFlyerCrossPromoClickProcessor() override;

    void OnClick(const CrossPromoAdActionParams& ad) override;
    const std::optional<CrossPromoAdActionParams>& LastClickedAd() const { return _lastClicked; }

    // base + app id (encoded) + "?" + the parameters URL-encoded in their order.
    static std::string ClickThroughUrl(const std::string& base, const std::string& appId,
                                       const std::vector<std::pair<std::string, std::string>>& parameters);

private:
    UrlOpener _opener;
    std::optional<CrossPromoAdActionParams> _lastClicked;
    std::shared_ptr<IAppsFlyerListener> _listener;
    std::uint64_t _linkSubscription = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppsFlyerCrossPromoClickProcessor, sdk::ICrossPromoClickProcessor);
