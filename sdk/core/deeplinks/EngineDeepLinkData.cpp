/*
 * Turns a link into a record's data in one pass. SetUrl keeps the raw link, has ParseUri split it,
 * then walks the query pair by pair, with Unescape applied to the keys and ConvertValue picking a
 * type for each value. The parsed parts and the data are complete before the events fire, so
 * handlers read the new link.
 */
#include "sdk/core/deeplinks/EngineDeepLinkData.h"

#include "sdk/core/json/ValueUtility.h"

#include <cctype>

namespace sdk {

std::optional<ParsedUri> EngineDeepLinkData::ParseUri(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces, control characters and these delimiters must arrive percent-encoded; one raw
        // occurrence rejects the whole URL. Bytes above 0x7F pass.
        if (u <= 0x20 || u == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return std::nullopt;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    ParsedUri uri;
    for (char c : url.substr(0, colon))
        uri.Scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    std::string_view rest = url.substr(colon + 1);
    // The fragment goes first, so a "?" after the "#" is not taken for the start of a query.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    if (const auto q = rest.find('?'); q != std::string_view::npos) {
        uri.Query = std::string(rest.substr(q + 1));
        rest = rest.substr(0, q);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        // User information ends at the last "@" and the port starts at the last ":", so
        // "me@shop:80" leaves "shop".
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (const auto port = authority.rfind(':'); port != std::string_view::npos)
            authority = authority.substr(0, port);
        for (char c : authority) uri.Host.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        uri.Path = rest.empty() ? "/" : std::string(rest);
    } else {
        // Without "//" there is no host, and the path must not be empty: "app:item" passes, "app:"
        // fails.
        if (rest.empty()) return std::nullopt;
        uri.Path = std::string(rest);
    }
    return uri;
}

std::string EngineDeepLinkData::Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is copied as it stands: "a%20b" becomes "a b",
        // "50%" stays "50%".
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

JsonValue EngineDeepLinkData::ConvertValue(const std::string& text) {
    std::int64_t l = 0;
    // The order matters: "42" also reads as a double, so trying double first would lose the
    // integer type.
    if (ValueUtility::TryParseValue(text, l)) return JsonValue(l);
    double d = 0;
    if (ValueUtility::TryParseValue(text, d)) return JsonValue(d);
    bool b = false;
    if (ValueUtility::TryParseValue(text, b)) return JsonValue(b);
    return JsonValue(text);
}

void EngineDeepLinkData::SetUrl(std::string_view url) {
    if (url.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
    _link = std::string(url);
    _uri = ParseUri(url);
    // A URL that does not parse still replaces the link and empties the parts, but the data stays
    // and no event fires.
    if (!_uri) return;
    JsonObject data;
    data.Set("link", JsonValue(_link));
    data.Set("scheme", JsonValue(_uri->Scheme));
    data.Set("host", JsonValue(_uri->Host));
    data.Set("path", JsonValue(_uri->Path));
    std::string_view query = _uri->Query;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const auto eq = pair.find('=');
        // Exactly two parts: "a=b"; "a" or "a=b=c" are ignored.
        if (eq == std::string_view::npos || pair.find('=', eq + 1) != std::string_view::npos) continue;
        data.Set(Unescape(pair.substr(0, eq)), ConvertValue(std::string(pair.substr(eq + 1))));
    }
    // Replaces the parameters of the previous link as a whole rather than merging into them.
    SetData(data);
    InvokeUpdated();
    InvokeActivated();
}

}  // namespace sdk
