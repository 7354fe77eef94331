#pragma once
// The wait for the remote configuration at start: State takes one value, TimeOut or Received,
// whichever comes first. The level's loading-complete gate waits on it.

#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "services/ERemoteConfigState.h"

namespace game {

class IRemoteConfigLoader {
public:
    virtual ~IRemoteConfigLoader() = default;

    // No value until the first and only one; a late subscriber receives it at once.
    virtual const engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState>& State() const = 0;
};

}  // namespace game
