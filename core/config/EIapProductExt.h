/*
 * Sorts products into kinds by comparing enumerator values, with every test going through
 * IsInRange. The ranges do not overlap, so a product matches at most one kind; None and NoAds
 * match none.
 */
#pragma once
// Kind tests of store products by value range (see EIapProduct's numbering).

#include "core/config/EIapProduct.h"

namespace game {

class EIapProductExt {
public:
    // Both ends are included: PopupDiscountCyberOffer, 9, is still a cyber offer, while
    // BoostWideSaw, 10, is not.
    static constexpr bool IsInRange(EIapProduct product, EIapProduct min, EIapProduct max) {
        return min <= product && product <= max;
    }
    static constexpr bool IsHardCcy(EIapProduct p) {
        return IsInRange(p, EIapProduct::HCcy_20, EIapProduct::HCcy_1200);
    }
    static constexpr bool IsSoftCcy(EIapProduct p) {
        return IsInRange(p, EIapProduct::SCcy_1000, EIapProduct::SCcy_60000);
    }
    static constexpr bool IsCyberOffer(EIapProduct p) {
        return IsInRange(p, EIapProduct::ShopCyberOffer, EIapProduct::PopupDiscountCyberOffer);
    }
    static constexpr bool IsBooster(EIapProduct p) {
        return IsInRange(p, EIapProduct::BoostWideSaw, EIapProduct::BoostMagnet);
    }
};

}  // namespace game
