#pragma once
// A deep-link record filled from a URL: the link, its parsed parts, and its query parameters
// typed as long, double, bool or text.

#include "sdk/core/deeplinks/IEngineDeepLinkData.h"
#include "sdk/core/deeplinks/MutableDeepLinkData.h"

#include <optional>
#include <string>

namespace sdk {

class EngineDeepLinkData final : public MutableDeepLinkData, public IEngineDeepLinkData {
public:
    explicit EngineDeepLinkData(DeepLinkType type) : MutableDeepLinkData(type) {}

    const std::string& Link() const override { return _link; }
    const std::optional<ParsedUri>& Uri() const override { return _uri; }
    std::string Host() const override { return _uri ? _uri->Host : std::string(); }
    std::string Path() const override { return _uri ? _uri->Path : std::string(); }
    std::string Scheme() const override { return _uri ? _uri->Scheme : std::string(); }

    // Ignored when blank. A well-formed absolute URL fills link, scheme, host, path and every
    // "key=value" query pair; found parameters update and activate the record.
    void SetUrl(std::string_view url);

    // A well-formed absolute URL, or nothing.
    static std::optional<ParsedUri> ParseUri(std::string_view url);
    static std::string Unescape(std::string_view text);
    // long, else double (invariant), else bool, else the text.
    static JsonValue ConvertValue(const std::string& text);

private:
    std::string _link;
    std::optional<ParsedUri> _uri;
};

}  // namespace sdk
