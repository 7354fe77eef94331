/*
 * Two independent assets, each with a Read method that maps its fields by name. AnalyticsSettings
 * exposes plain fields, while PerformanceAnalyticsSettings keeps its fields private because the
 * bucket list has an order to maintain.
 */
#pragma once
// The analytics module's settings assets (folder "Analytics").

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <vector>

namespace sdk {

class AnalyticsSettings final : public SettingsScriptable<AnalyticsSettings> {
public:
    static constexpr std::string_view AssetName = "AnalyticsSettings";
    static constexpr std::string_view SettingsFolderName = "Analytics";

    bool _useLegacyEventSystem = false;
    // Read by the Firebase and AppsFlyer providers.
    PlatformSpecificBoolSetting _sendRewardEventsToFirebaseAndAppsflyer;

    void Read(SettingsReader& reader) {
        // The string is the key in the stored asset: renaming the member is harmless, changing the
        // string breaks existing assets.
        reader.Field("_useLegacyEventSystem", _useLegacyEventSystem);
        reader.Field("_sendRewardEventsToFirebaseAndAppsflyer", _sendRewardEventsToFirebaseAndAppsflyer);
    }
};

class PerformanceAnalyticsSettings final : public SettingsScriptable<PerformanceAnalyticsSettings> {
public:
    static constexpr std::string_view AssetName = "PerformanceAnalyticsSettings";
    static constexpr std::string_view SettingsFolderName = "Analytics";

    // Distinct, ascending.
    const std::vector<int>& FPSBuckets() const { return _fpsBuckets; }
    // Accepts any order and repeats, and replaces the whole list.
    void SetFPSBuckets(std::vector<int> buckets);
    int RamCheckFrequency() const { return _ramCheckFrequency; }
    // Stored unchecked, so zero and negative values are kept as given.
    void SetRamCheckFrequency(int seconds) { _ramCheckFrequency = seconds; }
    int FpsDropThreshold() const { return _fpsDropThreshold; }
    void SetFpsDropThreshold(int fps) { _fpsDropThreshold = fps; }

    void Read(SettingsReader& reader);

private:
    // This default does not pass through SetFPSBuckets, so an edit here must keep it ascending and
    // free of repeats.
    std::vector<int> _fpsBuckets{20, 29, 40, 59, 90, 120};
    int _ramCheckFrequency = 1;
    int _fpsDropThreshold = 30;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AnalyticsSettings);
QUORLANE_TYPE(sdk::PerformanceAnalyticsSettings);
