#pragma once
// The designers' built-in remote values (asset "RemoteConfigDefaults", folder "RemoteConfig"):
// the game's pairs and the SDK modules' settings pairs, each key once across both lists.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"
#include "sdk/remoteconfig/ConfigValue.h"

#include <map>
#include <string>
#include <vector>

namespace sdk {
enum class RemoteConfigServiceType { Firebase = 0, GameAnalytics = 1 };
}  // namespace sdk

template <>
struct engine::EnumNames<sdk::RemoteConfigServiceType> {
    static constexpr engine::EnumEntry<sdk::RemoteConfigServiceType> Entries[] = {
        {sdk::RemoteConfigServiceType::Firebase, "Firebase"},
        {sdk::RemoteConfigServiceType::GameAnalytics, "GameAnalytics"}};
};

namespace sdk {

struct KeyValue {
    std::string Key;
    std::string Value;
    void Read(SettingsReader& reader) {
        reader.Field("Key", Key);
        reader.Field("Value", Value);
    }
};

class IRemoteConfigDefaults {
public:
    virtual ~IRemoteConfigDefaults() = default;
    // A new map at each call: pairs, then settings pairs.
    virtual std::map<std::string, ConfigValue> GetDefaults() const = 0;
};

class RemoteConfigDefaults final : public SettingsScriptable<RemoteConfigDefaults>, public IRemoteConfigDefaults {
public:
    static constexpr std::string_view AssetName = "RemoteConfigDefaults";
    static constexpr std::string_view SettingsFolderName = "RemoteConfig";

    std::vector<KeyValue> pairs;
    std::vector<KeyValue> settingsPairs;

    const std::vector<KeyValue>& PairsRaw() const { return pairs; }
    std::map<std::string, ConfigValue> GetDefaults() const override;

    // A key given twice makes the whole asset invalid, naming the key.
    void Read(SettingsReader& reader);
};

class RemoteConfigSettings final : public SettingsScriptable<RemoteConfigSettings> {
public:
    static constexpr std::string_view AssetName = "RemoteConfigSettings";
    static constexpr std::string_view SettingsFolderName = "RemoteConfig";

    RemoteConfigServiceType PreferredRemoteConfigService = RemoteConfigServiceType::Firebase;

    void Read(SettingsReader& reader) { reader.Field("PreferredRemoteConfigService", PreferredRemoteConfigService); }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRemoteConfigDefaults);
QUORLANE_TYPE(sdk::RemoteConfigDefaults, sdk::IRemoteConfigDefaults);
QUORLANE_TYPE(sdk::RemoteConfigSettings);
