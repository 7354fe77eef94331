#pragma once
// A record the remote configuration fills; Updated fires after each fill.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"
#include "sdk/core/utils/RemoteDataFields.h"

#include <string_view>

namespace sdk {

class IRemoteConfigData {
public:
    virtual ~IRemoteConfigData() = default;
    virtual Event<>& Updated() = 0;
    // Raises Updated.
    virtual void UpdateNotify() { Updated().Invoke(); }
    // The record type's name, for log lines.
    virtual std::string_view RemoteDataName() const { return {}; }
    // A permanent record is refilled only up to the first status change.
    virtual bool IsPermanent() const { return true; }
    // The fields the remote configuration fills, in declaration order.
    virtual const RemoteFields& Fields() const {
        static const RemoteFields none;
        return none;
    }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRemoteConfigData);
