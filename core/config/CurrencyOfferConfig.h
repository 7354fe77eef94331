#pragma once
// One currency pack of the store and the amount it grants.

#include "core/config/ConfigTypes.h"
#include "core/config/EIapProduct.h"

namespace game {

struct CurrencyOfferConfig {
    EIapProduct Product = EIapProduct::None;
    int Reward = 0;
    SpriteName Icon;
    bool IsSoft = false;  // the reward is soft currency
};

}  // namespace game
