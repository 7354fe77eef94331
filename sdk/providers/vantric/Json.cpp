/*
 * Passes values and objects straight to the SDK's JSON codec, converting flag maps to an object
 * first.
 */
#include "sdk/providers/vantric/Json.h"

#include "sdk/core/json/JsonUtility.h"

namespace sdk::VantricAnalyticsSDK {

std::string Json::Serialize(const JsonValue& value) {
    return JsonUtility::Serialize(value);
}

void Json::SerializeTo(const JsonObject& object, std::string& out) {
    JsonUtility::SerializeTo(object, out);
}

std::string Json::Serialize(const std::map<std::string, bool>& map) {
    JsonObject object;
    // The map is walked in sorted key order, whatever order the flags were added in.
    for (const auto& [key, value] : map) object.Set(key, value);
    return JsonUtility::Serialize(object);
}

}  // namespace sdk::VantricAnalyticsSDK
