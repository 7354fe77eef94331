#pragma once
// Names, icons and market prices of the goods.

#include "core/config/EGoods.h"
#include "core/config/GoodsData.h"

#include <map>

namespace game {

struct GoodsConfig {
    std::map<EGoods, GoodsData> Goods;
};

}  // namespace game
