#pragma once
// The remote configuration with a record the test fills and a readiness it sets by hand.

#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"

#include "engine/rx/ReactiveProperty.h"

namespace game::testing {

class FakeRemoteConfigManager final : public IRemoteConfigManager {
public:
    std::shared_ptr<RemoteConfig> GetRemoteConfig() override { return config; }
    const engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState>& OnConfigReady() const override { return ready; }

    std::shared_ptr<RemoteConfig> config = std::make_shared<RemoteConfig>();
    engine::rx::ReactiveProperty<ERemoteConfigState> ready{ERemoteConfigState::None};
};

}  // namespace game::testing
