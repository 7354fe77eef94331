#pragma once
// What the SDK's lower parts report to the user analytics (the consent manager's form records).
// Owned here so that they need not depend on the analytics library that implements it.

#include "sdk/core/locator/TypeInfo.h"

namespace sdk {

class ICmpInfo;

class IUserAnalyticsService {
public:
    virtual ~IUserAnalyticsService() = default;
    virtual void SendCmpClosed(const ICmpInfo& info) = 0;
    virtual void SendTryShowUpdateCmp(int formNumber) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IUserAnalyticsService);
