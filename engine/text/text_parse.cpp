/*
 * Reads integers, floating-point numbers and bools from text under fixed ASCII rules. The number
 * functions forward to one template for integers and one for floats, which take the target type
 * from the out parameter. Surrounding spaces are trimmed first, the sign is handled by hand, and
 * std::from_chars converts the remaining digits. Floats pass through Normalise before that, which
 * checks the grammar and rebuilds the text. The caller's value is written only on the way to
 * returning true.
 */
#include "engine/text/text_parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {

bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// The result is a view into the same characters, so it must not outlive them.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}
char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// ASCII only: <cctype> would follow the process locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

template <typename I>
bool ParseInteger(std::string_view text, I& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    // Parse the magnitude unsigned so the most negative value fits.
    std::uint64_t magnitude = 0;
    // The digits must reach the end of the text, so "12a", "1,234" and "1.0" fail. from_chars
    // takes no sign for an unsigned target, so a second one, as in "+-5", fails too.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    // The negative side reaches one further than the positive: for a 32-bit int, 2147483648 passes
    // with a minus and fails without.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<I>::max()) + 1
                                         : static_cast<std::uint64_t>(std::numeric_limits<I>::max());
    if (magnitude > limit) return false;
    // Subtracting one before the cast keeps the magnitude of the lowest int64 in range: 5 gives -4
    // - 1 = -5. For "-0" the subtraction wraps around, the cast gives -1, and -(-1) - 1 is 0
    // again.
    out = negative ? static_cast<I>(-static_cast<std::int64_t>(magnitude - 1) - 1) : static_cast<I>(magnitude);
    return true;
}

// Checks the invariant float grammar and rewrites it into from_chars' form (no sign, no
// thousand separators). Returns false on anything outside the grammar.
bool Normalise(std::string_view text, std::string& out, bool& negative) {
    // Characters are appended to out, so the caller passes it in empty; on failure it may hold
    // part of the text.
    size_t i = 0;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int integerDigits = 0;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == ',')) {
        if (text[i] == ',') {
            // A comma needs a digit before it, but group sizes are not checked: "1,2345" reads as
            // 12345, while ",5" fails.
            if (integerDigits == 0) return false;
        } else {
            out += text[i];
            ++integerDigits;
        }
        ++i;
    }
    int fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        out += '.';
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++fractionDigits;
        }
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass while "." and an empty
    // text fail.
    if (integerDigits + fractionDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
        int exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            out += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

template <typename F>
bool ParseFloating(std::string_view text, F& out) {
    text = Trim(text);
    std::string_view word = text;
    bool negativeWord = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negativeWord = word[0] == '-';
        word.remove_prefix(1);
    }
    // The whole text is compared here, not the word without its sign, so "-nan" is not accepted,
    // while "infinity" below does take a sign. Short spellings that from_chars knows, such as
    // "inf", are stopped by Normalise.
    if (EqualsIgnoreCase(text, "nan")) {
        out = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(word, "infinity")) {
        out = negativeWord ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    std::string plain;
    bool negative = false;
    if (!Normalise(text, plain, negative)) return false;
    F value{};
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ptr != plain.data() + plain.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too small is zero (as any reader would round it); too large is refused.
        double wide = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), wide);
        if (std::isinf(wide) || std::fabs(wide) > static_cast<double>(std::numeric_limits<F>::max())) return false;
        value = static_cast<F>(wide);
    } else if (ec != std::errc()) {
        return false;
    }
    // The sign goes on last, so "-0" gives a negative zero.
    out = negative ? -value : value;
    return true;
}

}  // namespace

bool TryParseInt(std::string_view text, int& out) {
    return ParseInteger(text, out);
}
bool TryParseInt64(std::string_view text, std::int64_t& out) {
    return ParseInteger(text, out);
}
bool TryParseFloat(std::string_view text, float& out) {
    return ParseFloating(text, out);
}
bool TryParseDouble(std::string_view text, double& out) {
    return ParseFloating(text, out);
}

// The return value tells whether the text was understood, and out carries the bool itself. Numbers
// such as "1" are not accepted.
bool TryParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

}  // namespace engine
