#pragma once
// A network monitor whose status the test sets.

#include "engine/rx/ReactiveProperty.h"
#include "services/INetworkStatusManager.h"

namespace game::testing {

class FakeNetworkStatusManager final : public INetworkStatusManager {
public:
    const engine::rx::ReadOnlyReactiveProperty<bool>& NetworkStatus() const override { return status; }
    engine::rx::ReactiveProperty<bool> status{false};
};

}  // namespace game::testing
