#pragma once
// The timed bonus on the coins paid for hay, as the HUD's sell-bonus button sees it.

#include "engine/rx/ReactiveProperty.h"

namespace game {

class ISellBoostController {
public:
    virtual ~ISellBoostController() = default;
    // Seconds left.
    virtual const engine::rx::ReadOnlyReactiveProperty<float>& Remain() const = 0;
    virtual bool IsActive() const = 0;
    // Starts (or restarts) the full time.
    virtual void Enable() = 0;
};

}  // namespace game
