/*
 * Copies text byte by byte into the inside of a JSON string literal, turning five special
 * characters into two-character escapes; the caller adds the surrounding quotes.
 */
#include "sdk/core/settings/PlatformSpecificSetting.h"

namespace sdk {

std::string EscapeSettingText(std::string_view text) {
    std::string out;
    // A lower bound: each escape adds one character.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace sdk
