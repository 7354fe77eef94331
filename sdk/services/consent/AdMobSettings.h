#pragma once
// The consent manager's designer values (folder "AdMob").

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/PlatformSpecificSetting.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <string>

namespace sdk {

class AdMobSettings final : public SettingsScriptable<AdMobSettings> {
public:
    static constexpr std::string_view AssetName = "AdMobSettings";
    static constexpr std::string_view SettingsFolderName = "AdMob";

    PlatformSpecificSetting<std::string> ApplicationId;
    int InitialConsentFormShowAttempts = 3;
    float InitialConsentFormRetryDelay = 0.5f;
    float ConsentInfoUpdateTimeout = 10.0f;

    void Read(SettingsReader& reader) {
        reader.Field("ApplicationId", ApplicationId);
        reader.Field("InitialConsentFormShowAttempts", InitialConsentFormShowAttempts);
        reader.Field("InitialConsentFormRetryDelay", InitialConsentFormRetryDelay);
        reader.Field("ConsentInfoUpdateTimeout", ConsentInfoUpdateTimeout);
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AdMobSettings);
