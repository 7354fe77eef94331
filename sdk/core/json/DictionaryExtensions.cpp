/*
 * Each method decides what counts as empty for its value type, then either writes the key or hands
 * over to ReportEmpty. A skipped key leaves the dictionary untouched, so a value stored under it
 * earlier stays. Skipping never stops the caller: a required parameter logs an error, an optional
 * one is passed over silently.
 */
#include "sdk/core/json/DictionaryExtensions.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void DictionaryExtensions::ReportEmpty(std::string_view key, bool isOptional) {
    if (!isOptional)
        Quorlane::Logger().LogError("Parameter " + std::string(key) + " was empty. It cannot be null or empty.");
}

void DictionaryExtensions::AddIfNotEmpty(JsonObject& dictionary, std::string_view key, std::string_view value,
                                         bool isOptional) {
    if (value.empty()) return ReportEmpty(key, isOptional);
    dictionary.Set(std::string(key), JsonValue(value));
}

void DictionaryExtensions::AddIfNotEmpty(JsonObject& dictionary, std::string_view key,
                                         const std::optional<JsonValue>& value, bool isOptional) {
    // Only a missing value, a JSON null and an empty string are empty; 0 and false are written.
    const bool empty = !value || value->IsNull() || (value->Is<std::string>() && value->As<std::string>()->empty());
    if (empty) return ReportEmpty(key, isOptional);
    dictionary.Set(std::string(key), *value);
}

void DictionaryExtensions::AddIfNotEmptyOrMinusOne(JsonObject& dictionary, std::string_view key,
                                                   std::optional<long long> value, bool isOptional) {
    if (!value || *value == -1) return ReportEmpty(key, isOptional);
    dictionary.Set(std::string(key), JsonValue(static_cast<std::int64_t>(*value)));
}

}  // namespace sdk
