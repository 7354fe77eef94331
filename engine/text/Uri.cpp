/*
 * Splits a URI by cutting delimiters off one shrinking view of the text, and converts between raw
 * bytes and their %XX form. TryParse takes the scheme from the front, then the fragment and query
 * from the back, then the authority, and what remains is the path. It stores parts undecoded;
 * QueryPairs decodes later, once the separators have been used. Parsing and decoding both build a
 * local result and move it out only on success, so a failure leaves the caller's object as it was.
 */
#include "engine/text/Uri.h"

#include <charconv>

namespace engine {

namespace {

// ASCII only: <cctype> would follow the process locale.
bool IsAlpha(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsAlnum(char ch) {
    return IsAlpha(ch) || (ch >= '0' && ch <= '9');
}
char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool IsSchemeChar(char ch) {
    return IsAlnum(ch) || ch == '+' || ch == '-' || ch == '.';
}

// Value 0 to 15 of a hex digit in either case, or -1 for any other character, which PercentDecode
// takes as a broken sequence.
int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

bool Uri::TryParse(std::string_view text, Uri& out) {
    for (char ch : text) {
        // Compared as unsigned, because where char is signed a byte from 0x80 up would be negative
        // and be refused as a control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
    }
    const size_t colon = text.find(':');
    // The first colon ends the scheme, so later ones, as in a port, do not matter here. Refusing
    // position 0 also guarantees that text[0] exists.
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!IsAlpha(text[0])) return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(text[i])) return false;

    Uri uri;
    uri._text = std::string(text);
    for (size_t i = 0; i < colon; ++i) uri._scheme += Lower(text[i]);
    std::string_view rest = text.substr(colon + 1);

    // The fragment is cut before the query because it may itself hold a "?": "a:b#c?d" has the
    // fragment "c?d" and no query.
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) {
        uri._fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const size_t question = rest.find('?'); question != std::string_view::npos) {
        uri._query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        uri._hasAuthority = true;
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // User info goes first, since it may contain a colon that would otherwise be taken for the
        // port's.
        if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
            uri._userInfo = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        // The colons inside the brackets belong to the address, so a port is looked for only after
        // "]". The host keeps its brackets: "[::1]:80" gives "[::1]" and 80.
        if (!authority.empty() && authority[0] == '[') {  // IPv6 literal
            const size_t close = authority.find(']');
            if (close == std::string_view::npos) return false;
            host = authority.substr(0, close + 1);
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return false;
                port = after.substr(1);
            }
        } else if (const size_t portColon = authority.rfind(':'); portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        if (host.find_first_of("@[]") != std::string_view::npos && host.front() != '[') return false;
        // An empty port, as in "host:", is accepted and leaves -1. Otherwise the whole text must
        // be a number up to 65535, so "80x" fails.
        if (!port.empty()) {
            int value = 0;
            auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
            if (ec != std::errc() || ptr != port.data() + port.size() || value < 0 || value > 65535) return false;
            uri._port = value;
        }
        uri._host = std::string(host);
    }
    uri._path = std::string(rest);
    out = std::move(uri);
    return true;
}

// Pairs keep their order and duplicates, and empty items are skipped: "a=1&&b=x%3Dy&c" gives (a,
// 1), (b, x=y) and (c, empty). Splitting comes before decoding so that an encoded "&" or "=" stays
// inside its value.
std::vector<std::pair<std::string, std::string>> Uri::QueryPairs() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string_view query = _query;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (item.empty()) continue;
        // Only the first "=" separates, so "a=b=c" has the value "b=c".
        const size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        std::string k, v;
        if (!PercentDecode(key, k)) k = std::string(key);
        if (!PercentDecode(value, v)) v = std::string(value);
        pairs.emplace_back(std::move(k), std::move(v));
    }
    return pairs;
}

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". The unsigned type keeps c >> 4
        // within 0 to 15 as an index for bytes from 0x80 up.
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(ch) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool PercentDecode(std::string_view text, std::string& out) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both hex digits must exist before they are read; "%4" at the end fails here. For "%41"
        // the result is 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size()) return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return false;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    out = std::move(decoded);
    return true;
}

}  // namespace engine
