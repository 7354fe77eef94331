#pragma once
// Number texts in the invariant culture and typed reads of untyped dictionaries, shared by the
// SDK's JSON codec, its logger and the modules' event parameters. Stateless.

#include "sdk/core/json/JsonValue.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace sdk {

class ValueUtility {
public:
    // Shortest text that reads back to the same value, "." as separator, exponent as "E+XX" or
    // "E-XX" once the number is too large or too small for plain digits; "NaN", "Infinity".
    static std::string ToInvariantText(float value);
    static std::string ToInvariantText(double value);

    // "0.00"-style fixed text; with `round` the value is first rounded half to even.
    static std::string ToStringInvariant(float value, int decimals, bool round);
    // Rounds half to even at `decimals` places.
    static float RoundToDecimal(float value, int decimals);
    static double RoundToDecimal(double value, int decimals);

    // int, long (int64), float, double or bool from invariant text; false for blank text and
    // for any other type.
    template <typename T>
    static bool TryParseValue(std::string_view text, T& value);

    // True when the key holds a value of exactly that type, or a text TryParseValue accepts;
    // otherwise false and the type's default.
    template <typename T>
    static bool TryGetTypedValue(const JsonObject& dictionary, std::string_view key, T& value);
    // The value under the key, or null when absent.
    static JsonValue GetValueOrDefaultIfNotFound(const JsonObject& dictionary, std::string_view key);

    template <typename K, typename V>
    static std::map<K, V> ToDictionary(const std::vector<std::pair<K, V>>& pairs);
    template <typename K, typename V, typename Compare>
    static std::map<K, V, Compare> ToSortedDictionary(const std::vector<std::pair<K, V>>& pairs, Compare compare);
    // Copies the addition into the destination; existing keys change only with `overwrite`.
    static JsonObject& Add(JsonObject& destination, const JsonObject& addition, bool overwrite);

private:
    static bool ParseInt32(std::string_view text, std::int32_t& value);
    static bool ParseInt64(std::string_view text, std::int64_t& value);
    static bool ParseDouble(std::string_view text, double& value);
    static bool ParseBool(std::string_view text, bool& value);
};

template <typename T>
bool ValueUtility::TryParseValue(std::string_view text, T& value) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return ParseInt32(text, value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return ParseInt64(text, value);
    } else if constexpr (std::is_same_v<T, float>) {
        double d = 0;
        if (!ParseDouble(text, d)) return false;
        value = static_cast<float>(d);
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseDouble(text, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ParseBool(text, value);
    } else {
        return false;
    }
}

template <typename T>
bool ValueUtility::TryGetTypedValue(const JsonObject& dictionary, std::string_view key, T& value) {
    value = T{};
    const JsonValue* found = dictionary.Find(key);
    if (found == nullptr) return false;
    if (const T* exact = found->As<T>()) {
        value = *exact;
        return true;
    }
    if constexpr (!std::is_same_v<T, std::string>) {
        if (const std::string* text = found->As<std::string>()) {
            T parsed{};
            if (TryParseValue(*text, parsed)) {
                value = parsed;
                return true;
            }
        }
    }
    return false;
}

template <typename K, typename V>
std::map<K, V> ValueUtility::ToDictionary(const std::vector<std::pair<K, V>>& pairs) {
    std::map<K, V> result;
    for (const auto& [k, v] : pairs) result[k] = v;
    return result;
}

template <typename K, typename V, typename Compare>
std::map<K, V, Compare> ValueUtility::ToSortedDictionary(const std::vector<std::pair<K, V>>& pairs, Compare compare) {
    std::map<K, V, Compare> result(compare);
    for (const auto& [k, v] : pairs) result[k] = v;
    return result;
}

}  // namespace sdk
