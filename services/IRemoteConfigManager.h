#pragma once
// The game's remote record and its readiness. Every scene context binds the record from here.

#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "services/ERemoteConfigState.h"

#include <memory>

namespace game {

struct RemoteConfig;

class IRemoteConfigManager {
public:
    virtual ~IRemoteConfigManager() = default;

    // Made on first use and kept for the run.
    virtual std::shared_ptr<RemoteConfig> GetRemoteConfig() = 0;
    // None at creation, then the loader's TimeOut or Received; replays its current value.
    virtual const engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState>& OnConfigReady() const = 0;
};

}  // namespace game
