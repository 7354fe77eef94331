/*
 * Turns numbers into locale-independent text and back, and offers rounding and dictionary helpers.
 * The public text methods choose a precision for InvariantText or format fixed decimals after
 * RoundToDecimal. The private parsers serve TryParseValue, which trims blanks first; they accept a
 * text only as a whole and write the result only on success.
 */
#include "sdk/core/json/ValueUtility.h"

#include <fmt/format.h>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace sdk {
namespace {

// Lays out the shortest round-trip digits the way the platform's invariant culture does:
// plain digits while the decimal exponent is in (-5, precision), scientific otherwise.
template <typename F>
std::string InvariantText(F value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a precision argument to_chars gives the shortest digits that read back; 1234.5
    // becomes "1.2345e+03", split below into digits "12345" and exponent 3.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const bool negative = !sci.empty() && sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const auto ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // from_chars reads a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Zero is settled here, with its sign kept: negative zero gives "-0".
    if (digits == "0") return out + "0";
    // The precision only decides the layout and never cuts digits: as a double, 1e15 has exponent
    // 15 and becomes "1E+15", while 1e14 is written out in full.
    if (exponent >= precision || exponent <= -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (exponent < 0) {
        // For 0.00012 the exponent is -4, so three zeros go between "0." and "12".
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // 1234.5 has four integer digits, giving "1234" and "5"; 1200 has only digits "12" and is
        // padded with two zeros.
        const auto intDigits = static_cast<std::size_t>(exponent + 1);
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

double Pow10(int decimals) {
    return std::pow(10.0, decimals);
}

}  // namespace

std::string ValueUtility::ToInvariantText(float value) {
    return InvariantText(value, 9);
}
std::string ValueUtility::ToInvariantText(double value) {
    return InvariantText(value, 15);
}

std::string ValueUtility::ToStringInvariant(float value, int decimals, bool round) {
    decimals = std::max(decimals, 0);
    double v = value;
    if (round) v = RoundToDecimal(v, decimals);
    std::string text = fmt::format("{:.{}f}", v, decimals);
    // "-0.00" reads as zero to the player; the invariant format writes it without the sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// Works in double so that scaling does not add float rounding before the tie is judged.
float ValueUtility::RoundToDecimal(float value, int decimals) {
    return static_cast<float>(RoundToDecimal(static_cast<double>(value), decimals));
}

double ValueUtility::RoundToDecimal(double value, int decimals) {
    // NaN and the infinities pass through unchanged.
    if (!std::isfinite(value)) return value;
    if (decimals <= 0) return std::nearbyint(value);
    const double scale = Pow10(decimals);
    // nearbyint follows the current rounding mode, by default half to even: 0.125 at two places
    // scales to 12.5, rounds to 12 and gives 0.12, while 0.375 gives 0.38.
    const double rounded = std::nearbyint(value * scale);
    return rounded / scale;
}

JsonValue ValueUtility::GetValueOrDefaultIfNotFound(const JsonObject& dictionary, std::string_view key) {
    const JsonValue* found = dictionary.Find(key);
    // The result is a copy, so it outlives changes to the dictionary; a stored null and an absent
    // key look the same.
    return found ? *found : JsonValue();
}

JsonObject& ValueUtility::Add(JsonObject& destination, const JsonObject& addition, bool overwrite) {
    for (const auto& [key, value] : addition) {
        if (overwrite || !destination.Contains(key)) destination.Set(key, value);
    }
    return destination;
}

bool ValueUtility::ParseInt32(std::string_view text, std::int32_t& value) {
    std::int64_t wide = 0;
    if (!ParseInt64(text, wide)) return false;
    // Parsing in 64 bits first lets "2147483648" be read and then refused here instead of being
    // narrowed.
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(wide);
    return true;
}

bool ValueUtility::ParseInt64(std::string_view text, std::int64_t& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    std::int64_t parsed = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Both checks are needed: the error code catches overflow and text without digits, the end
    // pointer catches leftovers such as "12a".
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool ValueUtility::ParseDouble(std::string_view text, double& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // The special names written by ToInvariantText are matched first, so they read back.
    if (text == "NaN") return value = std::numeric_limits<double>::quiet_NaN(), true;
    if (text == "Infinity") return value = std::numeric_limits<double>::infinity(), true;
    if (text == "-Infinity") return value = -std::numeric_limits<double>::infinity(), true;
    double parsed = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

bool ValueUtility::ParseBool(std::string_view text, bool& value) {
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        // The size test must come first, because std::equal reads as many characters from b as a
        // has. The unsigned char casts keep tolower defined for bytes above 127.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    if (equalsIgnoreCase(text, "true")) return value = true, true;
    if (equalsIgnoreCase(text, "false")) return value = false, true;
    return false;
}

}  // namespace sdk
