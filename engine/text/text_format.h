#pragma once
// Invariant-culture number and message formatting with the conventions the game's texts were
// written in (C#-style composite formats): "{0}", "{0}: {1}", "{0:00}", "{1:F1}", "{0:N0}",
// "{0:0.00}", "{0,-8}". The same rules on every machine: no locale is ever consulted.
//
// Formats for numbers:
// - ""/"G"/"R": integers in decimal; floats as the shortest text that reads back to the same
//   value (1.5 -> "1.5", 2 -> "2", 0.1f -> "0.1", 1e20f -> "1E+20", 1e-5f -> "1E-05").
// - "F<n>" fixed decimals, "N<n>" with "," thousand separators (n defaults to 2), "D<n>" integers
//   padded with zeros to n digits ("D2": 5 -> "05"). Rounding is half away from zero on the exact
//   value (0.125 with F2 -> "0.13").
// - custom: "0" digit or zero, "#" digit if any, "." decimal point, "," between digit places for
//   grouping ("#,##0") or right before the point/end to divide by 1000, "%" percent, '...' or "..."
//   literal text, "\" escapes one character. Floats are first taken to 7 (double: 15) significant
//   digits, then rounded half away from zero ("0.00": 2.675f -> "2.68").
// A displayed zero never carries a minus sign ("-0" shows as "0", -0.001 with F2 as "0.00").
// NaN and infinities print as "NaN", "Infinity", "-Infinity".
//
// A malformed composite format, an argument index out of range or a format that does not apply
// (D on a float) is a programming error: FormatError, with C#'s message.

#include "engine/text/EnumNames.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Format: numbers keep whether they were float or double (that decides the
// shortest text), bools print "True"/"False", named enums their name, text as it is.
class FormatArg {
public:
    template <typename T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T value)
        : _value(static_cast<std::int64_t>(value)) {}
    template <typename T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool>) FormatArg(T value)
        : _value(static_cast<std::uint64_t>(value)) {}
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(bool value) : _value(value) {}
    FormatArg(char value) : _value(std::string(1, value)) {}
    FormatArg(const char* value) : _value(std::string_view(value ? value : "")) {}
    FormatArg(std::string_view value) : _value(value) {}
    FormatArg(const std::string& value) : _value(std::string_view(value)) {}
    template <NamedEnum E>
    FormatArg(E value) : _value(EnumName(value)) {}

    // The argument's text under a format string (empty: its default text).
    std::string ToString(std::string_view format) const;

private:
    std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string_view, std::string> _value;
};

// Composite formatting over a list of arguments.
std::string FormatList(std::string_view composite, std::initializer_list<FormatArg> args);

template <typename... A>
std::string Format(std::string_view composite, const A&... args) {
    return FormatList(composite, {FormatArg(args)...});
}

// A single number's text under a format ("F1", "N0", "00", "0.#"; empty: default ToString).
std::string ToText(std::int64_t value, std::string_view format = {});
std::string ToText(int value, std::string_view format = {});
std::string ToText(float value, std::string_view format = {});
std::string ToText(double value, std::string_view format = {});

}  // namespace engine
