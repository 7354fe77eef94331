#pragma once
// Whether the device can reach the internet, as the no-connection popup follows it.

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace game {

class INetworkStatusManager {
public:
    virtual ~INetworkStatusManager() = default;
    // False at first; true while online. A subscriber receives the current value at once.
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& NetworkStatus() const = 0;
};

}  // namespace game
