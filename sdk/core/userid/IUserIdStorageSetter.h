#pragma once
// How the analytics providers hand in the user ids they learn (the other half of IUserIdStorage).

#include "sdk/core/locator/TypeInfo.h"

#include <string_view>

namespace sdk {

class IUserIdStorageSetter {
public:
    virtual ~IUserIdStorageSetter() = default;
    // Blank becomes empty, anything else is trimmed; an unchanged id raises nothing.
    virtual void SetAdvertisingCustomId(std::string_view id) = 0;
    virtual void SetAppsFlyerId(std::string_view id) = 0;
    virtual void SetFirebaseId(std::string_view id) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IUserIdStorageSetter);
