#pragma once
// The project-wide bus of one-shot farm, market and tutorial events: the farm tells the farm
// tutorial and the analytics what happened without knowing them. Delivery is synchronous, in
// subscription order; each subscriber releases its own subscription.

#include "core/config/EGoods.h"
#include "core/config/ETutorialHint.h"
#include "engine/rx/ReactiveCommand.h"

namespace game {

class Goods;

class GameEvents {
public:
    engine::rx::ReactiveCommand<> OnFarmerBackpackChange;
    // A farm building took a raw goods item (the pooled item; valid during the raise).
    engine::rx::ReactiveCommand<Goods*> OnCrudeLoaded;
    // A farm building produced a product.
    engine::rx::ReactiveCommand<Goods*> OnProduced;
    engine::rx::ReactiveCommand<> OnBuyerMoneyTaken;
    engine::rx::ReactiveCommand<EGoods> OnMarketGoodsLoad;
    engine::rx::ReactiveCommand<> OnMarketMoneyLoad;
    engine::rx::ReactiveCommand<EGoods> OnMarketGoodsSold;
    engine::rx::ReactiveCommand<ETutorialHint> OnCameraHintComplete;
};

}  // namespace game
