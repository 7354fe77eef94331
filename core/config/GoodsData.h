#pragma once
// One kind of goods as the market and the interface show it.

#include "core/config/ConfigTypes.h"

#include <string>

namespace game {

struct GoodsData {
    std::string Name;
    SpriteName Icon;
    int Price = 0;  // soft currency a market buyer pays
};

}  // namespace game
