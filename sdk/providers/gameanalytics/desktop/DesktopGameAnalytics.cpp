/*
 * Records each event in memory instead of sending it. Every event method builds a Sent of its
 * kind, fills in the members that apply and passes it to Keep, which logs it and appends it to one
 * bounded list. Initialize and SubscribeMediationImpressions only raise flags that can be queried
 * later; events are kept whether or not they were called.
 */
#include "sdk/providers/gameanalytics/desktop/DesktopGameAnalytics.h"

#include "engine/core/Log.h"

namespace sdk {

void DesktopGameAnalytics::Initialize() {
    _initialized = true;
    engine::Log::Debug("[GameAnalytics desktop] initialized");
}

void DesktopGameAnalytics::SubscribeMediationImpressions() {
    _impressions = true;
    engine::Log::Debug("[GameAnalytics desktop] tracking mediation impressions");
}

void DesktopGameAnalytics::Keep(Sent sent) {
    // The kind is logged as its number: 0 progression, 1 ad, 2 business, 3 design. Logging comes
    // before the move below, which may leave the name empty.
    engine::Log::Debug("[GameAnalytics desktop] {} {}", static_cast<int>(sent.Type), sent.Name);
    // Dropping the oldest entry first keeps the size at the limit: with 1000 held, the erase
    // leaves 999 and the push makes 1000 again. Both steps can invalidate references into
    // SentEvents().
    if (_sent.size() >= MaxKeptEvents) _sent.erase(_sent.begin());
    _sent.push_back(std::move(sent));
}

void DesktopGameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression,
                                               const JsonObject& fields, bool mergeFields) {
    // Only Type is given here; members not set afterwards keep their defaults, so Action stays
    // Undefined and Amount stays 0.
    Sent sent{Sent::Kind::Progression};
    sent.Status = status;
    sent.Name = progression;
    sent.Fields = fields;
    sent.MergeFields = mergeFields;
    Keep(std::move(sent));
}

void DesktopGameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                                      const std::string& placement, const JsonObject& fields, bool mergeFields) {
    Sent sent{Sent::Kind::Ad};
    sent.Action = action;
    sent.AdType = type;
    sent.Name = sdkName;
    sent.Placement = placement;
    sent.Fields = fields;
    sent.MergeFields = mergeFields;
    Keep(std::move(sent));
}

void DesktopGameAnalytics::NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                                      const std::string& itemType, const std::string& itemId,
                                                      const std::string& cartType, const std::string& receipt,
                                                      const std::string& signature) {
    Sent sent{Sent::Kind::Business};
    sent.Currency = currency;
    sent.Amount = amount;
    sent.ItemType = itemType;
    sent.Name = itemId;
    sent.CartType = cartType;
    sent.Receipt = receipt;
    sent.Signature = signature;
    Keep(std::move(sent));
}

void DesktopGameAnalytics::NewDesignEvent(const std::string& eventName) {
    Sent sent{Sent::Kind::Design};
    sent.Name = eventName;
    Keep(std::move(sent));
}

void DesktopGameAnalytics::NewDesignEvent(const std::string& eventName, const JsonObject& fields, bool mergeFields) {
    // Leaves the same kind as the name-only overload, so the two differ just in Fields and
    // MergeFields.
    Sent sent{Sent::Kind::Design};
    sent.Name = eventName;
    sent.Fields = fields;
    sent.MergeFields = mergeFields;
    Keep(std::move(sent));
}

}  // namespace sdk
