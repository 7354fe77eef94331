#pragma once
// The hero's farmer backpack as the facade passes it on: goods in and out, with the saved
// backpack content kept in step.

#include "core/config/EGoods.h"

namespace game {

class Goods;

class IFarmerBackpackController {
public:
    virtual ~IFarmerBackpackController() = default;

    virtual void LoadGoodsVisual(Goods& goods) = 0;
    virtual Goods* UnloadGoods(EGoods type) = 0;
    virtual Goods* UnloadGoods() = 0;
    virtual void Clear() = 0;
};

}  // namespace game
