#pragma once
// The user ids the analytics providers learn at run time, shared so each provider can attach the
// others' ids; kept in memory only. The providers set them through IUserIdStorageSetter.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include <string>
#include <string_view>

namespace sdk {

class IUserIdStorage {
public:
    virtual ~IUserIdStorage() = default;
    virtual Event<const std::string&>& AdvertisingCustomIdChanged() = 0;
    virtual Event<const std::string&>& AppsFlyerIdChanged() = 0;
    virtual Event<const std::string&>& FirebaseIdChanged() = 0;
    // True (and the id) when it is not empty.
    virtual bool GetAdvertisingCustomId(std::string& id) const = 0;
    virtual bool GetAppsFlyerId(std::string& id) const = 0;
    virtual bool GetFirebaseId(std::string& id) const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IUserIdStorage);
