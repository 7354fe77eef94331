#pragma once
// The market's selling side as the hero's market controller sees it.

#include "core/config/EGoods.h"

#include <vector>

namespace game {

class Goods;

class IMarketController {
public:
    virtual ~IMarketController() = default;

    // The types of the market's piles, in pile order.
    virtual const std::vector<EGoods>& AvailableGoods() const = 0;
    virtual void SetActive(bool state) = 0;
    virtual void LoadGoods(Goods& goods) = 0;
    virtual void LoadGoodsVisual(Goods& goods) = 0;
};

}  // namespace game
