/*
 * Supplies the Firebase provider's tunable values as two settings assets with defaults in code.
 * The first feeds the milestone logic of the game, interstitial and rewarded events, and
 * FirebaseInstaller reads its game event settings when it builds the level family. The second
 * holds a revenue filter switch per platform and the list of networks it concerns. Both take their
 * stored values through Read.
 */
#pragma once
// The Firebase provider's settings assets (folder "Firebase"): the milestone rhythm of its level,
// interstitial and rewarded events, and the ad networks left out of "ad_impression".

#include "sdk/analytics/AnalyticsEventsOverrideSettings.h"
#include "sdk/providers/firebase/FirebaseConstants.h"

#include "sdk/core/settings/SingletonAsset.h"

#include <string>
#include <vector>

namespace sdk {

// The three defaults share the first value 5 and differ only in the limit from FirebaseConstants:
// 20 for game events, 15 for interstitials and 10 for rewarded videos.
class FirebaseAnalyticsOverridesSettings final : public AnalyticsConstantsSettings<FirebaseAnalyticsOverridesSettings> {
public:
    static constexpr std::string_view AssetName = "FirebaseAnalyticsOverridesSettings";
    static constexpr std::string_view SettingsFolderName = "Firebase";

    EventsSequenceLogicSettings DefaultGameEventsSettings() const override {
        return {5, FirebaseConstants::MaxNotifyLevel};
    }
    EventsSequenceLogicSettings DefaultInterstitialEventsSettings() const override {
        return {5, FirebaseConstants::MaxInterstitialsCount};
    }
    EventsSequenceLogicSettings DefaultRewardedEventsSettings() const override {
        return {5, FirebaseConstants::MaxRewardedVideosCount};
    }
    bool HasGameEvents() const override { return true; }
    bool HasInterEvents() const override { return true; }
    bool HasRewardedEvents() const override { return true; }

    void Read(SettingsReader& reader) { ReadMilestones(reader); }
};

class FirebaseRevenueFilterSettings final : public SettingsScriptable<FirebaseRevenueFilterSettings> {
public:
    static constexpr std::string_view AssetName = "FirebaseRevenueFilterSettings";
    static constexpr std::string_view SettingsFolderName = "Firebase";

    // Builds a new list on each call, so a caller may change its copy without touching the
    // settings.
    static std::vector<std::string> DefaultNetworksToFilter() { return {"AdMob", "Google Ad Manager"}; }

    bool RevenueFilterEnabledAndroid() const { return _revenueFilterEnabledAndroid; }
    void SetRevenueFilterEnabledAndroid(bool enabled) { _revenueFilterEnabledAndroid = enabled; }
    bool RevenueFilterEnabledIos() const { return _revenueFilterEnabledIos; }
    void SetRevenueFilterEnabledIos(bool enabled) { _revenueFilterEnabledIos = enabled; }
    bool RevenueFilterEnabled() const { return _revenueFilterEnabledAndroid; }
    const std::vector<std::string>& NetworksToFilter() const { return _networksToFilter; }

    void Read(SettingsReader& reader) {
        // The strings are the field names handed to the reader, so renaming a member must not
        // change them or stored values would no longer match.
        reader.Field("_revenueFilterEnabledAndroid", _revenueFilterEnabledAndroid);
        reader.Field("_revenueFilterEnabledIos", _revenueFilterEnabledIos);
        reader.Field("_networksToFilter", _networksToFilter);
    }

private:
    // Both switches start off although the network list starts filled, so the defaults name
    // networks without enabling the filter.
    bool _revenueFilterEnabledAndroid = false;
    bool _revenueFilterEnabledIos = false;
    std::vector<std::string> _networksToFilter = DefaultNetworksToFilter();
};

}  // namespace sdk

QUORLANE_TYPE(sdk::FirebaseAnalyticsOverridesSettings);
QUORLANE_TYPE(sdk::FirebaseRevenueFilterSettings);
