#pragma once
// Numbers written in any of the styles a designer or a remote console may use, read by the
// invariant culture's rules: blanks around, a sign before or after, parentheses for a negative,
// "," thousands separators, a "." decimal point, an exponent and the currency sign "¤".
// Integers take a fraction only when it is zero ("1.0", "1.5e1"). Never a locale, never an
// exception: anything else, or a value out of range, answers false and leaves `out` untouched.

#include <cstdint>
#include <string_view>

namespace engine {

bool TryParseIntAnyStyle(std::string_view text, std::int32_t& out);
bool TryParseInt64AnyStyle(std::string_view text, std::int64_t& out);
bool TryParseFloatAnyStyle(std::string_view text, float& out);
bool TryParseDoubleAnyStyle(std::string_view text, double& out);

}  // namespace engine
