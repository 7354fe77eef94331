#pragma once
// The text form of an event value in log lines and string maps: texts as they are, null as the
// empty text, booleans as True and False, everything else in the SDK's JSON form.

#include "sdk/core/json/JsonUtility.h"
#include "sdk/core/json/JsonValue.h"

#include <string>

namespace sdk {

inline std::string AnalyticsValueText(const JsonValue& value) {
    if (const auto* text = value.As<std::string>()) return *text;
    if (value.IsNull()) return {};
    if (const auto* flag = value.As<bool>()) return *flag ? "True" : "False";
    return JsonUtility::Serialize(value);
}

}  // namespace sdk
