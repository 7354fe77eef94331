/*
 * Reports successful purchases as business events and other named events as design events, writing
 * an event log line for both. The client gets its call first and may be null, in which case only
 * the log line remains. The price arrives as localized text, so ParseAmount has to turn it into an
 * integer before the business event is sent.
 */
#include "sdk/providers/gameanalytics/GAInAppPurchasesAnalytics.h"

#include "sdk/analytics/AnalyticsEventPropertiesEnricher.h"

#include "sdk/core/Quorlane.h"

#include <cctype>
#include <charconv>
#include <string>

namespace sdk {

GAInAppPurchasesAnalytics::GAInAppPurchasesAnalytics(std::shared_ptr<IGameAnalyticsClient> client)
    : _client(std::move(client)) {}

int GAInAppPurchasesAnalytics::ParseAmount(std::string_view localizedPrice) {
    std::string digits;
    // The cast matters: currency signs outside ASCII can give negative chars, for which
    // std::isdigit is undefined.
    for (const char c : localizedPrice)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.empty()) return 0;
    int amount = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
    // "R$ 99.999.999,99" becomes 9999999999, above the 32-bit limit of 2147483647, so it is logged
    // and reported as 0. The purchase event is still sent.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        Quorlane::Logger().LogError("[GameAnalytics] price '" + std::string(localizedPrice) +
                                    "' is out of the amount's range; sending amount 0");
        return 0;
    }
    return amount;
}

void GAInAppPurchasesAnalytics::LogPurchaseSuccess(const PurchaseAnalyticsParams& params,
                                                   const AnalyticsEventCustomParameters* custom) {
    const int amount = ParseAmount(params.LocalizedPrice);
    if (_client)
        _client->NewBusinessEventGooglePlay(params.CurrencyCode, amount, params.ProductType, params.ProductId,
                                            params.Placement, params.Receipt, params.AndroidPurchaseSignature);
    // The custom parameters enrich only this log line; the business event above takes none.
    const EventProperties logged = AnalyticsEventPropertiesEnricher::Enrich("GameAnalytics", nullptr, custom);
    Quorlane::Logger().LogEvent("GameAnalytics", "Item purchased (productId: " + params.ProductId + ")",
                                logged ? *logged : JsonObject{});
}

void GAInAppPurchasesAnalytics::SendEnrichedDesignEvent(const std::string& eventName, const JsonObject* fields) {
    // Null and empty fields are treated alike and use the client's overload without custom fields.
    if (!fields || fields->Empty()) {
        if (_client) _client->NewDesignEvent(eventName);
        Quorlane::Logger().LogEvent("GameAnalytics", eventName, JsonObject{});
        return;
    }
    if (_client) _client->NewDesignEvent(eventName, *fields, false);
    Quorlane::Logger().LogEvent("GameAnalytics", eventName, *fields);
}

}  // namespace sdk
