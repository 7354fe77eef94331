#include "core/config/OffersConfig.h"

namespace game {

bool OffersConfig::IsLevelHasPopup(int level, EIapProduct& productType) const {
    for (const auto& entry : PopupProductByLevel) {
        if (entry.LevelNumber > level) continue;
        productType = entry.ProductType;
        if (entry.LevelNumber == level) return true;
        if (!entry.IsCycled) continue;
        // A cycled entry ends the walk either way; an interval of 0 never repeats.
        if (entry.LevelInterval == 0) return false;
        return (level - entry.LevelNumber) % entry.LevelInterval == 0;
    }
    productType = EIapProduct::None;
    return false;
}

}  // namespace game
