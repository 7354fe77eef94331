/*
 * Reads a log level from text, trying the level names first and a number after them.
 */
#include "sdk/core/logging/LogLevel.h"

#include <algorithm>
#include <cctype>

namespace sdk {

std::optional<LogLevel> ParseLogLevelName(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    // The last non-blank exists because the first was found: " Info " gives first 1, last 4,
    // length 4.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    for (const auto& entry : engine::EnumNames<LogLevel>::Entries) {
        const bool same =
            entry.name.size() == text.size() &&
            std::equal(text.begin(), text.end(), entry.name.begin(), [](char a, char b) {
                // The casts matter: tolower is undefined for negative char values.
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
        if (same) return entry.value;
    }
    LogLevel numeric{};
    if (engine::TryParseDefinedEnum(text, numeric)) return numeric;
    return std::nullopt;
}

}  // namespace sdk
