/*
 * Lays ProductsNew over the base table. The inherited TryGetBundle and GetPrice call the virtual
 * CurrentEntry, so setting the flag switches both at once.
 */
#include "core/config/IapConfig.h"

namespace game {

void IapConfig::SetPricesAB(bool newPrices) {
    isNewPrices = newPrices;
}

const IapData* IapConfig::CurrentEntry(EIapProduct product) const {
    if (isNewPrices) {
        auto it = ProductsNew.find(product);
        if (it != ProductsNew.end()) return &it->second;
    }
    // A product absent from ProductsNew keeps its base entry, so the new table may be partial.
    return IapCoreConfig::CurrentEntry(product);
}

// Ignores isNewPrices, so a store id from either table resolves whichever variant is active.
EIapProduct IapConfig::BundleToId(const std::string& bundle) const {
    for (const auto& [product, data] : Products)
        if (data.Bundle == bundle) return product;
    for (const auto& [product, data] : ProductsNew)
        if (data.Bundle == bundle) return product;
    return IapCoreConfig::BundleToId(bundle);  // throws: no table has it
}

}  // namespace game
