/*
 * Keeps three ids in memory, each paired with its own change event. The public getters and setters
 * only pick the right members and hand them to two static helpers, so trimming, comparison and
 * notification work alike for all three. A setter stores the new id before it raises the event, so
 * a handler that calls the getter already sees the new value.
 */
#pragma once
// The SDK's user-id store (Quorlane::UserIdStorage()), bound as both interfaces.

#include "sdk/core/userid/IUserIdStorage.h"
#include "sdk/core/userid/IUserIdStorageSetter.h"

namespace sdk {

class UserIdStorage final : public IUserIdStorage, public IUserIdStorageSetter {
public:
    Event<const std::string&>& AdvertisingCustomIdChanged() override { return _advertisingChanged; }
    Event<const std::string&>& AppsFlyerIdChanged() override { return _appsFlyerChanged; }
    Event<const std::string&>& FirebaseIdChanged() override { return _firebaseChanged; }
    bool GetAdvertisingCustomId(std::string& id) const override { return Get(_advertisingCustomId, id); }
    bool GetAppsFlyerId(std::string& id) const override { return Get(_appsFlyerId, id); }
    bool GetFirebaseId(std::string& id) const override { return Get(_firebaseId, id); }

    void SetAdvertisingCustomId(std::string_view id) override { Set(_advertisingCustomId, id, _advertisingChanged); }
    void SetAppsFlyerId(std::string_view id) override { Set(_appsFlyerId, id, _appsFlyerChanged); }
    void SetFirebaseId(std::string_view id) override { Set(_firebaseId, id, _firebaseChanged); }

private:
    static bool Get(const std::string& stored, std::string& id);
    // `stored` and `changed` must belong to the same id, or listeners of another provider's id
    // would be notified.
    static void Set(std::string& stored, std::string_view id, Event<const std::string&>& changed);

    std::string _advertisingCustomId;
    std::string _appsFlyerId;
    std::string _firebaseId;
    Event<const std::string&> _advertisingChanged;
    Event<const std::string&> _appsFlyerChanged;
    Event<const std::string&> _firebaseChanged;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::UserIdStorage, sdk::IUserIdStorage, sdk::IUserIdStorageSetter);
