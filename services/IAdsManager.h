#pragma once
// The ads manager as the game core and the hero see it: whether a full-screen ad is showing.

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace game {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    // True while an interstitial or rewarded ad is shown; replays its current value.
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsPlaying() const = 0;
};

}  // namespace game
