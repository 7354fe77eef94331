#pragma once
// Whether a skin-shop item counts as owned.

#include "core/config/EShopItemState.h"

namespace game {

class EShopItemStateExt {
public:
    // Bought or Selected (anything above Preview).
    static constexpr bool IsBought(EShopItemState state) { return state > EShopItemState::Preview; }
};

}  // namespace game
