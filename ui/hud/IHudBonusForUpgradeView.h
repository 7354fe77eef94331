#pragma once
// The bonus offer: a button offering coins for a rewarded ad, with a ring that runs down.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <string>

namespace game {

class IHudBonusForUpgradeView {
public:
    virtual ~IHudBonusForUpgradeView() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnClick() const = 0;
    virtual void SetActive(bool state) = 0;
    virtual void SetReward(std::string label) = 0;
    virtual void SetTimerFill(float value) = 0;
};

}  // namespace game
