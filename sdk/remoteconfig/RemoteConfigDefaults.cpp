/*
 * Merges the two default lists into one map and, when the asset is read, reports keys that occur
 * twice.
 */
#include "sdk/remoteconfig/RemoteConfigDefaults.h"

#include <set>

namespace sdk {

std::map<std::string, ConfigValue> RemoteConfigDefaults::GetDefaults() const {
    std::map<std::string, ConfigValue> out;
    // emplace keeps an existing entry, so a key in both lists would take its value from pairs.
    for (const auto* list : {&pairs, &settingsPairs})
        for (const auto& kv : *list) out.emplace(kv.Key, ConfigValue(kv.Value));
    return out;
}

void RemoteConfigDefaults::Read(SettingsReader& reader) {
    reader.Field("pairs", pairs);
    reader.Field("settingsPairs", settingsPairs);
    std::set<std::string> seen;
    for (const auto* list : {&pairs, &settingsPairs})
        for (const auto& kv : *list)
            if (!seen.insert(kv.Key).second) reader.Fail(kv.Key, "is a key given twice");
}

}  // namespace sdk
