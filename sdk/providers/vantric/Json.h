#pragma once
// The wrapper's JSON text of property, A/B and tracking-option maps: compact, invariant numbers,
// lower-case literals, non-printable and non-ASCII characters as \u and four lower-case hex
// digits. The SDK's codec already writes exactly that form, so this only gives it the wrapper's
// names and the map shapes the facade takes.

#include "sdk/core/json/JsonValue.h"

#include <map>
#include <string>

namespace sdk::VantricAnalyticsSDK {

class Json {
public:
    static std::string Serialize(const JsonValue& value);
    // The same text of an object, written into a kept buffer.
    static void SerializeTo(const JsonObject& object, std::string& out);
    static std::string Serialize(const std::map<std::string, bool>& map);
};

}  // namespace sdk::VantricAnalyticsSDK
