/*
 * Converts between UTF-8 and UTF-16, and measures, cuts and checks UTF-8 text. Reading UTF-8 goes
 * through Next, which decodes one code point and moves the index on by at least one byte, so the
 * loops built on it end even on bad input. Code points from 0x10000 up take two UTF-16 units,
 * others one. The conversions put U+FFFD in place of bad input and carry on.
 */
#include "engine/text/utf16.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; malformed input gives U+FFFD and skips the
// maximal bad subpart (the WHATWG/Unicode recommendation).
char32_t Next(std::string_view text, size_t& i, bool& valid) {
    // The index must be below text.size(), as the lead byte is read unchecked. The cast keeps
    // bytes from 0x80 up from turning negative where char is signed.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    valid = true;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length;
    char32_t cp;
    // A narrowed range applies to the second byte alone, which is enough to shut out the forms
    // named below; later bytes take the full 0x80 to 0xBF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a sequence, so one is skipped alone.
        ++i;
        valid = false;
        return kReplacement;
    }
    size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        if (k >= text.size()) {
            i = k;
            valid = false;
            return kReplacement;
        }
        const unsigned char b = byte(k);
        const unsigned char lo = n == 1 ? low : 0x80;
        const unsigned char hi = n == 1 ? high : 0xBF;
        if (b < lo || b > hi) {
            // The index stops on the offending byte, which may itself start a good character: E2
            // 82 41 gives one U+FFFD and then 'A'.
            i = k;
            valid = false;
            return kReplacement;
        }
        // A continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i = k;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text, Utf8Errors errors) {
    std::u16string out;
    // Enough without regrowing, since no step of the loop writes more units than it consumes
    // bytes.
    out.reserve(text.size());
    bool valid;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t cp = Next(text, i, valid);
        // The next byte starts afresh; a continuation byte there is bad on its own.
        if (!valid && errors == Utf8Errors::PerByte) i = start + 1;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction; its top bits 0x3D and low ten bits
            // 0x200 give the pair D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner is replaced alone, and the unit after it is read on
            // its own.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// A malformed run counts as one unit, which matches the length Utf8ToUtf16 gives unless PerByte is
// asked for.
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    bool valid;
    for (size_t i = 0; i < text.size();) units += Next(text, i, valid) >= 0x10000 ? 2 : 1;
    return units;
}

// Cuts between code points, so a character needing two units is dropped whole when only one is
// left: "a" followed by U+1F600 with maxUnits 2 gives "a". The kept bytes are copied as they are,
// malformed ones included.
std::string Utf16Truncate(std::string_view text, std::size_t maxUnits) {
    std::size_t units = 0;
    size_t i = 0;
    bool valid;
    while (i < text.size()) {
        size_t next = i;
        const std::size_t add = Next(text, next, valid) >= 0x10000 ? 2 : 1;
        if (units + add > maxUnits) break;
        units += add;
        i = next;
    }
    return std::string(text.substr(0, i));
}

bool IsValidUtf8(std::string_view text) {
    bool valid = true;
    // Next sets valid afresh on each call, so the loop must stop at the first bad sequence or a
    // later good one would hide it. Empty text counts as valid.
    for (size_t i = 0; i < text.size() && valid;) Next(text, i, valid);
    return valid;
}

}  // namespace engine
