#pragma once
// The SDK's own small JSON codec: the logger's dictionary form and the providers' event
// properties go through it, so its escapes and number texts are fixed (see ValueUtility) and do
// not depend on the device's locale.

#include "sdk/core/json/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class JsonUtility {
public:
    // Objects become JsonObject (a repeated key keeps the last value), arrays JsonArray, numbers
    // with "." (or an exponent) float, others int32 (int64 beyond its range). Text that is not
    // JSON (or nests deeper than MaxDepth) gives nothing.
    static std::optional<JsonValue> Deserialize(std::string_view text);
    // Compact text, no blanks; characters outside printable ASCII as \uXXXX.
    static std::string Serialize(const JsonValue& value);
    // The same text written into `out` (its old text replaced), so a kept buffer is reused.
    static void SerializeTo(const JsonObject& object, std::string& out);
    // The quoted, escaped form of one text.
    static std::string QuoteString(std::string_view text);

    static constexpr int MaxDepth = 512;
};

}  // namespace sdk
