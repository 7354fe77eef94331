#pragma once
// What the publisher's analytics provider offers beyond sending: flushing, the attribution id
// and the level the library stamps on its following events. The service also is the provider's
// IAnalytics and IInitializable (through its pipeline base), so this interface names only these.

#include "sdk/core/locator/TypeInfo.h"

#include <optional>
#include <string>

namespace sdk {

class IVantricAnalytics {
public:
    virtual ~IVantricAnalytics() = default;
    virtual void ForceSendEvents() = 0;
    virtual void SetAppsFlyerId(const std::string& id) = 0;
    virtual void SetGameLevelNumber(int level, std::optional<int> stage = std::nullopt) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IVantricAnalytics);
