#pragma once
// Adding event parameters only when they carry a value; a required parameter without one is an
// SDK error line instead of an empty field in the event.

#include "sdk/core/json/JsonValue.h"

#include <optional>
#include <string_view>

namespace sdk {

class DictionaryExtensions {
public:
    static void AddIfNotEmpty(JsonObject& dictionary, std::string_view key, std::string_view value,
                              bool isOptional = false);
    static void AddIfNotEmpty(JsonObject& dictionary, std::string_view key, const char* value,
                              bool isOptional = false) {
        AddIfNotEmpty(dictionary, key, std::string_view(value ? value : ""), isOptional);
    }
    static void AddIfNotEmpty(JsonObject& dictionary, std::string_view key, const std::optional<JsonValue>& value,
                              bool isOptional = false);
    // -1 counts as empty.
    static void AddIfNotEmptyOrMinusOne(JsonObject& dictionary, std::string_view key, std::optional<long long> value,
                                        bool isOptional = false);

private:
    static void ReportEmpty(std::string_view key, bool isOptional);
};

}  // namespace sdk
