#pragma once
// What the product catalogue has delivered to the player: granted boosts, the no-ads,
// free-trolley and cyber-offer products, and the list of bought products. Members that older
// profiles lack stay null until the profile builder repairs them.

#include "core/config/EBoost.h"
#include "core/config/EIapProduct.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace game {

class OfferProfile {
public:
    // Granted boosts in the order granted.
    std::shared_ptr<engine::rx::ReactiveCollection<EBoost>> Boosts =
        std::make_shared<engine::rx::ReactiveCollection<EBoost>>();
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> NoAdsProduct;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> FreeTrolleyProduct;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> CyberOfferProduct;
    std::optional<std::vector<EIapProduct>> BoughtProducts;

    // Obsolete fields of older profiles; the builder converts them.
    std::set<EBoost> Purchased;
    bool NoAds = false;
    bool FreeTrolley = false;
    bool CyberOffer = false;

    // Storage hooks: the stored copy of Boosts is refreshed right before a write and replayed
    // into Boosts right after a read.
    void OnBeforeSerialize();
    void OnAfterDeserialize();
    std::vector<EBoost>& StoredBoosts() { return _boosts; }
    const std::vector<EBoost>& StoredBoosts() const { return _boosts; }

private:
    std::vector<EBoost> _boosts;
};

}  // namespace game
