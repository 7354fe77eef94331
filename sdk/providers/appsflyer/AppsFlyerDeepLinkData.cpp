/*
 * Reads link details from a deep link's JSON data and turns a record into stored text and back.
 * Scheme, host and path share one lookup: an entry of their own comes first, then the matching
 * part of the parsed link. ToStoredJson and TryReadStored form a pair and must agree on the field
 * names and types.
 */
#include "sdk/providers/appsflyer/AppsFlyerDeepLinkData.h"

#include "sdk/providers/appsflyer/AppsFlyerSettings.h"
#include "sdk/providers/appsflyer/AppsFlyerText.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/deeplinks/EngineDeepLinkData.h"
#include "sdk/core/json/JsonUtility.h"

namespace sdk {

namespace {

// Only a text value counts: a missing key or a value of another type, such as a number, gives
// false and leaves the output untouched.
bool TryGetText(const JsonObject& data, std::string_view key, std::string& value) {
    const JsonValue* found = data.Find(key);
    const std::string* text = found ? found->As<std::string>() : nullptr;
    if (!text) return false;
    value = *text;
    return true;
}

template <typename Part>
bool TryGetPart(const JsonObject& data, std::string_view key, std::string& value, Part part) {
    if (TryGetText(data, key, value)) return true;
    ParsedUri uri;
    if (!AppsFlyerDeepLinkData::TryGetLinkUri(data, uri)) return false;
    value = part(uri);
    return true;
}

}  // namespace

AppsFlyerDeepLinkData::AppsFlyerDeepLinkData(DeepLinkType type, bool isCanBeUpdated)
    : MutableDeepLinkData(type), _isCanBeUpdated(isCanBeUpdated) {}

std::optional<std::string> AppsFlyerDeepLinkData::DeepLinkValue() const {
    std::string value;
    // Keeps an absent value apart from an empty one: no text entry gives none, while an empty text
    // is returned as it is.
    if (!TryGetText(Data(), AppsFlyerConstants::DeepLinkValue, value)) return std::nullopt;
    return value;
}

void AppsFlyerDeepLinkData::InvokeUpdated() {
    // With the flag off the call is swallowed here and the base class never raises the update.
    if (_isCanBeUpdated) MutableDeepLinkData::InvokeUpdated();
}

bool AppsFlyerDeepLinkData::TryGetLink(const JsonObject& data, std::string& link) {
    return TryGetText(data, AppsFlyerConstants::Link, link);
}

bool AppsFlyerDeepLinkData::TryGetLinkUri(const JsonObject& data, ParsedUri& uri) {
    std::string link;
    if (!TryGetLink(data, link)) return false;
    // The output is assigned only after a successful parse, so on false the caller's uri is
    // unchanged.
    auto parsed = EngineDeepLinkData::ParseUri(link);
    if (!parsed) return false;
    uri = *parsed;
    return true;
}

bool AppsFlyerDeepLinkData::TryGetScheme(const JsonObject& data, std::string& scheme) {
    return TryGetPart(data, AppsFlyerConstants::Scheme, scheme, [](const ParsedUri& u) { return u.Scheme; });
}

bool AppsFlyerDeepLinkData::TryGetHost(const JsonObject& data, std::string& host) {
    return TryGetPart(data, AppsFlyerConstants::Host, host, [](const ParsedUri& u) { return u.Host; });
}

bool AppsFlyerDeepLinkData::TryGetPath(const JsonObject& data, std::string& path) {
    return TryGetPart(data, AppsFlyerConstants::Path, path, [](const ParsedUri& u) { return u.Path; });
}

std::string AppsFlyerDeepLinkData::ToStoredJson() const {
    // Only the flag and the data are written. The link type is not, so whoever reads the text back
    // must pass a record already built with the right type.
    JsonObject stored;
    stored.Set("IsCanBeUpdated", _isCanBeUpdated);
    stored.Set("Data", Data());
    return JsonUtility::Serialize(JsonValue(std::move(stored)));
}

bool AppsFlyerDeepLinkData::TryReadStored(AppsFlyerDeepLinkData* record, std::string_view json) {
    auto& logger = Quorlane::Logger();
    if (!record) {
        logger.LogError("Provided null instead of AppsFlyerDeepLinkData");
        return false;
    }
    if (appsflyer::IsBlank(json)) {
        logger.LogError("Provided null instead of json for parsing AppsFlyerDeepLinkData");
        return false;
    }
    const auto parsed = JsonUtility::Deserialize(json);
    // This points into parsed, which must stay alive until the data has been handed to the record.
    const JsonObject* map = parsed ? parsed->As<JsonObject>() : nullptr;
    if (!map) {
        logger.LogError(std::string("Failed to parse AppsFlyerDeepLinkData") +
                        (parsed ? ": not a JSON object" : ": not valid JSON"));
        return false;
    }
    const JsonValue* flag = map->Find("IsCanBeUpdated");
    const JsonValue* data = map->Find("Data");
    // Both fields are checked before the record is touched, so a failed read never leaves it half
    // updated. A flag stored as 1 instead of true is refused, and this case returns false without
    // a log line.
    if (!flag || !flag->Is<bool>() || !data || !data->Is<JsonObject>()) return false;
    record->SetIsCanBeUpdated(*flag->As<bool>());
    record->SetData(*data->As<JsonObject>());
    return true;
}

}  // namespace sdk
