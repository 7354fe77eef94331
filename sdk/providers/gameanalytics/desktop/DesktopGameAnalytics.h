#pragma once
// Our desktop stand-in for the GameAnalytics client: nothing leaves the machine. It keeps what it
// was sent, in order, so a test or the debug log can tell what the device build would report.

#include "sdk/providers/gameanalytics/IGameAnalyticsClient.h"

#include <vector>

namespace sdk {

class DesktopGameAnalytics final : public IGameAnalyticsClient {
public:
    // A long session keeps only the latest events.
    static constexpr std::size_t MaxKeptEvents = 1000;

    struct Sent {
        enum class Kind { Progression, Ad, Business, Design } Type;
        std::string Name;  // progression text, ad SDK name, business item id or design event name
        JsonObject Fields;
        bool MergeFields = false;
        GAProgressionStatus Status = GAProgressionStatus::Undefined;
        GAAdAction Action = GAAdAction::Undefined;
        GAAdType AdType = GAAdType::Undefined;
        std::string Placement;
        std::string Currency;
        int Amount = 0;
        std::string ItemType;
        std::string CartType;
        std::string Receipt;
        std::string Signature;
    };

    void SetEnabledInfoLogInBuild(bool enabled) override { _infoLog = enabled; }
    void Initialize() override;
    void SubscribeMediationImpressions() override;
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression, const JsonObject& fields,
                             bool mergeFields) override;
    void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement,
                    const JsonObject& fields, bool mergeFields) override;
    void NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& itemType,
                                    const std::string& itemId, const std::string& cartType, const std::string& receipt,
                                    const std::string& signature) override;
    void NewDesignEvent(const std::string& eventName) override;
    void NewDesignEvent(const std::string& eventName, const JsonObject& fields, bool mergeFields) override;

    bool IsInitialized() const { return _initialized; }
    bool IsInfoLogEnabled() const { return _infoLog; }
    bool IsTrackingImpressions() const { return _impressions; }
    const std::vector<Sent>& SentEvents() const { return _sent; }

private:
    void Keep(Sent sent);

    bool _initialized = false;
    bool _infoLog = false;
    bool _impressions = false;
    std::vector<Sent> _sent;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DesktopGameAnalytics, sdk::IGameAnalyticsClient);
