/*
 * Reads numbers in two stages: a scanner strips the styling and reduces the text to digits, a
 * power of ten and a sign, and a converter then fits those to the target type. Integers are built
 * digit by digit with exact range checks and never pass through floating point. Floating types are
 * rewritten in plain form and given to std::from_chars, which ignores the locale. The public
 * functions only select the type.
 */
#include "engine/text/number_styles.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {

constexpr std::string_view kCurrency = "\xC2\xA4";  // ¤

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a number: its significant digits, where the decimal point falls and its sign.
struct Number {
    bool negative = false;
    std::string digits;      // integer then fraction digits, no separators
    long long exponent = 0;  // value = digits x 10^exponent
};

// Fills n in one pass from left to right and succeeds only if the entire text is used. On failure
// n may be half filled, so callers must discard it.
bool Scan(std::string_view s, Number& n) {
    std::size_t i = 0;
    auto eat = [&](std::string_view token) {
        if (s.substr(i, token.size()) == token) {
            i += token.size();
            return true;
        }
        return false;
    };
    auto blanks = [&] {
        while (i < s.size() && IsBlank(s[i])) ++i;
    };
    // Shared by the parts before and after the digits, so one currency sign is allowed in the
    // whole text, and a leading "-" rules out a trailing one. paren stays true while a "(" waits
    // for its ")".
    bool currency = false, sign = false, paren = false;
    auto leadingSign = [&] {
        if (sign || paren) return false;
        if (eat("-")) return sign = n.negative = true;
        if (eat("+")) return sign = true;
        if (eat("(")) return paren = n.negative = true;
        return false;
    };
    auto currencySign = [&] {
        if (currency || !eat(kCurrency)) return false;
        currency = true;
        return true;
    };

    blanks();
    while (leadingSign() || currencySign()) blanks();

    bool anyDigit = false;
    long long fraction = 0;
    while (i < s.size()) {
        if (IsDigit(s[i])) {
            n.digits.push_back(s[i++]);
            anyDigit = true;
        } else if (s[i] == ',' && anyDigit) {
            ++i;
        } else {
            break;
        }
    }
    if (eat(".")) {
        while (i < s.size() && IsDigit(s[i])) {
            n.digits.push_back(s[i++]);
            anyDigit = true;
            ++fraction;
        }
    }
    if (!anyDigit) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t at = i + 1;
        bool expNegative = false;
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) expNegative = s[at++] == '-';
        if (at < s.size() && IsDigit(s[at])) {
            long long e = 0;
            while (at < s.size() && IsDigit(s[at])) {
                // Further exponent digits are consumed but no longer added, which keeps e below
                // 1000000 and prevents overflow on a very long exponent.
                if (e < 100000) e = e * 10 + (s[at] - '0');
                ++at;
            }
            n.exponent = expNegative ? -e : e;
            i = at;
        } else {
            return false;
        }
    }
    // Each fraction digit moved into the digit string lowers the power by one: "1.5e1" gives "15"
    // with exponent 1 - 1 = 0.
    n.exponent -= fraction;

    blanks();
    while (true) {
        if (currencySign()) {
        } else if (!sign && !paren && (eat("-") || eat("+"))) {
            sign = true;
            // eat has just advanced past the sign, so s[i - 1] is that sign.
            n.negative = s[i - 1] == '-';
        } else if (paren && eat(")")) {
            paren = false;
        } else {
            break;
        }
        blanks();
    }
    // Leftover characters or an unclosed "(" fail the whole text.
    return i == s.size() && !paren;
}

template <typename T>
bool ToInteger(std::string_view text, T& out) {
    Number n;
    if (!Scan(text, n)) return false;
    std::string digits = n.digits;
    const auto first = digits.find_first_not_of('0');
    // All zeros is zero whatever the exponent, so this returns before the exponent limits below
    // can refuse something like "0e99".
    if (first == std::string::npos) {
        out = 0;
        return true;
    }
    digits.erase(0, first);
    // A negative exponent removes that many trailing digits, which must all be zero: "1.0" is "10"
    // with exponent -1 and leaves "1", while "1.5" fails.
    if (n.exponent < 0) {
        const auto cut = static_cast<std::size_t>(-n.exponent);
        if (cut >= digits.size()) return false;  // a fraction that is not zero
        if (digits.find_first_not_of('0', digits.size() - cut) != std::string::npos) return false;
        digits.resize(digits.size() - cut);
    } else {
        // Bounds the zeros appended below. The largest unsigned 64-bit value has 20 digits, so a
        // nonzero number with a larger exponent cannot fit.
        if (n.exponent > 20) return false;
        digits.append(static_cast<std::size_t>(n.exponent), '0');
    }
    if (digits.size() > 20) return false;
    unsigned long long magnitude = 0;
    for (char c : digits) {
        const unsigned d = static_cast<unsigned>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently: some
        // 20-digit values still exceed 64 bits.
        if (magnitude > (std::numeric_limits<unsigned long long>::max() - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    const auto max = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (n.negative) {
        // The negative range reaches one further than the positive. For 32 bits, 2147483648 is
        // accepted only with a minus, and is returned as the minimum directly because the positive
        // value does not fit T.
        if (magnitude > max + 1) return false;
        out = magnitude == max + 1 ? std::numeric_limits<T>::min() : -static_cast<T>(magnitude);
    } else {
        if (magnitude > max) return false;
        out = static_cast<T>(magnitude);
    }
    return true;
}

template <typename T>
bool ToFloating(std::string_view text, T& out) {
    Number n;
    if (!Scan(text, n)) return false;
    // Rebuilds the number without styling, so "(1,234.5)" is passed on as "-12345e-1". A plus sign
    // is left out because from_chars does not accept a leading one.
    const std::string normal = (n.negative ? "-" : "") + n.digits + "e" + std::to_string(n.exponent);
    T value{};
    const auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (end != normal.data() + normal.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow does not fit the type.
        if (n.exponent < 0) {
            out = n.negative ? -T(0) : T(0);
            return true;
        }
        return false;
    }
    if (ec != std::errc() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

bool TryParseIntAnyStyle(std::string_view text, std::int32_t& out) {
    return ToInteger(text, out);
}
bool TryParseInt64AnyStyle(std::string_view text, std::int64_t& out) {
    return ToInteger(text, out);
}
bool TryParseFloatAnyStyle(std::string_view text, float& out) {
    return ToFloating(text, out);
}
bool TryParseDoubleAnyStyle(std::string_view text, double& out) {
    return ToFloating(text, out);
}

}  // namespace engine
