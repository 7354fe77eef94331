#pragma once
// The publisher's provider's user family: the attribution id and the Firebase app-instance id
// (when first seen and again when they change), the consent form's outcome and the SDK start-up
// timings, each flushed to the library at once. It also answers the id family, and moves the id
// hashes earlier versions kept under their own keys (once per installation).

#include "sdk/analytics/DeepLinkAnalytics.h"
#include "sdk/analytics/UserAnalytics.h"

#include <memory>
#include <string>

namespace sdk {

class IVantricAnalytics;

class VantricAnalyticsUser final : public AbstractUserAnalytics, public IUserIdAnalytics {
public:
    static constexpr std::string_view AppsFlyerUserIdHash = "AppsFlyerUserIdHash";
    static constexpr std::string_view FirebaseUserIdHash = "FirebaseUserIdHash";

    explicit VantricAnalyticsUser(const std::shared_ptr<IAnalytics>& service);

    void SendAppsFlyerID(const std::string& id) override;
    void SendFirebaseID(const std::string& id) override;
    void SendAppForeground() override {}
    void SendQuorlaneSdkInitialized(const IQuorlaneInitInfo& info) override;
    void SendCmpClosed(const ICmpInfo& info) override;
    void SendTryShowUpdateCmp(int) override {}

private:
    // The id family's hash bookkeeping, under this provider's prefix.
    class IdHashes final : public AbstractUserIdAnalytics {
    public:
        using AbstractUserIdAnalytics::AbstractUserIdAnalytics;
        void SendAppsFlyerID(const std::string&) override {}
        void SendFirebaseID(const std::string&) override {}
        DataStatus Check(const std::string& id, std::string_view saveKey) {
            return CheckDataForChanges(id, std::string(saveKey));
        }
        std::string SaveKeyPrefix() const override { return "VantricAnalytics"; }
    };

    void MigrateLegacyKeys();
    void SendId(const std::string& id, std::string_view saveKey, std::string_view newEvent,
                std::string_view changedEvent, std::string_view parameter, std::string_view errorLabel);
    void SendForced(std::string_view eventName, EventProperties properties);

    std::shared_ptr<IAnalytics> _service;
    std::shared_ptr<IVantricAnalytics> _vantric;
    IdHashes _hashes;
};

// Deep links the attribution provider resolved, sent as they came; links from other sources are
// not this provider's.
class VantricAnalyticsDeepLinkAnalytics final : public AbstractDeepLinkAnalytics {
public:
    using AbstractDeepLinkAnalytics::AbstractDeepLinkAnalytics;
    using AbstractDeepLinkAnalytics::SendDeepLinkReceived;
    void SendDeepLinkReceived(const std::string& sourceServiceName, const JsonObject& deepLink) override;
};

}  // namespace sdk
