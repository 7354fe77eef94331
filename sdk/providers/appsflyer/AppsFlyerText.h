#pragma once
// Key handling shared by the conversion data and the deep links: ASCII case-insensitive
// comparison (the keys are the provider's own ASCII names) and a case-insensitively sorted copy.

#include "sdk/core/json/JsonValue.h"

#include <initializer_list>
#include <string_view>

namespace sdk::appsflyer {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool LessIgnoreCase(std::string_view a, std::string_view b);
bool IsBlank(std::string_view text);

// The entries whose key is none of `dropped`, sorted by key ignoring case. Keys that differ only
// in case keep the first entry (a case-insensitive map holds one); the rest are logged and left out.
JsonObject FilteredSortedIgnoreCase(const JsonObject& data, std::initializer_list<std::string_view> dropped,
                                    std::string_view logTag);

}  // namespace sdk::appsflyer
