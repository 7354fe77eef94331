#pragma once
// The URL side of a deep-link record filled from an engine link.

#include <optional>
#include <string>

namespace sdk {

struct ParsedUri {
    std::string Scheme;
    std::string Host;
    std::string Path;
    std::string Query;  // without the "?"
};

// The URL side of an engine deep-link record.
class IEngineDeepLinkData {
public:
    virtual ~IEngineDeepLinkData() = default;
    virtual const std::string& Link() const = 0;
    virtual const std::optional<ParsedUri>& Uri() const = 0;
    virtual std::string Host() const = 0;
    virtual std::string Path() const = 0;
    virtual std::string Scheme() const = 0;
};

}  // namespace sdk
