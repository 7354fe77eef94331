#pragma once
// Invariant number parsing for texts from outside (remote values, deep links, saves, config
// strings): the same rules on every machine, never a locale, never an exception.
// Integers: [spaces][+|-]digits[spaces]. Floats also take a fraction, an exponent, ","
// thousand separators in the integer part ("1,234.5"), and "NaN"/"Infinity"/"-Infinity" in any
// case. Anything else, an empty text, or a value out of the type's range answers false and
// leaves `out` untouched.

#include <cstdint>
#include <string_view>

namespace engine {

bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
// "true"/"false" in any case, with surrounding spaces.
bool TryParseBool(std::string_view text, bool& out);

}  // namespace engine
