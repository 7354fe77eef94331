#pragma once
// A deep-link record of the attribution provider: the core record plus whether a later change is
// still raised as an update, and its lookups of the link's parts. Stored as
// {"IsCanBeUpdated": flag, "Data": {...}}.

#include "sdk/core/deeplinks/IEngineDeepLinkData.h"
#include "sdk/core/deeplinks/MutableDeepLinkData.h"

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// What the attribution side adds to a deep-link record. Kept apart from IDeepLinkData (the core
// record already implements that); Record() gives the core view.
class IAppsFlyerDeepLinkData {
public:
    virtual ~IAppsFlyerDeepLinkData() = default;
    virtual bool IsCanBeUpdated() const = 0;
    virtual std::optional<std::string> DeepLinkValue() const = 0;
    virtual IDeepLinkData& Record() = 0;
};

class AppsFlyerDeepLinkData final : public MutableDeepLinkData, public IAppsFlyerDeepLinkData {
public:
    AppsFlyerDeepLinkData(DeepLinkType type, bool isCanBeUpdated);

    bool IsCanBeUpdated() const override { return _isCanBeUpdated; }
    void SetIsCanBeUpdated(bool value) { _isCanBeUpdated = value; }
    std::optional<std::string> DeepLinkValue() const override;
    IDeepLinkData& Record() override { return *this; }
    // Only while the record may still be updated.
    void InvokeUpdated() override;

    bool TryGetLink(std::string& link) const { return TryGetLink(Data(), link); }
    bool TryGetLinkUri(ParsedUri& uri) const { return TryGetLinkUri(Data(), uri); }
    bool TryGetScheme(std::string& scheme) const { return TryGetScheme(Data(), scheme); }
    bool TryGetHost(std::string& host) const { return TryGetHost(Data(), host); }
    bool TryGetPath(std::string& path) const { return TryGetPath(Data(), path); }

    static bool TryGetLink(const JsonObject& data, std::string& link);
    // The link, when it is a well-formed absolute URI.
    static bool TryGetLinkUri(const JsonObject& data, ParsedUri& uri);
    // The entry of that name as text, else the link URI's part.
    static bool TryGetScheme(const JsonObject& data, std::string& scheme);
    static bool TryGetHost(const JsonObject& data, std::string& host);
    static bool TryGetPath(const JsonObject& data, std::string& path);

    std::string ToStoredJson() const;
    // Fills the record from its stored form; damaged text is logged and leaves it untouched.
    static bool TryReadStored(AppsFlyerDeepLinkData* record, std::string_view json);

private:
    bool _isCanBeUpdated = true;
};

}  // namespace sdk
