/*
 * Forwards install conversion data from the AppsFlyer event hub to its own subscribers. Each
 * payload is filtered first, then its content hash is compared with the stored one, and only a new
 * hash raises the event. The hub subscription lasts from construction until Dispose.
 */
#include "sdk/providers/appsflyer/AppsFlyerConversionSource.h"

#include "sdk/providers/appsflyer/AppsFlyerEvents.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"
#include "sdk/providers/appsflyer/AppsFlyerText.h"

#include "sdk/analytics/AnalyticsValueText.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/StableHash.h"

#include "engine/platform/IPrefs.h"

namespace sdk {

AppsFlyerConversionSource::AppsFlyerConversionSource() {
    _subscription =
        AppsFlyerEvents::ConversionDataSuccess().Add([this](const JsonObject& data) { OnConversionData(data); });
}

AppsFlyerConversionSource::~AppsFlyerConversionSource() {
    Dispose();
}

void AppsFlyerConversionSource::Dispose() {
    // An id of 0 means not subscribed, so a second Dispose, such as the destructor's after an
    // explicit call, does nothing.
    if (_subscription) AppsFlyerEvents::ConversionDataSuccess().Remove(_subscription);
    _subscription = 0;
}

std::string_view AppsFlyerConversionSource::ServiceName() const {
    return AppsFlyerConstants::ServiceName;
}

std::optional<std::int32_t> AppsFlyerConversionSource::LastReceivedConversionHash() {
    const engine::IPrefs& prefs = Quorlane::Prefs();
    if (!prefs.HasKey(ConversionHashKey)) return std::nullopt;
    return prefs.GetInt(ConversionHashKey);
}

void AppsFlyerConversionSource::SetLastReceivedConversionHash(std::optional<std::int32_t> hash) {
    if (!hash) return;
    engine::IPrefs& prefs = Quorlane::Prefs();
    prefs.SetInt(ConversionHashKey, *hash);
    prefs.Save();
}

std::string AppsFlyerConversionSource::ContentText(const JsonObject& data) {
    std::string text;
    for (const auto& [key, value] : data) {
        // Left out so that a change in this flag alone does not make the same data look new.
        if (appsflyer::EqualsIgnoreCase(key, AppsFlyerConstants::IsFirstLaunch)) continue;
        text += "[" + key + ", " + AnalyticsValueText(value) + "]";
    }
    return text;
}

// This also stores the new hash, so asking twice about the same data gives true and then false.
// With no stored hash the data counts as changed.
bool AppsFlyerConversionSource::HasContentChanged(const JsonObject& data) const {
    const std::int32_t hash = StableHash(ContentText(data));
    if (const auto stored = LastReceivedConversionHash(); stored && *stored == hash) return false;
    SetLastReceivedConversionHash(hash);
    return true;
}

void AppsFlyerConversionSource::OnConversionData(const JsonObject& data) {
    const JsonObject filtered = appsflyer::FilteredSortedIgnoreCase(
        data, {AppsFlyerConstants::Idfa, AppsFlyerConstants::AdvertisingId}, "AppsFlyerConversionSource");
    // Tested before the hash, so data with nothing left after filtering does not overwrite the
    // stored hash.
    if (filtered.Empty()) return;
    if (!HasContentChanged(data)) return;
    _received.Invoke(*this, filtered);
}

}  // namespace sdk
