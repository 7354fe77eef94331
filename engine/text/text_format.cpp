/*
 * Turns numbers and composite messages into text. A finite number first becomes a Decimal, a digit
 * string with a scale, and rounding and printing then work on those digits instead of on binary
 * values. FormatList scans the message and hands each placeholder to FormatArg::ToString, which
 * takes the integer or floating path by the stored type; that path reads the format with
 * ParseStandard and ends in Fixed, General, AppendIntegerPart or Custom. Any rounding has to come
 * before printing, because it can change both the digits and the scale. No state is kept between
 * calls, and a bad format throws FormatError.
 */
#include "engine/text/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

// A decimal number as digits: value = 0.d1d2d3... x 10^scale. No leading or trailing zeros in
// `digits`; zero is no digits at all.
struct Decimal {
    // Can stay set when the digits round away to nothing, so code that prints a sign also checks
    // IsZero.
    bool negative = false;
    std::string digits;
    // Place of the decimal point counted from the front of the digits. It may be negative or
    // exceed their count: 1200 is "12" with scale 4, 0.013 is "13" with scale -1.
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the rules of Decimal after digits were assigned or rounded. Dropping a leading zero
// moves the point, so "0125" with scale 1 becomes "125" with scale 0. Dropping a trailing zero
// leaves the scale alone, since it counts from the front.
void Normalise(Decimal& d) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

Decimal FromUnsigned(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    d.digits.assign(buffer, end);
    d.scale = static_cast<int>(d.digits.size());
    Normalise(d);
    return d;
}

// Negating the lowest int64 directly would overflow, so the value is raised by one before the
// negation and the one is added back unsigned: -5 gives -(-4) + 1 = 5.
Decimal FromSigned(std::int64_t value) {
    const std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    return FromUnsigned(magnitude, value < 0);
}

// Parses to_chars' scientific form "d.dddde+XX" (sign already removed).
Decimal FromScientific(std::string_view text, bool negative) {
    Decimal d;
    d.negative = negative;
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars accepts a minus sign but no plus sign, so the plus has to go first.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // Scientific form has one digit before the point, while scale 0 puts the point before the
    // first digit, hence the one more: 2.675e+00 becomes "2675" with scale 1.
    d.scale = exponent + 1;
    Normalise(d);
    return d;
}

// The shortest digits that read back to the same float/double.
template <typename F>
Decimal Shortest(F value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    return FromScientific(std::string_view(buffer, static_cast<size_t>(end - buffer)), std::signbit(value));
}

// Correctly rounded to `significant` digits.
Decimal Significant(double value, int significant) {
    char buffer[64];
    // The precision counts digits after the point, and one digit stands before it, so it is one
    // less than the digits wanted.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                   std::max(0, significant - 1));
    return FromScientific(std::string_view(buffer, static_cast<size_t>(end - buffer)), std::signbit(value));
}

// Digits of the exact value down to `decimals` places and 20 more, enough to tell a true tie
// at the last kept place from a value just beside it.
Decimal ExactTo(double value, int decimals) {
    // The largest double has 309 digits before the point; with the point and at most 119 decimals
    // that makes 429 characters, which fit.
    char buffer[400 + 128];
    const int precision = std::min(decimals, 99) + 20;
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, precision);
    Decimal d;
    d.negative = std::signbit(value);
    // If the conversion fails, 17 significant digits are used instead, enough to identify any
    // double.
    if (ec != std::errc()) return Significant(value, 17);
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    d.digits.assign(whole);
    if (point != std::string_view::npos) d.digits.append(text.substr(point + 1));
    // A value below 1 has "0" as its whole part, so the scale is 1 here until Normalise strips
    // that zero.
    d.scale = static_cast<int>(whole.size());
    Normalise(d);
    return d;
}

// Keeps `keep` leading digits, rounding half away from zero on the next one.
void RoundAt(Decimal& d, int keep) {
    // Even the first digit lies below the place that decides the rounding, so the value becomes
    // zero: 0.0009 to two decimals has scale -3 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    if (static_cast<size_t>(keep) >= d.digits.size()) return;
    // The first dropped digit alone decides, which is enough for half away from zero because the
    // sign is held apart. With keep 0 it is the leading digit: 0.007 to two decimals has scale -2,
    // and the 7 turns into a new "1" with scale -1, which is 0.01.
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        // The carry runs left over nines. When it passes the front, a new leading 1 is added and
        // the point moves with it: "995" with scale 1 and keep 2 becomes "100" with scale 2, which
        // is 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    // A carry leaves trailing zeros and a plain cut may expose some, so the digits are trimmed
    // again.
    Normalise(d);
}

// Places outside the stored digits read as '0', which lets the printing code ask for padding
// places and trimmed zeros without bounds checks of its own.
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && static_cast<size_t>(index) < d.digits.size() ? d.digits[static_cast<size_t>(index)] : '0';
}

// Writes at least one digit, so a value below 1 shows "0". The digit fromRight places left of the
// units has index scale - 1 - fromRight: 5 with minDigits 2 reads index -1, a padding '0', then
// index 0, giving "05". With group set, a comma follows the places whose distance from the units
// is 3, 6 and so on: 1234567 becomes "1,234,567".
void AppendIntegerPart(std::string& out, const Decimal& d, int minDigits, bool group) {
    const int count = std::max({d.scale, minDigits, 1});
    for (int i = 0; i < count; ++i) {
        // Position from the right, so leading zeros come first.
        const int fromRight = count - 1 - i;
        out += DigitAt(d, d.scale - 1 - fromRight);
        if (group && fromRight > 0 && fromRight % 3 == 0) out += ',';
    }
}

// Takes its Decimal by value because rounding changes it. Keeping scale + decimals digits rounds
// at the last decimal place. The sign is tested only afterwards, when a small negative value may
// have become zero.
std::string Fixed(Decimal d, int decimals, bool group) {
    RoundAt(d, d.scale + decimals);
    std::string out;
    if (d.negative && !d.IsZero()) out += '-';
    AppendIntegerPart(out, d, 1, group);
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.scale + i);
    }
    return out;
}

// C#'s general format: fixed unless the exponent is out of [-5, maxDigits).
std::string General(const Decimal& d, int maxDigits) {
    std::string out;
    if (d.IsZero()) return "0";
    if (d.negative) out += '-';
    const int count = static_cast<int>(d.digits.size());
    // The exponent of the first digit is scale - 1, so the lower limit falls between 0.0001 (scale
    // -3, written in full) and 0.00001 (scale -4, written "1E-05").
    if (d.scale > maxDigits || d.scale < -3) {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        const int exponent = d.scale - 1;
        out += exponent < 0 ? "E-" : "E+";
        // The exponent gets at least two digits: 7 is written "07", 20 stays "20".
        const std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) out += '0';
        out += e;
        return out;
    }
    if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.scale), '0');
        out += d.digits;
        return out;
    }
    // A scale larger than the digit count fills up with zeros: "12" with scale 4 prints "1200".
    for (int i = 0; i < d.scale; ++i) out += DigitAt(d, i);
    if (count > d.scale) {
        out += '.';
        out.append(d.digits, static_cast<size_t>(d.scale));
    }
    return out;
}

// ---- custom formats ----

struct CustomLayout {
    int integerPlaces = 0;  // '0' and '#' before the point
    int minInteger = 0;     // places from the first '0' before the point
    int decimalPlaces = 0;  // '0' and '#' after the point
    int minDecimals = 0;    // up to the last '0' after the point
    bool group = false;
    // Number of commas right before the point or the end; each one divides by 1000.
    int divideBy1000 = 0;
    // Number of '%' signs; each one multiplies by 100.
    int percent = 0;
};

// Measures the format before Custom prints with it, since the first digit place must already know
// how many places follow. It has to skip escapes and quoted text the same way Custom does, or the
// places counted here would not match those printed.
CustomLayout Analyse(std::string_view format) {
    CustomLayout layout;
    bool afterPoint = false;
    bool seenDigit = false;
    int pendingCommas = 0;
    int firstZero = -1;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        if (ch == '\\') {
            ++i;
            continue;
        }
        if (ch == '\'' || ch == '"') {
            const size_t close = format.find(ch, i + 1);
            i = close == std::string_view::npos ? format.size() : close;
            continue;
        }
        if (ch == '0' || ch == '#') {
            if (afterPoint) {
                ++layout.decimalPlaces;
                if (ch == '0') layout.minDecimals = layout.decimalPlaces;
            } else {
                // A comma counts as grouping only once a digit place follows it, so commas stay
                // pending until then. In "0,,.0" none follows before the point, so both become
                // divisions and 1234567 prints as "1.2".
                if (pendingCommas > 0 && seenDigit) layout.group = true;
                pendingCommas = 0;
                if (ch == '0' && firstZero < 0) firstZero = layout.integerPlaces;
                ++layout.integerPlaces;
                seenDigit = true;
            }
        } else if (ch == ',' && !afterPoint) {
            ++pendingCommas;
        } else if (ch == '.' && !afterPoint) {
            afterPoint = true;
            if (seenDigit) layout.divideBy1000 = pendingCommas;
            pendingCommas = 0;
        } else if (ch == '%') {
            ++layout.percent;
        }
    }
    if (!afterPoint && seenDigit) layout.divideBy1000 = pendingCommas;
    // Places from the first '0' onward must print, even a later '#': "#0#" has 3 places with the
    // first zero at index 1, so at least 2 digits show.
    layout.minInteger = firstZero < 0 ? 0 : layout.integerPlaces - firstZero;
    return layout;
}

std::string Custom(Decimal d, std::string_view format) {
    const CustomLayout layout = Analyse(format);
    // Percent and thousands only move the point: 0.25 under "0%" goes from scale 0 to 2 and prints
    // "25%". Zero is left out because its scale must stay 0; a scale of 2 would make "#%" print
    // "00%".
    if (!d.IsZero()) d.scale += 2 * layout.percent - 3 * layout.divideBy1000;
    RoundAt(d, d.scale + layout.decimalPlaces);

    // Fraction digits shown: every '0' place, and '#' places up to the last non-zero digit.
    int shownDecimals = layout.minDecimals;
    // The search runs from the last '#' place back to the required ones: 1.5 under "0.0##" finds
    // zeros in the third and second places and shows one decimal.
    for (int i = layout.decimalPlaces - 1; i >= shownDecimals; --i) {
        if (DigitAt(d, d.scale + i) != '0') {
            shownDecimals = i + 1;
            break;
        }
    }
    // A value below 1 brings no integer digits of its own, so 0.5 under "#.0" prints as ".5".
    const int integerDigits = std::max(d.scale, layout.minInteger);

    std::string out;
    if (d.negative && !d.IsZero()) out += '-';
    bool afterPoint = false;
    int integerPlace = 0;
    int decimalPlace = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        if (ch == '\\') {
            if (i + 1 < format.size()) out += format[++i];
            continue;
        }
        if (ch == '\'' || ch == '"') {
            const size_t close = format.find(ch, i + 1);
            const size_t stop = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, stop - i - 1));
            i = stop;
            continue;
        }
        if ((ch == '0' || ch == '#') && !afterPoint) {
            // The place's position from the right; the first place also writes any digits
            // the format has no places for.
            const int fromRight = layout.integerPlaces - 1 - integerPlace;
            // 123 under "0" has a single place with fromRight 0, but starts at pos 2 and so writes
            // all three digits. In the other direction, 5 under "#,##0" skips positions 3 to 1,
            // and the comma with them, as the skip comes before it.
            const int top = integerPlace == 0 ? std::max(integerDigits - 1, fromRight) : fromRight;
            for (int pos = top; pos >= fromRight; --pos) {
                if (pos >= integerDigits) continue;
                out += DigitAt(d, d.scale - 1 - pos);
                if (layout.group && pos > 0 && pos % 3 == 0) out += ',';
            }
            ++integerPlace;
        } else if ((ch == '0' || ch == '#') && afterPoint) {
            if (decimalPlace < shownDecimals) out += DigitAt(d, d.scale + decimalPlace);
            ++decimalPlace;
        } else if (ch == '.' && !afterPoint) {
            afterPoint = true;
            if (integerPlace == 0) {  // ".00": the integer digits still show
                for (int pos = integerDigits - 1; pos >= 0; --pos) out += DigitAt(d, d.scale - 1 - pos);
            }
            // 1 under "0.##" has no decimals to show, so the point is dropped as well and "1"
            // remains.
            if (shownDecimals > 0) out += '.';
        } else if (ch == ',' && !afterPoint) {
            // grouping or scaling, already applied
        } else {
            out += ch;
        }
    }
    return out;
}

// ---- standard formats ----

struct Standard {
    char letter = 0;  // upper case; 0 when the format is custom
    int precision = -1;
};

// Tells standard formats, one letter and up to two digits, from custom ones. A lone unknown letter
// such as "Q" still counts as standard and makes the callers throw, while "F100" or "0.0" goes to
// Custom. A precision of -1 means none was given.
Standard ParseStandard(std::string_view format) {
    Standard s;
    if (format.empty()) {
        s.letter = 'G';
        return s;
    }
    const char first = format[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return s;
    if (format.size() > 3) return s;  // at most two precision digits
    int precision = -1;
    if (format.size() > 1) {
        precision = 0;
        for (char ch : format.substr(1)) {
            if (ch < '0' || ch > '9') return s;
            precision = precision * 10 + (ch - '0');
        }
    }
    s.letter = static_cast<char>(first >= 'a' ? first - 'a' + 'A' : first);
    s.precision = precision;
    return s;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string FormatInteger(const Decimal& d, std::string_view format) {
    const Standard s = ParseStandard(format);
    switch (s.letter) {
        case 0:
            return Custom(d, format);
        case 'G':
            // 12345 with "G2" rounds to "12" with scale 5; that exceeds the two digits allowed, so
            // General writes "1.2E+04".
            if (s.precision > 0 && static_cast<int>(d.digits.size()) > s.precision) {
                Decimal r = d;
                RoundAt(r, s.precision);
                return General(r, s.precision);
            }
            return General(d, std::max(d.scale, 1));  // integers never switch to E notation
        case 'D': {
            std::string out;
            if (d.negative && !d.IsZero()) out += '-';
            AppendIntegerPart(out, d, std::max(s.precision, 1), false);
            return out;
        }
        case 'F':
            return Fixed(d, s.precision < 0 ? 2 : s.precision, false);
        case 'N':
            return Fixed(d, s.precision < 0 ? 2 : s.precision, true);
        case 'R':
            return General(d, std::max(d.scale, 1));
        default:
            throw FormatError(kBadSpecifier);
    }
}

template <typename F>
std::string FormatFloating(F value, std::string_view format) {
    // Has to come first, because to_chars writes these values without the 'e' that FromScientific
    // looks for. The format is not read, so even one that throws for a finite value gives text
    // here.
    if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
    constexpr bool isFloat = std::is_same_v<F, float>;
    const Standard s = ParseStandard(format);
    switch (s.letter) {
        case 0:
            // Cutting to 7 or 15 digits first hides the binary error, which makes custom formats
            // differ from "F": 2.675f is stored slightly below 2.675, so "F2" on the exact value
            // gives "2.67" while "0.00" gives "2.68".
            return Custom(Significant(static_cast<double>(value), isFloat ? 7 : 15), format);
        case 'R':
        case 'G': {
            if (s.letter == 'G' && s.precision > 0) {
                return General(Significant(static_cast<double>(value), s.precision), s.precision);
            }
            const Decimal d = Shortest(value);
            // The limit grows with the digits found, so a long whole number is still written in
            // full: 16777216f has 8 digits and prints plainly, while 10000000f has one digit,
            // scale 8 and a limit of 7, and prints "1E+07".
            return General(d, std::max(static_cast<int>(d.digits.size()), isFloat ? 7 : 15));
        }
        case 'F': {
            const int decimals = s.precision < 0 ? 2 : s.precision;
            return Fixed(ExactTo(static_cast<double>(value), decimals), decimals, false);
        }
        case 'N': {
            const int decimals = s.precision < 0 ? 2 : s.precision;
            return Fixed(ExactTo(static_cast<double>(value), decimals), decimals, true);
        }
        default:
            throw FormatError(kBadSpecifier);
    }
}

// A positive alignment pads on the left and a negative one on the right. Text that already fills
// the width is kept whole, never cut.
void Pad(std::string& text, int alignment) {
    const size_t width = static_cast<size_t>(std::abs(alignment));
    if (text.size() >= width) return;
    if (alignment > 0)
        text.insert(0, width - text.size(), ' ');
    else
        text.append(width - text.size(), ' ');
}

}  // namespace

// Integers arrive here already widened to 64 bits, so two integer branches cover the original
// types. Bools and text ignore the format. The string_view case still refers to the caller's
// characters, which must live until this call.
std::string FormatArg::ToString(std::string_view format) const {
    return std::visit(
        [format](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                return FormatInteger(FromSigned(v), format);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return FormatInteger(FromUnsigned(v, false), format);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return FormatFloating(v, format);
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else {
                return std::string(v);
            }
        },
        _value);
}

// Copies literal text and expands placeholders from left to right in one pass. A doubled brace
// writes one brace, and a single '}' outside a placeholder throws. An error anywhere discards the
// text built so far.
std::string FormatList(std::string_view composite, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(composite.size() + 16);
    size_t i = 0;
    while (i < composite.size()) {
        const char ch = composite[i];
        if (ch == '}') {
            if (i + 1 < composite.size() && composite[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError(kBadFormat);
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < composite.size() && composite[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        size_t index = 0;
        bool anyDigit = false;
        while (i < composite.size() && composite[i] >= '0' && composite[i] <= '9') {
            index = index * 10 + static_cast<size_t>(composite[i] - '0');
            // Checked after each digit, so the multiplication cannot overflow however many digits
            // are given.
            if (index > 1000000) throw FormatError(kBadFormat);
            anyDigit = true;
            ++i;
        }
        if (!anyDigit) throw FormatError(kBadFormat);
        while (i < composite.size() && composite[i] == ' ') ++i;
        int alignment = 0;
        if (i < composite.size() && composite[i] == ',') {
            ++i;
            while (i < composite.size() && composite[i] == ' ') ++i;
            bool negative = false;
            if (i < composite.size() && composite[i] == '-') {
                negative = true;
                ++i;
            }
            bool alignDigit = false;
            while (i < composite.size() && composite[i] >= '0' && composite[i] <= '9') {
                alignment = alignment * 10 + (composite[i] - '0');
                if (alignment > 1000000) throw FormatError(kBadFormat);
                alignDigit = true;
                ++i;
            }
            if (!alignDigit) throw FormatError(kBadFormat);
            if (negative) alignment = -alignment;
            while (i < composite.size() && composite[i] == ' ') ++i;
        }
        std::string_view format;
        if (i < composite.size() && composite[i] == ':') {
            const size_t start = ++i;
            // The format runs to the first '}', and quotes or backslashes do not change that, so a
            // custom format given here cannot contain a brace.
            while (i < composite.size() && composite[i] != '}') {
                if (composite[i] == '{') throw FormatError(kBadFormat);
                ++i;
            }
            format = composite.substr(start, i - start);
        }
        if (i >= composite.size() || composite[i] != '}') throw FormatError(kBadFormat);
        ++i;
        // The index is tested after the whole placeholder was read, so a syntax error in it is
        // reported first.
        if (index >= args.size()) throw FormatError(kBadIndex);
        std::string text = (args.begin() + index)->ToString(format);
        Pad(text, alignment);
        out += text;
    }
    return out;
}

std::string ToText(std::int64_t value, std::string_view format) {
    return FormatArg(value).ToString(format);
}
// Without this overload an int would convert equally well to int64, float and double, and the call
// would be ambiguous.
std::string ToText(int value, std::string_view format) {
    return FormatArg(value).ToString(format);
}
std::string ToText(float value, std::string_view format) {
    return FormatArg(value).ToString(format);
}
std::string ToText(double value, std::string_view format) {
    return FormatArg(value).ToString(format);
}

}  // namespace engine
