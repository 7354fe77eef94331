#pragma once
// The publisher's analytics settings (asset "VantricAnalyticsSettings" in "VantricAnalytics"):
// the library's API key and collection server per platform. The key is a secret of the app,
// configured per build; it ships empty.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <string>
#include <string_view>

namespace sdk {

class VantricAnalyticsSettings final : public SettingsScriptable<VantricAnalyticsSettings> {
public:
    static constexpr std::string_view AssetName = "VantricAnalyticsSettings";
    static constexpr std::string_view SettingsFolderName = "VantricAnalytics";
    static constexpr std::string_view DefaultServerName = "EU1";

    const std::string& IosApiKey() const { return _apiKey.Ios(); }
    const std::string& AndroidApiKey() const { return _apiKey.Android(); }
    const std::string& IosServerName() const { return _serverName.Ios(); }
    const std::string& AndroidServerName() const { return _serverName.Android(); }
    const PlatformSpecificStringSetting& APIKey() const { return _apiKey; }
    const PlatformSpecificStringSetting& ServerName() const { return _serverName; }
    // The device's values (Android).
    const std::string& PlatformApiKey() const { return _apiKey.CurrentPlatformValue(); }
    const std::string& PlatformServerName() const { return _serverName.CurrentPlatformValue(); }

    void Read(SettingsReader& reader) {
        reader.Field("_apiKey", _apiKey);
        reader.Field("_serverName", _serverName);
    }

private:
    PlatformSpecificStringSetting _apiKey;
    PlatformSpecificStringSetting _serverName{std::string(DefaultServerName), std::string(DefaultServerName),
                                              std::string(DefaultServerName)};
};

}  // namespace sdk

QUORLANE_TYPE(sdk::VantricAnalyticsSettings);
