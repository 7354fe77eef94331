#pragma once
// The main scene's ads manager until the ads services land: no full-screen ad ever shows, so
// IsPlaying stays false and the joystick gate never hides the stick for an ad.

#include "services/IAdsManager.h"

#include "engine/di/Interfaces.h"
#include "engine/rx/ReactiveProperty.h"

namespace game {

class AdsManager final : public IAdsManager {
public:
    using Interfaces = engine::di::Interfaces<IAdsManager>;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const override { return _isPlaying; }

private:
    engine::rx::ReactiveProperty<bool> _isPlaying{false};
};

}  // namespace game
