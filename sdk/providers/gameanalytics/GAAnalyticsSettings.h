#pragma once
// The GameAnalytics keys per platform and the analytics kinds of web builds. Nothing at run time
// reads them: the client takes its keys from its own configuration.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <string>

namespace sdk {

enum class WebGlAnalyticsTypesMask : int { None = 0, GameProgressAnalytics = 1, AdsAnalytics = 2 };

class GAAnalyticsSettings final : public SettingsScriptable<GAAnalyticsSettings> {
public:
    static constexpr std::string_view AssetName = "GAAnalyticsSettings";
    static constexpr std::string_view SettingsFolderName = "GameAnalytics";

    const std::string& IosGameKey() const { return _gameKey.Ios(); }
    const std::string& IosSecretKey() const { return _secretKey.Ios(); }
    const std::string& AndroidGameKey() const { return _gameKey.Android(); }
    const std::string& AndroidSecretKey() const { return _secretKey.Android(); }
    const std::string& WebGlGameKey() const { return _gameKey.Web(); }
    const std::string& WebGlSecretKey() const { return _secretKey.Web(); }
    const std::string& GameKey() const { return _gameKey.CurrentPlatformValue(); }
    const std::string& SecretKey() const { return _secretKey.CurrentPlatformValue(); }
    int WebGlAnalyticsTypes() const { return _webGlAnalyticsTypesMask; }
    // Every bit of the kind is enabled.
    bool IsEventEnabled(WebGlAnalyticsTypesMask kind) const {
        const int bits = static_cast<int>(kind);
        return (_webGlAnalyticsTypesMask & bits) == bits;
    }

    void Read(SettingsReader& reader) {
        reader.Field("_gameKey", _gameKey);
        reader.Field("_secretKey", _secretKey);
        reader.Field("_webGlAnalyticsTypesMask", _webGlAnalyticsTypesMask);
    }

private:
    PlatformSpecificSetting<std::string> _gameKey;
    PlatformSpecificSetting<std::string> _secretKey;
    int _webGlAnalyticsTypesMask = 3;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::GAAnalyticsSettings);
