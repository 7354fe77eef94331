/*
 * Reads a configuration value's text as a bool, number or bytes. Each view parses StringValue
 * afresh and falls back to false, zero or no bytes when the text does not fit; the Value member
 * plays no part.
 */
#include "sdk/remoteconfig/ConfigValue.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/logging/Logger.h"

#include "engine/text/base64.h"
#include "engine/text/number_styles.h"

#include <algorithm>
#include <cctype>

namespace sdk {

namespace {

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\n\v\f\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\n\v\f\r") - b + 1);
}

// Every comma becomes a point, so "1,5" reads as 1.5 and "1,234" as 1.234, not as a thousand and
// more.
std::string CommaAsPoint(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

}  // namespace

// Case and surrounding white space do not matter: " TRUE\n" is true. Other words and numbers, "1"
// included, are false.
bool ConfigValue::BoolValue() const {
    std::string t = Trimmed(StringValue);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "true";
}

std::int32_t ConfigValue::IntValue() const {
    std::int32_t v = 0;
    return engine::TryParseIntAnyStyle(StringValue, v) ? v : 0;
}

std::int64_t ConfigValue::LongValue() const {
    std::int64_t v = 0;
    return engine::TryParseInt64AnyStyle(StringValue, v) ? v : 0;
}

float ConfigValue::FloatValue() const {
    if (StringValue.empty()) return 0.0f;
    float v = 0.0f;
    return engine::TryParseFloatAnyStyle(CommaAsPoint(StringValue), v) ? v : 0.0f;
}

double ConfigValue::DoubleValue() const {
    if (StringValue.empty()) return 0.0;
    double v = 0.0;
    return engine::TryParseDoubleAnyStyle(CommaAsPoint(StringValue), v) ? v : 0.0;
}

// Empty text returns early and so is not logged as an error.
std::vector<std::uint8_t> ConfigValue::BytesValue() const {
    if (StringValue.empty()) return {};
    std::vector<std::uint8_t> bytes;
    if (!engine::Base64Decode(StringValue, bytes)) {
        Quorlane::Logger().LogError("\"" + StringValue + "\" cannot be parsed to BytesArray, returning empty array");
        return {};
    }
    return bytes;
}

}  // namespace sdk
