#pragma once
// The buyers' queue in front of the market.

#include "engine/rx/ReactiveCommand.h"

namespace game {

class Goods;

class IMarketQueue {
public:
    virtual ~IMarketQueue() = default;

    // The front buyer reached the market point.
    virtual engine::rx::ReactiveCommand<>& OnBuyerArrived() = 0;
    virtual void SetActive(bool state) = 0;
    // The front buyer is served: it leaves once every goods sold to it has landed.
    virtual void FinishBuyerService() = 0;
    // A sold goods flies into the front buyer's backpack.
    virtual void LoadVisual(Goods& goods) = 0;
};

}  // namespace game
