/*
 * Turns UTF-8 text into UTF-16 units, and single code points into UTF-8. Malformed input never
 * stops the work: it is replaced and decoding goes on at the next byte.
 */
#include "sdk/core/utf16.h"

namespace sdk::utf16 {
namespace {
constexpr char32_t Replacement = 0xFFFD;

// Decodes one code point at i and advances i; malformed input yields U+FFFD for one byte.
char32_t Next(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the length and its low bits the start of the value: 0xC3 0xA9
    // gives length 2 and 3, then (3 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0)
        length = 2, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0)
        length = 3, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0)
        length = 4, cp = b0 & 0x07;
    else {
        ++i;
        return Replacement;
    }
    if (i + length > s.size()) {
        ++i;
        return Replacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a good character after it is not lost: 0xC3 0x41
            // gives U+FFFD and then "A".
            ++i;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects values written with more bytes than they need, such as 0xC0 0x80 for 0.
    const bool overlong = (length == 2 && cp < 0x80) || (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += length;
    return cp;
}
}  // namespace

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = Next(text, i);
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair: 0x1F600 becomes 0xF600, whose upper bits
            // 0x3D give 0xD83D and lower bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // For example, 0x20AC becomes 0xE2 0x82 0xAC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace sdk::utf16
