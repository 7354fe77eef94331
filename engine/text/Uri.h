#pragma once
// An absolute URI split into its parts (RFC 3986), for deep links and opened links, plus the
// percent-encoding of query values. Parsing is strict about the shape (a scheme, then ":") and
// refuses spaces and control characters, so a link from outside cannot smuggle anything.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Uri {
public:
    // "scheme://userinfo@host:port/path?query#fragment"; false when `text` is not an absolute
    // URI. The scheme is lower-cased; every other part stays as written (still encoded).
    static bool TryParse(std::string_view text, Uri& out);

    const std::string& Scheme() const { return _scheme; }
    bool HasAuthority() const { return _hasAuthority; }
    const std::string& UserInfo() const { return _userInfo; }
    const std::string& Host() const { return _host; }
    int Port() const { return _port; }  // -1 when none is given
    const std::string& Path() const { return _path; }
    const std::string& Query() const { return _query; }  // without the "?"
    const std::string& Fragment() const { return _fragment; }
    const std::string& Text() const { return _text; }

    // The query split at "&" and "=" (pairs without "=" have an empty value), each side
    // percent-decoded; a side that does not decode is kept as written.
    std::vector<std::pair<std::string, std::string>> QueryPairs() const;

private:
    std::string _text;
    std::string _scheme;
    bool _hasAuthority = false;
    std::string _userInfo;
    std::string _host;
    int _port = -1;
    std::string _path;
    std::string _query;
    std::string _fragment;
};

// Encodes every byte but the unreserved A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex), so a value
// can go into a query safely (spaces become %20).
std::string PercentEncode(std::string_view value);
// Decodes %XX sequences ("+" is kept as it is); false on a broken sequence.
bool PercentDecode(std::string_view text, std::string& out);

}  // namespace engine
