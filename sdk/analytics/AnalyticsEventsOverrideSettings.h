/*
 * Holds milestone settings in two independent forms, neither of which consults the other. The
 * shared asset pairs a flag set with a list of per-module records, both filled by Read, and
 * callers ask for the flag and the record separately. The template base instead keeps one setting
 * per event kind and picks the current platform's value or the provider's default at each call. A
 * concrete provider asset supplies the defaults and calls ReadMilestones to load its fields.
 */
#pragma once
// Milestone numbers per provider: the shared override asset ("AnalyticsEventsOverrideSettings",
// folder "Analytics") and the base of each provider's own milestone asset.

#include "sdk/analytics/EventsSequenceLogicSettings.h"
#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <optional>
#include <set>
#include <vector>

namespace sdk {

// Each module other than None has its own bit, so values can be joined in one int. A new module
// needs the next free power of two, here 64.
enum class AnalyticsOverridableModule {
    None = 0,
    AppMetrica = 1,
    AppsFlyer = 2,
    Firebase = 4,
    VantricAnalytics = 8,
    GameAnalytics = 16,
    Facebook = 32
};

}  // namespace sdk

// A specialization of an engine template cannot be declared inside sdk, so that namespace is
// closed above and reopened below. It must also come before the first use that would instantiate
// it.
template <>
struct engine::EnumNames<sdk::AnalyticsOverridableModule> {
    using E = sdk::AnalyticsOverridableModule;
    static constexpr engine::EnumEntry<E> Entries[] = {{E::None, "None"},
                                                       {E::AppMetrica, "AppMetrica"},
                                                       {E::AppsFlyer, "AppsFlyer"},
                                                       {E::Firebase, "Firebase"},
                                                       {E::VantricAnalytics, "VantricAnalytics"},
                                                       {E::GameAnalytics, "GameAnalytics"},
                                                       {E::Facebook, "Facebook"}};
};

namespace sdk {

// One module's milestone counts for games, rewarded and interstitial ads. A new record starts with
// the default lists below, whichever module it is for.
struct AnalyticsEventsOverrideData {
    AnalyticsEventsOverrideData() = default;
    explicit AnalyticsEventsOverrideData(AnalyticsOverridableModule module) : AnalyticsModule(module) {}

    AnalyticsOverridableModule AnalyticsModule = AnalyticsOverridableModule::None;
    std::vector<int> GameEventsOverride{5, 10, 15, 20};
    std::vector<int> RewardedEventsOverride{5, 10};
    std::vector<int> InterstitialEventsOverride{5, 10, 15};

    // The set sorts the list and drops repeats, so {10, 5, 10} becomes {5, 10}. It is built anew
    // at each call, so keep the result when testing many numbers.
    std::set<int> GameEventsSet() const { return {GameEventsOverride.begin(), GameEventsOverride.end()}; }
    std::set<int> RewardedEventsSet() const { return {RewardedEventsOverride.begin(), RewardedEventsOverride.end()}; }
    std::set<int> InterstitialEventsSet() const {
        return {InterstitialEventsOverride.begin(), InterstitialEventsOverride.end()};
    }

    void Read(SettingsReader& reader) {
        // The quoted names are the keys given to the reader. Keep them when a member is renamed,
        // or existing assets no longer match.
        reader.Field("AnalyticsModule", AnalyticsModule);
        reader.Field("GameEventsOverride", GameEventsOverride);
        reader.Field("RewardedEventsOverride", RewardedEventsOverride);
        reader.Field("InterstitialEventsOverride", InterstitialEventsOverride);
    }
};

class AnalyticsEventsOverrideSettings final : public SettingsScriptable<AnalyticsEventsOverrideSettings> {
public:
    static constexpr std::string_view AssetName = "AnalyticsEventsOverrideSettings";
    static constexpr std::string_view SettingsFolderName = "Analytics";

    // A set of AnalyticsOverridableModule flags.
    int ModulesToOverride = 0;
    // Order matters when a module appears twice, since the lookup stops at the first match.
    // GetOverrideSettings returns a pointer into this vector, so adding or removing records can
    // leave that pointer dangling.
    std::vector<AnalyticsEventsOverrideData> Overrides;

    // The first record of the module, or none.
    const AnalyticsEventsOverrideData* GetOverrideSettings(AnalyticsOverridableModule module) const;
    bool IsModuleOverridden(AnalyticsOverridableModule module) const;

    void Read(SettingsReader& reader) {
        reader.Field("ModulesToOverride", ModulesToOverride);
        reader.Field("Overrides", Overrides);
    }
};

// Base of a provider's milestone asset T: game, interstitial and rewarded milestone rules per
// platform, each the platform's value when customized, else the provider's default.
template <typename T>
class AnalyticsConstantsSettings : public SettingsScriptable<T> {
public:
    PlatformSpecificSetting<EventsSequenceLogicSettings> GameEventSettings;
    PlatformSpecificSetting<EventsSequenceLogicSettings> InterstitialEventSettings;
    PlatformSpecificSetting<EventsSequenceLogicSettings> RewardedEventSettings;

    EventsSequenceLogicSettings CurrentGameEventSettings() const {
        return Current(GameEventSettings, DefaultGameEventsSettings());
    }
    EventsSequenceLogicSettings CurrentInterstitialEventSettings() const {
        return Current(InterstitialEventSettings, DefaultInterstitialEventsSettings());
    }
    EventsSequenceLogicSettings CurrentRewardedEventSettings() const {
        return Current(RewardedEventSettings, DefaultRewardedEventsSettings());
    }

    // The provider's fallback values. They are asked for at each Current call, even when the
    // platform value is customized and the default goes unused.
    virtual EventsSequenceLogicSettings DefaultGameEventsSettings() const = 0;
    virtual EventsSequenceLogicSettings DefaultInterstitialEventsSettings() const = 0;
    virtual EventsSequenceLogicSettings DefaultRewardedEventsSettings() const = 0;
    // These answers do not affect the getters above, which return settings even for an event kind
    // the provider lacks. A caller has to ask here first.
    virtual bool HasGameEvents() const = 0;
    virtual bool HasInterEvents() const = 0;
    virtual bool HasRewardedEvents() const = 0;

    void ValidateData() override {
        Reset(GameEventSettings, DefaultGameEventsSettings());
        Reset(InterstitialEventSettings, DefaultInterstitialEventsSettings());
        Reset(RewardedEventSettings, DefaultRewardedEventsSettings());
    }

    // Nothing in this class calls this, so a derived asset must do so while loading to fill the
    // three settings.
    void ReadMilestones(SettingsReader& reader) {
        reader.Field("GameEventSettings", GameEventSettings);
        reader.Field("InterstitialEventSettings", InterstitialEventSettings);
        reader.Field("RewardedEventSettings", RewardedEventSettings);
    }

private:
    static EventsSequenceLogicSettings Current(const PlatformSpecificSetting<EventsSequenceLogicSettings>& s,
                                               EventsSequenceLogicSettings fallback) {
        const auto& value = s.CurrentPlatformValue();
        // The choice is all or nothing: a customized value is taken whole, and its fields are not
        // mixed with the default's.
        return value.IsCustomized ? value : fallback;
    }
    // Both platforms are given the same default, so a provider's defaults do not differ between
    // iOS and Android here.
    static void Reset(PlatformSpecificSetting<EventsSequenceLogicSettings>& s, const EventsSequenceLogicSettings& d) {
        s.SetIos(d);
        s.SetAndroid(d);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AnalyticsEventsOverrideSettings);
