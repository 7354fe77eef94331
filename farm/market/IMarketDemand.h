#pragma once
// The market in the employees' work search: one claim per goods type. It never asks for goods,
// so employees never serve it.

#include "farm/buildings/IBuildingDemand.h"

namespace game {

class IMarketDemand {
public:
    virtual ~IMarketDemand() = default;

    virtual bool IsTypeOccupied(EGoods type) const = 0;
    virtual void SetTypeOccupiedState(bool state, EGoods type) = 0;
    virtual bool CanLoad(EGoods type) const = 0;
};

}  // namespace game
