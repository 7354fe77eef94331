#pragma once
// Which pop-up offer shows on which level, once or every LevelInterval levels after it.

#include "core/config/EIapProduct.h"

namespace game {

struct PopupOfferCallData {
    int LevelNumber = 0;
    EIapProduct ProductType = EIapProduct::None;
    bool IsCycled = false;
    int LevelInterval = 0;
};

}  // namespace game
