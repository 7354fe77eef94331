#pragma once
// The SDK logger's levels. None is 255, not 3: it sits above every real level, so it silences
// all output. The values are stored in settings assets by name.

#include "engine/text/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sdk {

enum class LogLevel : std::uint8_t { Info = 0, Warning = 1, Error = 2, None = 255 };

// Name, case-insensitively, or the number of a defined level; nothing otherwise.
std::optional<LogLevel> ParseLogLevelName(std::string_view text);

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::LogLevel> {
    static constexpr engine::EnumEntry<sdk::LogLevel> Entries[] = {{sdk::LogLevel::Info, "Info"},
                                                                   {sdk::LogLevel::Warning, "Warning"},
                                                                   {sdk::LogLevel::Error, "Error"},
                                                                   {sdk::LogLevel::None, "None"}};
};
