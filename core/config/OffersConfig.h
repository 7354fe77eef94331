#pragma once
// Store currency packs, pop-up offers by level and what each pack product grants.

#include "core/config/CurrencyOfferConfig.h"
#include "core/config/EBoost.h"
#include "core/config/EIapProduct.h"
#include "core/config/ESkin.h"
#include "core/config/IapCcyRewardData.h"
#include "core/config/PopupOfferCallData.h"

#include <map>
#include <vector>

namespace game {

struct OffersConfig {
    std::vector<CurrencyOfferConfig> Offers;
    std::vector<EIapProduct> CyberPackOfferProducts;
    float PopupOpenDelay = 0;
    std::vector<PopupOfferCallData> PopupProductByLevel;
    std::map<EIapProduct, float> PopupOfferFullPrice;
    std::map<EIapProduct, IapCcyRewardData> OfferPackCcyReward;
    std::map<EIapProduct, ESkin> OfferPackSkinReward;
    std::map<EIapProduct, EBoost> OfferBoostProduct;

    // Whether `level` shows a pop-up offer; `productType` is the deciding entry's product, or
    // None when no entry applies. The first entry at or below the level that answers decides.
    bool IsLevelHasPopup(int level, EIapProduct& productType) const;
};

}  // namespace game
